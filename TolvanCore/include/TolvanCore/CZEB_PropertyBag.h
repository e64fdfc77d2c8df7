// The property bag: a tree of named nodes holding named typed arrays, addressed by '\'-separated key
// paths. It holds one query of a query file (".qry") and the queries the workspace browser keeps, and
// is stored in the property archive format (CZEB_Archive).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "TolvanCore/CZEB_Path.h"
#include "TolvanCore/CZEB_PropertyValue.h"
#include "TolvanCore/CZEB_String.h"

class CZEB_Archive;

// A node: child nodes and values by name, each map in unsigned byte order of the names (the order in
// which they are stored). A child and a value may share a name. The maps own what they hold; copies are
// deep. A key below a node is a path: every level but the last names a child (created when missing,
// by getters too), the last component (file name and extension) names the value.
class CZEB_PropertyNode {
  public:
    using ChildMap = std::map<CZEB_String, std::unique_ptr<CZEB_PropertyNode>>;
    using ValueMap = std::map<CZEB_String, std::unique_ptr<CZEB_PropertyValue>>;

    CZEB_PropertyNode() = default;
    CZEB_PropertyNode(const CZEB_PropertyNode& other);
    CZEB_PropertyNode& operator=(const CZEB_PropertyNode& other);
    CZEB_PropertyNode(CZEB_PropertyNode&&) noexcept = default;
    CZEB_PropertyNode& operator=(CZEB_PropertyNode&&) noexcept = default;
    ~CZEB_PropertyNode() = default;

    // Setters for one key: replace any value of the leaf's name, whatever its type, by a new one built
    // from `count` elements (a count below 1 stores an empty array). 1 when stored, 0 when the key's leaf
    // name is empty (the child nodes along the key are created all the same).
    int32_t SetStrings(const CZEB_Path& key, const CZEB_String* values, int32_t count);
    int32_t SetLongs(const CZEB_Path& key, const int32_t* values, int32_t count);
    int32_t SetBools(const CZEB_Path& key, const int32_t* values, int32_t count);
    // Getters for one key: copy elements 0, 1, ... converted to the asked type while the index is below
    // both `capacity` and the value's count; return the number copied. 0, with `out` untouched, when
    // there is no such value.
    int32_t GetStrings(const CZEB_Path& key, CZEB_String* out, int32_t capacity);
    int32_t GetLongs(const CZEB_Path& key, int32_t* out, int32_t capacity);
    int32_t GetBools(const CZEB_Path& key, int32_t* out, int32_t capacity);

    // Empties both maps.
    void RemoveAll();

    // Storing writes the node record (values, then children). Loading reads a node record and puts
    // its values and children in place of those of the same names; the others stay. A damaged or
    // truncated record, or one nested deeper than CZEB_Archive::kMaxNodeDepth, changes nothing and
    // returns false. Storing a tree deeper than that limit is refused (false) as well.
    bool Serialize(CZEB_Archive& ar);

    // Direct access for the query layer, browsers and tests.
    const ChildMap& GetChildren() const { return m_children; }
    const ValueMap& GetValues() const { return m_values; }
    CZEB_PropertyNode* FindChild(const CZEB_String& name) const;
    const CZEB_PropertyValue* FindValue(const CZEB_String& name) const;
    // The child of that name, created empty when missing.
    CZEB_PropertyNode& GetOrAddChild(const CZEB_String& name);
    // Puts `value` under `name`, replacing (deleting) any value of that name. A null value removes it.
    void SetValue(const CZEB_String& name, std::unique_ptr<CZEB_PropertyValue> value);

  private:
    // The node that holds the key's leaf (children created on the way) and the leaf's name.
    CZEB_PropertyNode& Walk(const CZEB_Path& key, CZEB_String& leafName);
    int32_t Store(const CZEB_Path& key, std::unique_ptr<CZEB_PropertyValue> value);
    const CZEB_PropertyValue* Lookup(const CZEB_Path& key);
    bool StoreRecord(CZEB_Archive& ar, int depth) const;
    bool LoadRecord(CZEB_Archive& ar, int depth);
    void MergeFrom(CZEB_PropertyNode&& loaded);

    ChildMap m_children;
    ValueMap m_values;
};

// The bag: a root node and the typed setters and getters over key lists. A key argument holds one key
// or several joined by '+'; each is recomposed as a path without a drive ('v.x.y' as a last component
// becomes 'v.y'). Setters store the same value under every key of the list and return the number of
// keys under which a value was stored; getters read the first key only. Not thread-safe: a bag belongs
// to one thread at a time.
class CZEB_PropertyBag {
  public:
    // Throws CZEB_MemoryException when the root cannot be allocated.
    CZEB_PropertyBag();
    ~CZEB_PropertyBag();
    CZEB_PropertyBag(const CZEB_PropertyBag& other);
    CZEB_PropertyBag& operator=(const CZEB_PropertyBag& other);

    int32_t SetStrings(const CZEB_String& keys, const CZEB_String* values, int32_t count);
    int32_t SetString(const CZEB_String& keys, const CZEB_String& value) {
        return SetStrings(keys, &value, 1);
    }
    int32_t SetLongs(const CZEB_String& keys, const int32_t* values, int32_t count);
    int32_t SetLong(const CZEB_String& keys, int32_t value) { return SetLongs(keys, &value, 1); }
    // BOOLs are stored as given, not reduced to 0 and 1.
    int32_t SetBools(const CZEB_String& keys, const int32_t* values, int32_t count);
    int32_t SetBool(const CZEB_String& keys, int32_t value) { return SetBools(keys, &value, 1); }

    int32_t GetStrings(const CZEB_String& keys, CZEB_String* out, int32_t capacity);
    int32_t GetString(const CZEB_String& keys, CZEB_String& out) { return GetStrings(keys, &out, 1); }
    int32_t GetLongs(const CZEB_String& keys, int32_t* out, int32_t capacity);
    int32_t GetLong(const CZEB_String& keys, int32_t& out) { return GetLongs(keys, &out, 1); }
    int32_t GetBools(const CZEB_String& keys, int32_t* out, int32_t capacity);
    int32_t GetBool(const CZEB_String& keys, int32_t& out) { return GetBools(keys, &out, 1); }

    // Empties the root node.
    void RemoveAll();
    // The root's node record, as CZEB_PropertyNode::Serialize.
    bool Serialize(CZEB_Archive& ar);

    // Whole passes over a stream, as query files are written and read: Store writes the header and the
    // tree and flushes, true only when every byte reached the stream. Load replaces the bag's content by
    // the stream's; on a damaged or truncated stream it returns false and leaves the bag unchanged.
    bool Store(std::iostream& stream);
    bool Load(std::iostream& stream);

    // Whole files, through the file-operation seam (CZEB_FileSystem::Current()). Both return 0 or a
    // Win32 error number. StoreFile is all or nothing: the bytes go to a new file beside `path` that is
    // synced and renamed over it, so `path` holds either its old content or the whole bag; a read-only
    // target is refused (5). LoadFile replaces the bag's content by the file's; a damaged, truncated or
    // oversized file (more than kMaxFileSize bytes) gives kErrorInvalidData and leaves the bag unchanged.
    static constexpr uint32_t kErrorInvalidData = 13;
    static constexpr uint64_t kMaxFileSize = 64u << 20;
    uint32_t StoreFile(const std::string& path);
    uint32_t LoadFile(const std::string& path);

    CZEB_PropertyNode& GetRoot() { return *m_root; }
    const CZEB_PropertyNode& GetRoot() const { return *m_root; }

  private:
    std::unique_ptr<CZEB_PropertyNode> m_root;  // never null
};
