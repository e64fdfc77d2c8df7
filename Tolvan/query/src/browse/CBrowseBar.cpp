// The Browse bar: its splitter of the list over the tree, its height in the profile, and the browses
// the map views ask for.
#include "query/browse/CBrowseBar.h"

#include <QDockWidget>
#include <QSplitter>
#include <QVBoxLayout>

#include "kernel/Profile.h"
#include "query/browse/CBrowseConnectivityView.h"
#include "query/browse/CBrowseView.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"

// Builds the list and the tree inside one splitter and introduces them to each other, since a
// browse in the list refills the tree and an action in the tree browses in the list.
CBrowseBar::CBrowseBar(QWidget* parent)
    : QWidget(parent),
      m_splitter(new QSplitter(Qt::Vertical, this)),
      m_list(new CBrowseView(m_splitter)),
      m_tree(new CBrowseConnectivityView(m_splitter)) {
    m_splitter->setObjectName(QString::number(kSplitterId));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_list);
    m_splitter->addWidget(m_tree);
    m_list->SetConnectivityView(m_tree);
    m_tree->SetListView(m_list);
    m_listHeight =
        kernel::ApplicationProfile()->GetProfileInt(CBrowsePane::kSection, kHeightKey, kDefaultListHeight);
    // Both panes must already be in the splitter, list first, for the two sizes to reach the right
    // ones.
    m_splitter->setSizes({m_listHeight, kTreeHeight});
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this] { m_listHeight = m_splitter->sizes().value(0); });
    // The list keeps its height as the bar grows or shrinks; the tree takes the difference.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
}

CBrowseBar::~CBrowseBar() {
    // Sizes are read only while the bar is visible; otherwise the height kept by the last drag or
    // hide is the one written.
    if (isVisible()) m_listHeight = m_splitter->sizes().value(0);
    kernel::ApplicationProfile()->WriteInt(CBrowsePane::kSection, kHeightKey, m_listHeight);
}

void CBrowseBar::hideEvent(QHideEvent* event) {
    // Keeps the height while the splitter still shows its panes. If it is hidden already, the
    // stored value stands.
    if (m_splitter->isVisible()) m_listHeight = m_splitter->sizes().value(0);
    QWidget::hideEvent(event);
}

// Brings the nearest enclosing dock to the front, then has the list browse before returning. The
// result is 1 whatever the list answers.
int CBrowseBar::Browse(uint32_t message, CKorvoDoc* document, uint32_t number, const std::string& viewName) {
    for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (auto* dock = qobject_cast<QDockWidget*>(above)) {
            dock->show();
            dock->raise();
            break;
        }
    }
    // The title carries the map view's name to the list. CBrowseView::BeginBrowse reads it while
    // handling the message, so it has to be set before the send.
    m_list->setWindowTitle(ui::FromAnsi(viewName));
    // The document travels as an integer and CBrowseView::OnMessage casts it back to CKorvoDoc, so
    // the pointer sent must be of exactly that type.
    ui::SendMessage(m_list, message, number, reinterpret_cast<intptr_t>(document));
    return 1;
}

int CBrowseBar::BrowseNgr(CKorvoDoc* document, uint32_t ngr, const std::string& viewName) {
    return Browse(WM_BROWSE_NGR, document, ngr, viewName);
}

int CBrowseBar::BrowseGr(CKorvoDoc* document, uint32_t gr, const std::string& viewName) {
    return Browse(WM_BROWSE_GR, document, gr, viewName);
}

QObject* CBrowseBar::GetBrowseView() {
    return m_list;
}

void CBrowseBar::SetBrowseFont(const QFont& font) {
    // The list hands the font on to the tree, so setting it here covers both panes.
    m_list->SetBrowseFont(font);
}
