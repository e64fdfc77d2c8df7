// CBrowseBar: the contents of the "Browse" docking bar: a vertical splitter (0xE900) holding the record
// list (CBrowseView) over its connectivity tree (CBrowseConnectivityView). Map views ask it to browse a
// record or an element; the frame asks it for the list and gives it the font.
#pragma once

#include <QWidget>

#include "shell/FrameHooks.h"

class CBrowseConnectivityView;
class CBrowseView;
class QSplitter;

class CBrowseBar final : public QWidget, public CBrowseBarInterface {
  public:
    static constexpr int kSplitterId = 0xE900;
    static constexpr const char* kHeightKey = "BrowseHeight";
    static constexpr int kDefaultListHeight = 245;
    static constexpr int kTreeHeight = 125;

    // The list as high as "BrowseHeight" (section "Tolvan"), the tree 125.
    explicit CBrowseBar(QWidget* parent = nullptr);
    // Keeps the list's height as "BrowseHeight": the height it last had on screen, or the height read
    // when the bar never showed (a hidden splitter's sizes are not the ones it had).
    ~CBrowseBar() override;

    // Show the bar's dock, write the view name into the list pane, and send it WM_BROWSE_NGR or
    // WM_BROWSE_GR with the number and the document; 1.
    int BrowseNgr(CKorvoDoc* document, uint32_t ngr, const std::string& viewName) override;
    int BrowseGr(CKorvoDoc* document, uint32_t gr, const std::string& viewName) override;
    QObject* GetBrowseView() override;
    void SetBrowseFont(const QFont& font) override;

    CBrowseView& GetList() const { return *m_list; }
    CBrowseConnectivityView& GetTree() const { return *m_tree; }
    QSplitter& GetSplitter() const { return *m_splitter; }

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    int Browse(uint32_t message, CKorvoDoc* document, uint32_t number, const std::string& viewName);

    QSplitter* m_splitter;
    CBrowseView* m_list;  // children of the splitter
    CBrowseConnectivityView* m_tree;
    int m_listHeight;  // as last laid out on screen
};
