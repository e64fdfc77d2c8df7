// CBrowsePane: what the two panes of the Browse bar have in common: each joins the views of the document
// it browses, and lets it go when a map view of that document closes.
#pragma once

namespace ui {
class CDocument;
}

class CBrowsePane {
  public:
    static constexpr const char* kSection = "Tolvan";
    static constexpr const char* kFontKey = "Browse Font";

    virtual ~CBrowsePane() = default;
    // Deletes every row or item and leaves the document.
    virtual void EmptyAndDetach() = 0;
};

// For a closing map view: every browse pane among the document's views is emptied and detached, so no
// pane keeps the document (or shows what it no longer can zoom to).
void EmptyBrowsePanes(ui::CDocument& document);
