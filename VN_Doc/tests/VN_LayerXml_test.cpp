// XML layer data: export form, round trips, and imports that must change nothing.
#include "VN_Doc/VN_LayerXml.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "VN_Doc/VN_LayerHandler.h"

namespace {

// The flag chooses the element names: true writes level_names and level_themes, false the fcode
// pair. Both handlers share one root element.
std::string ExportBoth(const VN_LayerHandler& levels, const VN_LayerHandler& fcodes) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("layer_info");
    EXPECT_TRUE(levels.ExportXml(doc, root, true));
    EXPECT_TRUE(fcodes.ExportXml(doc, root, false));
    std::ostringstream out;
    // Raw output without a declaration adds no line breaks or indentation, so the result can be
    // compared as one exact string.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

bool Import(VN_LayerHandler& h, const std::string& xml, bool level = true) {
    pugi::xml_document doc;
    // The text must parse in each use of this helper. A false result therefore comes from
    // ImportXml() rejecting the content, not from malformed XML.
    EXPECT_TRUE(VN_ParseLayerXml(xml.data(), xml.size(), doc)) << xml;
    return h.ImportXml(doc, level);
}

// Holds one of each case the export has to tell apart: a negative number, a name beyond ASCII, a
// default theme with members and a theme with none.
VN_LayerHandler Sample() {
    VN_LayerHandler h;
    h.SetName(-5, "Caf\xE9");  // ANSI e acute
    h.SetName(12, "Poles");
    h.AddTheme("Night");
    h.AddThemeLayer("Night", 12);
    h.AddThemeLayer("Night", -5);
    h.SetDefaultTheme("Night", 1);
    h.AddTheme("Empty");
    return h;
}

TEST(VN_LayerXml, ExportForm) {
    // Empty handlers still write their containers, so four empty elements appear.
    EXPECT_EQ(ExportBoth(VN_LayerHandler(), VN_LayerHandler()),
              "<layer_info><level_names/><level_themes/><fcode_names/><fcode_themes/></layer_info>");
    VN_LayerHandler fcodes;
    fcodes.SetName(7, "a<b&\"c\"");
    // The ANSI byte 0xE9 leaves as UTF-8 C3 A9, and markup characters in names are escaped. Themes
    // and members are sorted, "Empty" before "Night" and -5 before 12, against the order in which
    // they were added. The default attribute appears just on the theme that has the flag.
    EXPECT_EQ(
        ExportBoth(Sample(), fcodes),
        "<layer_info><level_names><layer id=\"-5\" name=\"Caf\xC3\xA9\"/><layer id=\"12\" name=\"Poles\"/>"
        "</level_names><level_themes><theme name=\"Empty\"/><theme name=\"Night\" default=\"1\">"
        "<layer id=\"-5\"/><layer id=\"12\"/></theme></level_themes><fcode_names>"
        "<layer id=\"7\" name=\"a&lt;b&amp;&quot;c&quot;\"/></fcode_names><fcode_themes/></layer_info>");
}

TEST(VN_LayerXml, RoundTripKeepsNamesThemesAndTheDefaultFlag) {
    const VN_LayerHandler levels = Sample();
    VN_LayerHandler fcodes;
    fcodes.SetName(-32768, "low");
    fcodes.AddTheme("t");
    // Together with the name on -32768 this covers both ends of the number range.
    fcodes.AddThemeLayer("t", 32767);
    const std::string xml = ExportBoth(levels, fcodes);

    VN_LayerHandler backLevels;
    backLevels.SetOff(3);  // the on and used sets are not in the XML data
    // Must be gone after the import, which replaces the names; otherwise the comparison below
    // fails.
    backLevels.SetName(99, "gone");
    ASSERT_TRUE(Import(backLevels, xml, true));
    EXPECT_FALSE(backLevels.IsOn(3));
    backLevels.SetOn(3);
    EXPECT_EQ(backLevels, levels);
    EXPECT_TRUE(backLevels.IsDefaultTheme("Night"));
    EXPECT_STREQ(backLevels.GetName(-5), "Caf\xE9");

    VN_LayerHandler backFcodes;
    // The same document holds both kinds, and the flag must pick the fcode containers without
    // taking in level data.
    ASSERT_TRUE(Import(backFcodes, xml, false));
    EXPECT_EQ(backFcodes, fcodes);
}

TEST(VN_LayerXml, ImportRules) {
    // The names field is the complete expected result: its size is compared with CountNames(), so
    // a leftover "old" would show as well.
    struct Case {
        const char* name;
        std::string body;  // inside <layer_info>
        std::vector<std::pair<int16_t, const char*>> names;
    };
    // An id keeps its low 16 bits: 70000 - 65536 = 4464. Blanks around an id and a plus sign are
    // accepted. A document without containers of the wanted kind is a success that leaves no
    // names. Names are converted to the ANSI page: the euro sign becomes 0x80, and a letter the
    // page lacks becomes '?'.
    const Case cases[] = {
        {"low 16 bits",
         "<level_names><layer id='70000' name='a'/><layer id='-1' name='b'/></level_names>",
         {{-1, "b"}, {4464, "a"}}},
        {"first number keeps a repeated name",
         "<level_names><layer id='1' name='x'/><layer id='2' name='x'/></level_names>",
         {{1, "x"}}},
        {"nested and repeated containers",
         "<level_names><g><layer id=' 3 ' name='c'/></g></level_names><level_names><layer id='+4' "
         "name='d'/></level_names>",
         {{3, "c"}, {4, "d"}}},
        {"no containers of the kind", "<fcode_names><layer id='1' name='f'/></fcode_names>", {}},
        {"UTF-8 outside the ANSI page folds",
         "<level_names><layer id='5' name='\xE2\x82\xAC\xC5\x81'/></level_names>",
         {{5, "\x80?"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VN_LayerHandler h;
        h.SetName(100, "old");
        ASSERT_TRUE(Import(h, "<layer_info>" + c.body + "</layer_info>"));
        EXPECT_EQ(h.CountNames(), c.names.size());
        for (const auto& [number, name] : c.names)
            EXPECT_STREQ(h.GetName(number), name) << number;
    }

    VN_LayerHandler h;
    ASSERT_TRUE(
        Import(h,
               "<layer_info><level_themes><theme name='t'><layer id='1'/></theme><theme name='t' default='1'>"
               "<layer id='2'/></theme><layer id='9'/></level_themes></layer_info>"));
    EXPECT_EQ(h.CountThemes(), 1u);
    // Both elements named "t" merge into one theme, and the default flag on the second is enough.
    // The layer 9 stands outside any theme and goes nowhere.
    EXPECT_EQ(h.GetData().themes.at("t").members, (std::set<int16_t>{1, 2}));
    EXPECT_TRUE(h.IsDefaultTheme("t"));
}

TEST(VN_LayerXml, RefusedImportsLeaveTheHandlerAsItWas) {
    // In the second document a valid layer precedes the bad one, so nothing may be applied until
    // everything has been checked. 2147483648 is one above the 32-bit limit and is refused, while
    // 70000 is accepted and cut. "12abc" fails here, although GetNumberByName() ignores trailing
    // text.
    const char* bad[] = {
        "<other><level_names><layer id='1' name='x'/></level_names></other>",
        ("<layer_info><level_names><layer id='1' name='ok'/><layer id='x' name='y'/></level_names>"
         "</layer_info>"),
        "<layer_info><level_names><layer id='1'/></level_names></layer_info>",
        "<layer_info><level_names><layer name='n'/></level_names></layer_info>",
        "<layer_info><level_names><layer id='2147483648' name='n'/></level_names></layer_info>",
        "<layer_info><level_names><layer id='12abc' name='n'/></level_names></layer_info>",
        "<layer_info><level_themes><theme><layer id='1'/></theme></level_themes></layer_info>",
        "<layer_info><level_themes><theme name='t'><layer/></theme></level_themes></layer_info>",
        "<layer_info><level_themes><theme name='t' default='yes'/></level_themes></layer_info>",
    };
    for (const char* xml : bad) {
        SCOPED_TRACE(xml);
        VN_LayerHandler h = Sample();
        const VN_LayerHandler before(h);
        EXPECT_FALSE(Import(h, xml));
        // Compares against a copy taken before the import, and so covers sets, names and themes
        // together.
        EXPECT_EQ(h, before);
        EXPECT_TRUE(h.IsDefaultTheme("Night"));
    }
    pugi::xml_document empty;
    VN_LayerHandler h = Sample();
    // A document without a root element is refused like one with the wrong root.
    EXPECT_FALSE(h.ImportXml(empty, true));
    EXPECT_EQ(h, Sample());
}

TEST(VN_LayerXml, NoEntityIsLoadedAndDeepNestingIsSafe) {
    const std::string withDoctype =
        "<!DOCTYPE layer_info [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<layer_info><level_names><layer id='1' name='&x;'/></level_names></layer_info>";
    VN_LayerHandler h;
    ASSERT_TRUE(Import(h, withDoctype));
    // The entity is declared but not expanded: its reference stays in the name as plain text, and
    // the file it points to is not read.
    EXPECT_STREQ(h.GetName(1), "&x;");

    std::string deep = "<layer_info><level_names>";
    // Deep enough that a walk using one call per level could exhaust the stack. The layer at the
    // bottom still has to be found, so the depth may not simply be capped.
    constexpr int kDepth = 100000;
    for (int i = 0; i < kDepth; ++i)
        deep += "<g>";
    deep += "<layer id='8' name='deep'/>";
    for (int i = 0; i < kDepth; ++i)
        deep += "</g>";
    deep += "</level_names></layer_info>";
    ASSERT_TRUE(Import(h, deep));
    EXPECT_STREQ(h.GetName(8), "deep");

    pugi::xml_document doc;
    // Both elements are left open, so parsing itself must report failure before any handler is
    // involved.
    const std::string broken = "<layer_info><level_names>";
    EXPECT_FALSE(VN_ParseLayerXml(broken.data(), broken.size(), doc));
}

}  // namespace
