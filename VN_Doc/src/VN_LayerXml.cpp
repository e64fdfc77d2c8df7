// XML layer data: names and themes of a VN_LayerHandler under "layer_info", texts in UTF-8 in the
// document and in the ANSI code page in the handler.
#include "VN_Doc/VN_LayerXml.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "VN_Doc/VN_LayerHandler.h"
#include "kernel/CodePage.h"

namespace {

constexpr const char* kRoot = "layer_info";

bool IsElement(const pugi::xml_node& n, const char* name) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
}

// An attribute as a 32-bit integer: optional blanks, an optional sign, decimal digits, optional blanks.
bool ToInt32(const pugi::xml_attribute& a, int32_t& out) {
    if (!a) return false;
    const char* p = a.value();
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > int64_t{INT32_MAX} + 1) return false;
    }
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    if (*p) return false;
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    out = static_cast<int32_t>(v);
    return true;
}

int16_t LowWord(int32_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF));
}

CZEB_String ToAnsi(const char* utf8) {
    return CZEB_String(kernel::Utf8ToAnsi(utf8).c_str());
}

// Visits the element descendants of top in document order without recursion (hostile nesting cannot
// exhaust the stack): enter(node) before an element's children, returning false to stop; leave(node) after.
template <typename Enter, typename Leave>
bool WalkElements(const pugi::xml_node& top, Enter enter, Leave leave) {
    pugi::xml_node n = top.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            if (!enter(n)) return false;
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
            leave(n);
        }
        // Up to the next sibling, leaving every finished element on the way.
        while (n && !n.next_sibling()) {
            n = n.parent();
            if (!n || n == top) return true;
            leave(n);
        }
        if (n) n = n.next_sibling();
    }
    return true;
}

bool ImportNames(const pugi::xml_node& root, const char* tag, VN_LayerData& out) {
    for (const pugi::xml_node& container : root.children(tag)) {
        const bool ok = WalkElements(
            container,
            [&](const pugi::xml_node& n) {
                if (!IsElement(n, "layer")) return true;
                const pugi::xml_attribute name = n.attribute("name");
                int32_t id = 0;
                if (!name || !ToInt32(n.attribute("id"), id)) return false;
                VN_LayerNames::SetName(out, LowWord(id), ToAnsi(name.value()));
                return true;
            },
            [](const pugi::xml_node&) {});
        if (!ok) return false;
    }
    return true;
}

// Each "layer" below a "theme" joins the theme named by its parent element, when a theme of that name
// was met at or before the innermost theme around the layer (document order, over every container).
bool ImportThemes(const pugi::xml_node& root, const char* tag, VN_LayerData& out) {
    std::map<CZEB_String, size_t> firstSeen;  // theme name -> position of its first theme element
    struct Member {
        pugi::xml_node layer;
        size_t themePosition;
    };
    std::vector<Member> members;
    size_t position = 0;
    for (const pugi::xml_node& container : root.children(tag)) {
        std::vector<size_t> themeStack;  // positions of the theme elements around the current node
        std::vector<bool> isTheme;       // per open element: whether it pushed themeStack
        const bool ok = WalkElements(
            container,
            [&](const pugi::xml_node& n) {
                const bool theme = IsElement(n, "theme");
                if (theme) {
                    const pugi::xml_attribute name = n.attribute("name");
                    if (!name) return false;
                    const CZEB_String key = ToAnsi(name.value());
                    VN_LayerTheme& t = out.themes[key];
                    if (const pugi::xml_attribute def = n.attribute("default")) {
                        int32_t flag = 0;
                        if (!ToInt32(def, flag)) return false;
                        if (flag) t.isDefault = 1;
                    }
                    firstSeen.try_emplace(key, position);
                    themeStack.push_back(position++);
                } else if (IsElement(n, "layer") && !themeStack.empty()) {
                    members.push_back({n, themeStack.back()});
                }
                isTheme.push_back(theme);
                return true;
            },
            [&](const pugi::xml_node&) {
                if (isTheme.back()) themeStack.pop_back();
                isTheme.pop_back();
            });
        if (!ok) return false;
    }
    for (const Member& m : members) {
        const pugi::xml_attribute owner = m.layer.parent().attribute("name");
        if (!owner) return false;
        const CZEB_String key = ToAnsi(owner.value());
        const auto seen = firstSeen.find(key);
        if (seen == firstSeen.end() || seen->second > m.themePosition) continue;
        int32_t id = 0;
        if (!ToInt32(m.layer.attribute("id"), id)) return false;
        out.themes[key].members.insert(LowWord(id));
    }
    return true;
}

}  // namespace

bool VN_ParseLayerXml(const void* data, size_t size, pugi::xml_document& doc) {
    // The default parse: no DOCTYPE node, no entity declarations, nothing fetched from anywhere.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    return doc.load_buffer(data, size, options, pugi::encoding_auto).status == pugi::status_ok;
}

bool VN_LayerHandler::ExportXml(pugi::xml_document&, pugi::xml_node parent, bool level) const {
    const std::string prefix = level ? "level" : "fcode";
    pugi::xml_node names = parent.append_child((prefix + "_names").c_str());
    if (!names) return false;
    pugi::xml_node themes = parent.append_child((prefix + "_themes").c_str());
    if (!themes) return false;
    for (const auto& [name, number] : m_data->names) {
        pugi::xml_node layer = names.append_child("layer");
        if (!layer || !layer.append_attribute("id").set_value(static_cast<int>(number)) ||
            !layer.append_attribute("name").set_value(kernel::AnsiToUtf8(name.GetString()).c_str()))
            return false;
    }
    for (const auto& [name, theme] : m_data->themes) {
        pugi::xml_node t = themes.append_child("theme");
        if (!t || !t.append_attribute("name").set_value(kernel::AnsiToUtf8(name.GetString()).c_str()))
            return false;
        if (theme.isDefault && !t.append_attribute("default").set_value(1)) return false;
        for (int16_t member : theme.members) {
            pugi::xml_node layer = t.append_child("layer");
            if (!layer || !layer.append_attribute("id").set_value(static_cast<int>(member))) return false;
        }
    }
    return true;
}

bool VN_LayerHandler::ImportXml(const pugi::xml_document& doc, bool level) {
    const pugi::xml_node root = doc.document_element();
    if (!IsElement(root, kRoot)) return false;
    VN_LayerData loaded;
    if (!ImportNames(root, level ? "level_names" : "fcode_names", loaded)) return false;
    if (!ImportThemes(root, level ? "level_themes" : "fcode_themes", loaded)) return false;
    TakeNamesAndThemes(loaded);
    return true;
}
