// The print dialog's rules without its widgets: the source it opens with, the custom scale's texts,
// polygons fitted one to a page with and without clipping, and the options written at the click.
#include "shell/CKorvoPrintModel.h"

#include <gtest/gtest.h>

#include "TolvanCore/ConvertUnits.h"
#include "VN_Doc/VN_Field.h"
#include "kernel/MemoryProfile.h"

namespace {

// 200 x 270 mm at 254 dpi with a 10 mm titleblock; a feet drawing at scale 100.
CKorvoPrintModel MakeModel() {
    CKorvoPrintModel model;
    model.SetTitle("plan.grf");
    // At 254 dots per inch a millimetre is 10 pixels, so 200 x 270 mm is 2000 x 2700. The callback
    // gives the titleblock's height, 100 pixels, which leaves 2600 for the drawing.
    model.SetPaper(PrintablePaper{2000, 2700, 254, 254}, [] { return 100; });
    // Coordinates are hundredths of a foot with the top above the bottom: the drawing is 1000 x
    // 1000 feet, and the view below, 40000 x 26000, is 400 x 260 feet.
    model.SetDrawingRect(CRect(0, 100000, 100000, 0));
    model.SetViewRect(CRect(0, 26000, 40000, 0));
    return model;
}

// Each row replaces the rectangles of MakeModel and then opens the model, since the source is
// chosen in OnInitDialog from what was set before it.
TEST(KorvoPrintModel, OpeningChoosesTheSelectionElseTheViewAndFitsToThePage) {
    struct Case {
        const char* what;
        CRect drawing, view, selection;
        bool polygons;
        int32_t source;
        bool entire, viewEnabled, selected, polygonsEnabled;
        const char* area;
    };
    // The first row has a selection, a view and polygons at once, and the selection wins: 1100 -
    // 100 by 2100 - 100 gives 10 x 20 feet. Without a selection the view is taken, even with a
    // usable drawing. In the last row the drawing has no extent, which disables the entire
    // document but not the view.
    const Case cases[] = {
        {"a marked area", CRect(0, 9000, 9000, 0), CRect(0, 4000, 4000, 0), CRect(100, 2100, 1100, 100), true,
         CKorvoPrintModel::SelectedArea, true, true, true, true, "10.00' x 20.00'"},
        {"nothing marked", CRect(0, 9000, 9000, 0), CRect(0, 4000, 3000, 0), CRect(), false,
         CKorvoPrintModel::View, true, true, false, false, "30.00' x 40.00'"},
        {"an empty drawing", CRect(5, 5, 5, 5), CRect(0, 4000, 3000, 0), CRect(), false,
         CKorvoPrintModel::View, false, true, false, false, "30.00' x 40.00'"},
    };
    for (const Case& c : cases) {
        CKorvoPrintModel model = MakeModel();
        model.SetDrawingRect(c.drawing);
        model.SetViewRect(c.view);
        model.SetSelectionRect(c.selection);
        if (c.polygons) model.SetPolygonList({VN_Field("North", 1, 77)});
        // A fresh profile for each row holds no stored options, so Exclude5000 must come out false
        // by default.
        kernel::MemoryProfile profile;
        model.OnInitDialog(profile);
        EXPECT_EQ(model.GetSource(), c.source) << c.what;
        EXPECT_EQ(model.IsSourceEnabled(CKorvoPrintModel::EntireDocument), c.entire) << c.what;
        EXPECT_EQ(model.IsSourceEnabled(CKorvoPrintModel::View), c.viewEnabled) << c.what;
        EXPECT_EQ(model.IsSourceEnabled(CKorvoPrintModel::SelectedArea), c.selected) << c.what;
        EXPECT_EQ(model.IsSourceEnabled(CKorvoPrintModel::Polygons), c.polygonsEnabled) << c.what;
        EXPECT_EQ(model.GetScaleMode(), CKorvoPrintModel::FitToPage) << c.what;
        EXPECT_FALSE(model.AreCustomFieldsEnabled()) << c.what;
        EXPECT_FALSE(model.IsClipEnabled()) << c.what;
        EXPECT_FALSE(model.IsPolygonListEnabled()) << c.what;
        EXPECT_TRUE(model.IsOkEnabled()) << c.what;
        EXPECT_EQ(model.GetPageCountText(), "1 (1w x 1h)") << c.what;
        EXPECT_EQ(model.GetPaperText(), "1\"") << c.what;
        EXPECT_EQ(model.GetPrintAreaText(), c.area) << c.what;
        EXPECT_FALSE(model.GetExclude5000()) << c.what;
    }
}

TEST(KorvoPrintModel, CustomScaleShowsTheFactorOrDisablesOk) {
    CKorvoPrintModel model = MakeModel();
    kernel::MemoryProfile profile;
    model.OnInitDialog(profile);
    // The custom fields are disabled in fit mode, so the mode is switched before texts are
    // entered.
    model.OnCustom();
    EXPECT_TRUE(model.AreCustomFieldsEnabled());
    model.OnScaleTextsChanged("1in", "100ft");
    EXPECT_TRUE(model.IsOkEnabled());
    // Both sides are brought to the same unit: 100 feet are 1200 inches, against 1 inch of paper.
    EXPECT_EQ(model.GetActualScaleText(), "1 : 1200.00");
    EXPECT_EQ(model.GetPageCountText(), "1 (1w x 1h)");  // 400 x 260 feet on 787 x 1024
    // A page now holds a tenth in each direction, about 78.7 x 102.4 feet. 400 / 78.7 is 5.08 and
    // 260 / 102.4 is 2.54; both round up, to 6 across and 3 down, which makes 18.
    model.OnScaleTextsChanged("1in", "10ft");
    EXPECT_EQ(model.GetPageCountText(), "18 (6w x 3h)");
    // The number without its unit is not accepted, and the factor and page count go blank so that
    // no stale result stays on show.
    model.OnScaleTextsChanged("1in", "100");
    EXPECT_FALSE(model.IsOkEnabled());
    EXPECT_EQ(model.GetActualScaleText(), "");
    EXPECT_EQ(model.GetPageCountText(), "");
}

TEST(KorvoPrintModel, PolygonsInFitModeEachPrintOnAPageAndClipOnlyWithClip) {
    CKorvoPrintModel model = MakeModel();
    model.SetUnits(kUnitMetre);
    model.SetPolygonList({VN_Field("South", 1, 12), VN_Field("North", 1, 34), VN_Field("East", 1, 56)});
    // The boxes pair with the polygons in the order given above, not in the sorted order of the
    // list: South is 30 x 10 metres, North 10 x 50.
    model.SetPolygonRegions({CBox(0, 0, 3000, 1000), CBox(5000, 0, 6000, 5000), CBox(0, 0, 10, 10)});
    // The list is sorted by name, so East comes first although it was given last.
    ASSERT_EQ(model.GetListedPolygons().front().name, "East");
    kernel::MemoryProfile profile;
    model.OnInitDialog(profile);
    model.OnPolygons();
    EXPECT_TRUE(model.IsPolygonListEnabled());
    EXPECT_TRUE(model.IsClipEnabled());
    model.SetChosenPolygons({34, 12});  // list order: North, South
    ASSERT_EQ(model.GetPages().GetRegions().size(), 2u);
    EXPECT_EQ(model.GetPageCount(), 2);
    // With polygons the text is the bare number of pages, without the "w x h" part.
    EXPECT_EQ(model.GetPageCountText(), "2");
    EXPECT_TRUE(model.IsOkEnabled());
    const PrintRegion& north = model.GetPages().GetRegions()[0];
    EXPECT_EQ(north.name, "North");
    EXPECT_EQ(north.clipPolygon, 34);
    EXPECT_EQ(north.GetPageCount(), 1);
    EXPECT_EQ(model.GetPages().GetRegions()[1].clipPolygon, 12);
    // Widths and heights are added up over the regions: 30 + 10 by 10 + 50. The box around both
    // would be 60 x 50 instead.
    EXPECT_EQ(model.GetPrintAreaText(), "40.00m x 60.00m");

    // Without clipping each region keeps its page but loses its polygon id, and -1 stands for
    // none.
    model.OnClip(false);
    for (const PrintRegion& region : model.GetPages().GetRegions())
        EXPECT_EQ(region.clipPolygon, -1);
    EXPECT_EQ(model.GetPageCount(), 2);
    model.SetChosenPolygons({});  // nothing chosen: the regions stay
    EXPECT_EQ(model.GetPages().GetRegions().size(), 2u);
    model.OnFitToPage();
    EXPECT_FALSE(model.IsClipEnabled());
}

// The profile is handed to each click and read back at once, with no closing step in between.
TEST(KorvoPrintModel, OptionsAreWrittenAtTheClick) {
    CKorvoPrintModel model = MakeModel();
    kernel::MemoryProfile profile;
    // The value has to be stored before OnInitDialog, which is where the model reads it.
    profile.WriteInt("Tolvan", "ForceBW", 1);
    model.OnInitDialog(profile);
    EXPECT_TRUE(model.GetForceBW());
    model.OnExclude5000(true, profile);
    EXPECT_EQ(profile.ReadInt("Tolvan", "Exclude5000"), 1);
    model.OnForceBW(false, profile);
    EXPECT_EQ(profile.ReadInt("Tolvan", "ForceBW"), 0);
}

}  // namespace
