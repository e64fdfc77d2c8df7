// VN_Criterion and VN_IndexCriterion: which children a search walks and which entries it collects.
#include "VN_Doc/VN_Criterion.h"

#include <iostream>

#include "VN_Doc/VN_IndexFile.h"

// Steers a search through an index tree and gathers the pointers of matching entries. The base
// versions narrow nothing and print each entry they are given. The index version compares keys
// with the first value of its list, in VisitInner to pass over children and in VisitEntry to
// decide on single entries. VisitInner calls back into the file with the same criterion, so
// results and the last key build up across the whole recursion.
int64_t VN_Criterion::VisitInner(VN_IndexFile&, uint32_t, const VN_IndexNode&) {
    return kWalkAll;
}

vn_ret VN_Criterion::AfterChild(VN_IndexFile&, uint32_t, const VN_IndexNode&) {
    return vn_ret::Success;
}

int VN_Criterion::VisitLeaf(VN_IndexFile&, uint32_t, const VN_IndexNode&) {
    return 0;
}

vn_ret VN_Criterion::VisitEntry(const VN_IndexEntry& entry) {
    std::cout << entry.pointer << " : len(" << entry.keyLength << ") ";
    std::cout.write(reinterpret_cast<const char*>(entry.key), entry.keyLength);
    std::cout << std::endl;
    return vn_ret::Success;
}

// Only the base part is taken over; the copy does not inherit results, distinct flag or last key.
VN_IndexCriterion::VN_IndexCriterion(const VN_IndexCriterion& other) : VN_Criterion(other) {}

void VN_IndexCriterion::SetValues(const VN_ValueList& values) {
    VN_Criterion::SetValues(values);
    m_lastKey.clear();
    m_haveLastKey = false;
}

int VN_IndexCriterion::SetDistinct(uint32_t flag) {
    // Turning distinct on needs a value, since VisitEntry compares keys through it; turning it off
    // is accepted without one.
    if (flag && m_values.GetCount() == 0) return 0;
    m_lastKey.clear();
    m_haveLastKey = false;
    m_distinct = flag;
    return 1;
}

void VN_IndexCriterion::ClearResults() {
    m_results.clear();
    // Otherwise the next search could drop its first match as a repeat of the previous search's
    // last key.
    m_haveLastKey = false;
}

int64_t VN_IndexCriterion::VisitInner(VN_IndexFile& file, uint32_t, const VN_IndexNode& node) {
    const VN_KeyValue* v = m_values.GetAt(0);
    if (!v) return kWalkAll;
    const uint32_t op = v->GetOperator();
    if (op != VN_OpEqual && op != VN_OpLessOrEqual && op != VN_OpLess && op != VN_OpGreaterOrEqual &&
        op != VN_OpGreater)
        return kWalkAll;

    // Child walks only read, so the node stays valid across them. A walk's failure is kept by the file
    // and ends the search with it.
    const auto walk = [&](uint32_t child) { (void)file.Traverse(child, *this); };
    // For these two operators each entry decides on the child after it, so the child before the
    // first entry is walked here.
    if (op == VN_OpGreaterOrEqual || op == VN_OpGreater) walk(node.GetLeftmost());
    uint32_t left = node.GetLeftmost();
    for (const VN_IndexEntry e : node) {
        switch (op) {
            case VN_OpEqual:
                if (v->Equals(e.key, e.keyLength)) {
                    // Equal keys may lie on both sides of this separator, so the loop goes on. For
                    // separators A, B, C and a value between A and B, Greater first holds at B:
                    // only the child between them is walked.
                    walk(left);
                } else if (v->Greater(e.key, e.keyLength)) {
                    walk(left);
                    return kHandled;
                }
                break;
            case VN_OpLessOrEqual:
                if (!v->Less(e.key, e.keyLength)) walk(left);
                break;
            case VN_OpLess:
                if (!v->LessOrEqual(e.key, e.keyLength)) walk(left);
                break;
            case VN_OpGreaterOrEqual:
                if (!v->Greater(e.key, e.keyLength)) walk(e.pointer);
                break;
            default:  // VN_OpGreater
                if (!v->GreaterOrEqual(e.key, e.keyLength)) walk(e.pointer);
                break;
        }
        left = e.pointer;
    }
    // The last child has no separator after it to rule it out.
    if (op == VN_OpEqual || op == VN_OpLessOrEqual || op == VN_OpLess) walk(left);
    return kHandled;
}

// The calls are made on the value with the key as argument, hence the mirrored names: VN_OpLess
// asks Greater. VisitInner must keep to the same pairing, or it would pass over children holding
// matches.
bool VN_IndexCriterion::Matches(const VN_KeyValue& v, const VN_IndexEntry& e) const {
    switch (v.GetOperator()) {
        case VN_OpAll:
            return true;
        case VN_OpEqual:
        case VN_OpNotEqual:
        case VN_OpContainedIn:
        case VN_OpContaining:
        case VN_OpBeginsWith:
            return v.Compare(e.key, e.keyLength);
        case VN_OpLessOrEqual:
            return v.GreaterOrEqual(e.key, e.keyLength);
        case VN_OpLess:
            return v.Greater(e.key, e.keyLength);
        case VN_OpGreaterOrEqual:
            return v.LessOrEqual(e.key, e.keyLength);
        case VN_OpGreater:
            return v.Less(e.key, e.keyLength);
        default:
            return false;
    }
}

vn_ret VN_IndexCriterion::VisitEntry(const VN_IndexEntry& e) {
    const VN_KeyValue* v = m_values.GetAt(0);
    if (!v) {
        m_results.push_back(e.pointer);
        return vn_ret::Success;
    }
    if (!Matches(*v, e)) return vn_ret::Success;
    if (m_distinct) {
        // Only the previous match is compared, so equal keys must arrive one after another:
        // pointers 7, 8, 9 with keys A, A, B give 7 and 9.
        if (m_haveLastKey && v->CompareKeys(m_lastKey.data(), static_cast<uint32_t>(m_lastKey.size()), e.key,
                                            e.keyLength) == 0)
            return vn_ret::Success;
        m_lastKey.assign(e.key, e.key + e.keyLength);
        m_haveLastKey = true;
    }
    m_results.push_back(e.pointer);
    return vn_ret::Success;
}
