// Property nodes and the bag: walking keys, typed setters and getters, and the node record of the
// property archive (values, then children, each in name order).
#include "TolvanCore/CZEB_PropertyBag.h"

#include <new>

#include "TolvanCore/CZEB_Archive.h"
#include "TolvanCore/CZEB_Exception.h"

namespace {

// The smallest stored value entry (empty name, type, count) and child entry (empty name, two counts):
// a loader refuses a count that the bytes left cannot hold.
constexpr uint64_t kMinEntrySize = 13;

bool ReadEntryCount(CZEB_Archive& ar, int32_t& count) {
    if (!ar.ReadInt32(count)) return false;
    // The sign is tested before the cast, which would turn a negative count into a huge one. The
    // 64-bit product cannot overflow: a count of 10 asks for 130 bytes.
    if (count < 0 || !ar.MayHold(static_cast<uint64_t>(count) * kMinEntrySize)) {
        ar.SetFailed();
        return false;
    }
    return true;
}

// Copies converted elements while the index is below both the capacity and the value's count.
template <class T, class Convert>
int32_t CopyOut(const CZEB_PropertyValue* value, T* out, int32_t capacity, Convert convert) {
    // A null value is how Lookup reports a key that is not there; it counts as zero elements
    // copied.
    if (value == nullptr || out == nullptr) return 0;
    int32_t copied = 0;
    for (; copied < capacity && copied < value->GetCount(); ++copied)
        out[copied] = convert(*value, copied);
    return copied;
}

}  // namespace

// ---- node

CZEB_PropertyNode::CZEB_PropertyNode(const CZEB_PropertyNode& other) {
    // Deep copy: make_unique runs this same constructor for each child, so the whole subtree is
    // duplicated, and Clone copies each value in its own type. The two trees share nothing.
    for (const auto& [name, child] : other.m_children)
        m_children.emplace(name, std::make_unique<CZEB_PropertyNode>(*child));
    for (const auto& [name, value] : other.m_values)
        m_values.emplace(name, value->Clone());
}

CZEB_PropertyNode& CZEB_PropertyNode::operator=(const CZEB_PropertyNode& other) {
    // The copy is finished before the old contents go, so an exception while copying leaves this
    // node as it was. The temporary then goes through move assignment, not back into this
    // operator.
    if (this != &other) *this = CZEB_PropertyNode(other);
    return *this;
}

// The pointer is borrowed: the map keeps ownership, and it dangles once the child is removed or
// replaced.
CZEB_PropertyNode* CZEB_PropertyNode::FindChild(const CZEB_String& name) const {
    const auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second.get();
}

const CZEB_PropertyValue* CZEB_PropertyNode::FindValue(const CZEB_String& name) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : it->second.get();
}

CZEB_PropertyNode& CZEB_PropertyNode::GetOrAddChild(const CZEB_String& name) {
    // operator[] adds an empty slot for a new name, which the next line fills. The node lives on
    // the heap, so the returned reference survives later insertions into the map.
    auto& slot = m_children[name];
    if (!slot) slot = std::make_unique<CZEB_PropertyNode>();
    return *slot;
}

// A null value means removal, so the map gets no null entry from here.
void CZEB_PropertyNode::SetValue(const CZEB_String& name, std::unique_ptr<CZEB_PropertyValue> value) {
    if (value)
        m_values[name] = std::move(value);
    else
        m_values.erase(name);
}

void CZEB_PropertyNode::RemoveAll() {
    m_children.clear();
    m_values.clear();
}

// Follows the directory levels of key down the tree, adding the nodes that are missing, and hands
// back the last node and the name of the value in it. "a\b\c" ends in node "b" under "a" with
// leafName "c". A leading separator changes nothing, since levels are counted after it.
CZEB_PropertyNode& CZEB_PropertyNode::Walk(const CZEB_Path& key, CZEB_String& leafName) {
    CZEB_PropertyNode* node = this;
    CZEB_Path rest = key;
    for (;;) {
        // The front level is used and then cut off, so level 0 is the next one in each round. An
        // empty level ends the walk.
        const CZEB_String level = rest.GetDirLevel(0);
        if (level.IsEmpty()) break;
        node = &node->GetOrAddChild(level);
        const int before = rest.GetLength();
        rest.RemoveDirLevel(0);
        if (rest.GetLength() >= before) break;  // no progress: never loop on a malformed key
    }
    // Name and extension are joined again because a dot has no meaning in a key: "size.x" is one
    // leaf name.
    leafName = rest.GetFname() + rest.GetExt();
    return *node;
}

// Returns 1 when the value was stored and 0 when the key names no leaf, as "a\" does; the bag adds
// these up. The walk comes first, so the levels of a refused key exist afterwards.
int32_t CZEB_PropertyNode::Store(const CZEB_Path& key, std::unique_ptr<CZEB_PropertyValue> value) {
    CZEB_String leaf;
    CZEB_PropertyNode& node = Walk(key, leaf);
    if (leaf.IsEmpty()) return 0;
    // emplace does not overwrite an existing entry, so the old value is erased first. The new one
    // may be of another type.
    node.m_values.erase(leaf);
    node.m_values.emplace(leaf, std::move(value));
    return 1;
}

// Not const, because Walk adds the levels it does not find: looking up "a\b" in an empty node
// returns null and leaves an empty child "a".
const CZEB_PropertyValue* CZEB_PropertyNode::Lookup(const CZEB_Path& key) {
    CZEB_String leaf;
    const CZEB_PropertyNode& node = Walk(key, leaf);
    return node.FindValue(leaf);
}

// A null array or a count below 1 stores an empty value under the key; it does not remove the key.
int32_t CZEB_PropertyNode::SetStrings(const CZEB_Path& key, const CZEB_String* values, int32_t count) {
    return Store(key, std::make_unique<CZEB_StringArrayValue>(values, count));
}

int32_t CZEB_PropertyNode::SetLongs(const CZEB_Path& key, const int32_t* values, int32_t count) {
    return Store(key, std::make_unique<CZEB_LongArrayValue>(values, count));
}

int32_t CZEB_PropertyNode::SetBools(const CZEB_Path& key, const int32_t* values, int32_t count) {
    return Store(key, std::make_unique<CZEB_BoolArrayValue>(values, count));
}

// The stored type need not match: each element is converted by the value itself, so longs can be
// read as strings. The result is the number of elements written; the rest of out is not touched.
int32_t CZEB_PropertyNode::GetStrings(const CZEB_Path& key, CZEB_String* out, int32_t capacity) {
    return CopyOut(Lookup(key), out, capacity,
                   [](const CZEB_PropertyValue& v, int32_t i) { return v.GetString(i); });
}

int32_t CZEB_PropertyNode::GetLongs(const CZEB_Path& key, int32_t* out, int32_t capacity) {
    return CopyOut(Lookup(key), out, capacity,
                   [](const CZEB_PropertyValue& v, int32_t i) { return v.GetLong(i); });
}

int32_t CZEB_PropertyNode::GetBools(const CZEB_Path& key, int32_t* out, int32_t capacity) {
    return CopyOut(Lookup(key), out, capacity,
                   [](const CZEB_PropertyValue& v, int32_t i) { return v.GetBool(i); });
}

bool CZEB_PropertyNode::Serialize(CZEB_Archive& ar) {
    // The root record starts at depth 0, and each level of children adds one.
    if (ar.IsStoring()) return StoreRecord(ar, 0) && ar.IsOk();
    try {
        // Loaded aside and put in place only when the whole record has arrived.
        CZEB_PropertyNode loaded;
        if (!loaded.LoadRecord(ar, 0)) return false;
        // Loading adds to what the node already holds; it does not clear the node first.
        MergeFrom(std::move(loaded));
        return true;
    } catch (const std::bad_alloc&) {
        throw CZEB_MemoryException();
    }
}

bool CZEB_PropertyNode::StoreRecord(CZEB_Archive& ar, int depth) const {
    // LoadRecord applies the same limit, so a tree that passes here is not refused for its depth
    // when it is read back.
    if (depth > CZEB_Archive::kMaxNodeDepth) {
        ar.SetFailed();
        return false;
    }
    ar << static_cast<int32_t>(m_values.size());
    for (const auto& [name, value] : m_values) {
        // SerializeString works in both directions and takes a string it may change, while map
        // keys are const, hence the copy.
        CZEB_String stored = name;
        ar.SerializeString(stored);
        // The type goes ahead of the payload because the loader must create the right value object
        // before it can read the rest.
        ar << value->GetType();
        if (!value->Serialize(ar)) return false;
    }
    ar << static_cast<int32_t>(m_children.size());
    for (const auto& [name, child] : m_children) {
        CZEB_String stored = name;
        ar.SerializeString(stored);
        if (!child->StoreRecord(ar, depth + 1)) return false;
    }
    return ar.IsOk();
}

// Reads in exactly the order StoreRecord writes: value count, then name, type and payload of each
// value, then child count, then name and record of each child. A failure may leave this node half
// filled, which is why Serialize runs it on a temporary.
bool CZEB_PropertyNode::LoadRecord(CZEB_Archive& ar, int depth) {
    int32_t valueCount = 0;
    if (!ReadEntryCount(ar, valueCount)) return false;
    for (int32_t i = 0; i < valueCount; ++i) {
        CZEB_String name;
        int32_t type = 0;
        if (!ar.SerializeString(name) || !ar.ReadInt32(type)) return false;
        std::unique_ptr<CZEB_PropertyValue> value = CZEB_PropertyValue::Create(type);
        // The payload of an unknown type has no known length, so the entry cannot be skipped and
        // the load fails.
        if (!value) {
            ar.SetFailed();
            return false;
        }
        if (!value->Serialize(ar)) return false;
        // If a name occurs twice in the record, the later entry wins.
        m_values[name] = std::move(value);
    }
    int32_t childCount = 0;
    if (!ReadEntryCount(ar, childCount)) return false;
    // Checked before any child is created, which bounds the recursion. A node at the deepest level
    // is accepted as long as it has no children.
    if (childCount > 0 && depth + 1 > CZEB_Archive::kMaxNodeDepth) {
        ar.SetFailed();
        return false;
    }
    for (int32_t i = 0; i < childCount; ++i) {
        CZEB_String name;
        if (!ar.SerializeString(name)) return false;
        auto child = std::make_unique<CZEB_PropertyNode>();
        if (!child->LoadRecord(ar, depth + 1)) return false;
        m_children[name] = std::move(child);
    }
    return true;
}

// Entries of the same name are replaced and others stay: x and y merged with y and z give x, the
// loaded y, and z. A child is replaced as a whole; its old subtree is not merged.
void CZEB_PropertyNode::MergeFrom(CZEB_PropertyNode&& loaded) {
    for (auto& [name, value] : loaded.m_values)
        m_values[name] = std::move(value);
    for (auto& [name, child] : loaded.m_children)
        m_children[name] = std::move(child);
}

// ---- bag

CZEB_PropertyBag::CZEB_PropertyBag() : m_root(new (std::nothrow) CZEB_PropertyNode) {
    // The nothrow new reports failure as null, which becomes the library's own exception here. The
    // other methods use m_root without a test, so it must be set from the start.
    if (!m_root) throw CZEB_MemoryException();
}

CZEB_PropertyBag::~CZEB_PropertyBag() = default;

CZEB_PropertyBag::CZEB_PropertyBag(const CZEB_PropertyBag& other)
    : m_root(std::make_unique<CZEB_PropertyNode>(*other.m_root)) {}

CZEB_PropertyBag& CZEB_PropertyBag::operator=(const CZEB_PropertyBag& other) {
    // Copies into the existing root node, so m_root keeps pointing to the same object.
    if (this != &other) *m_root = *other.m_root;
    return *this;
}

namespace {

// Resolved against an empty base, so keys stay as written, and an empty item becomes an empty key,
// which the node's Store refuses.
std::vector<CZEB_String> SplitKeys(const CZEB_String& keys) {
    return CZEB_Path::SplitList(CZEB_Path(), keys);
}

}  // namespace

// Each key gets its own copy of the values, and the result is the number of keys stored: "a\x+b"
// gives 2.
int32_t CZEB_PropertyBag::SetStrings(const CZEB_String& keys, const CZEB_String* values, int32_t count) {
    int32_t stored = 0;
    for (const CZEB_String& key : SplitKeys(keys))
        stored += m_root->SetStrings(key, values, count);
    return stored;
}

int32_t CZEB_PropertyBag::SetLongs(const CZEB_String& keys, const int32_t* values, int32_t count) {
    int32_t stored = 0;
    for (const CZEB_String& key : SplitKeys(keys))
        stored += m_root->SetLongs(key, values, count);
    return stored;
}

int32_t CZEB_PropertyBag::SetBools(const CZEB_String& keys, const int32_t* values, int32_t count) {
    int32_t stored = 0;
    for (const CZEB_String& key : SplitKeys(keys))
        stored += m_root->SetBools(key, values, count);
    return stored;
}

// Reading uses the first key of the list only, while the setters serve all of them.
int32_t CZEB_PropertyBag::GetStrings(const CZEB_String& keys, CZEB_String* out, int32_t capacity) {
    const std::vector<CZEB_String> list = SplitKeys(keys);
    return list.empty() ? 0 : m_root->GetStrings(list.front(), out, capacity);
}

int32_t CZEB_PropertyBag::GetLongs(const CZEB_String& keys, int32_t* out, int32_t capacity) {
    const std::vector<CZEB_String> list = SplitKeys(keys);
    return list.empty() ? 0 : m_root->GetLongs(list.front(), out, capacity);
}

int32_t CZEB_PropertyBag::GetBools(const CZEB_String& keys, int32_t* out, int32_t capacity) {
    const std::vector<CZEB_String> list = SplitKeys(keys);
    return list.empty() ? 0 : m_root->GetBools(list.front(), out, capacity);
}

void CZEB_PropertyBag::RemoveAll() {
    m_root->RemoveAll();
}

bool CZEB_PropertyBag::Serialize(CZEB_Archive& ar) {
    return m_root->Serialize(ar);
}

bool CZEB_PropertyBag::Store(std::iostream& stream) {
    CZEB_Archive ar(stream, CZEB_Archive::kStore);
    // Flush runs even after a failed serialization, and both must succeed for a true result.
    const bool serialized = Serialize(ar);
    return ar.Flush() && serialized;
}

bool CZEB_PropertyBag::Load(std::iostream& stream) {
    CZEB_Archive ar(stream, CZEB_Archive::kLoad);
    if (!ar.IsOk()) return false;  // not even a header word
    // Unlike Serialize on the bag, which merges, this replaces the whole content, and only after a
    // complete load; on failure the bag keeps what it had.
    CZEB_PropertyNode loaded;
    if (!loaded.Serialize(ar)) return false;
    *m_root = std::move(loaded);
    return true;
}
