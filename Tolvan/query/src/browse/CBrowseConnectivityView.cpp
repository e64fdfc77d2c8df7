// The browse tree: a record's connectivity, flat under its type, and the items that browse further.
#include "query/browse/CBrowseConnectivityView.h"

#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_Field.h"
#include "kernel/StringTable.h"
#include "query/browse/BrowseListing.h"
#include "query/browse/CBrowseView.h"
#include "shell/CKorvoDoc.h"
#include "shell/FrameIds.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"

namespace {

// The seven images of the tree; 0 the browsed record, 4 a parent, 5 a child, 6 a linked element, and
// three that no item shows.
std::vector<QIcon> TreeImages() {
    std::vector<QIcon> images;
    // Each icon is drawn on its own transparent 16 by 16 pixmap by the function passed in.
    const auto painted = [](const auto& paint) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(60, 60, 60), 1));
        paint(painter);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        return QIcon(pixmap);
    };
    const auto record = [](QPainter& p) {
        p.setBrush(QColor(90, 150, 220));
        p.drawRoundedRect(QRectF(2.5, 3.5, 11, 9), 2, 2);
    };
    // Both arrows share one outline, mirrored about the middle line y = 8: the tip at 2 becomes
    // 14, the base at 9 becomes 7, and the end at 14 becomes 2.
    const auto arrow = [](bool up) {
        return [up](QPainter& p) {
            p.setBrush(up ? QColor(80, 170, 90) : QColor(230, 150, 50));
            QPainterPath path;
            const double tip = up ? 2 : 14, base = up ? 9 : 7, end = up ? 14 : 2;
            path.moveTo(8, tip);
            path.lineTo(13.5, base);
            path.lineTo(10.5, base);
            path.lineTo(10.5, end);
            path.lineTo(5.5, end);
            path.lineTo(5.5, base);
            path.lineTo(2.5, base);
            path.closeSubpath();
            p.drawPath(path);
        };
    };
    const auto link = [](QPainter& p) {
        p.setPen(QPen(QColor(200, 60, 40), 1.5));
        p.drawLine(QPointF(2, 13), QPointF(7, 4));
        p.drawLine(QPointF(7, 4), QPointF(14, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(7, 4), 1.8, 1.8);
    };
    const auto none = [](QPainter&) {};
    // An icon's position here is the image number that the items store, so the order of these
    // calls must match the image constants of CConnectivityItem.
    images.push_back(painted(record));
    // Three blank icons hold places 1 to 3, so that the arrows and the link land on 4, 5 and 6.
    images.push_back(painted(none));
    images.push_back(painted(none));
    images.push_back(painted(none));
    images.push_back(painted(arrow(true)));
    images.push_back(painted(arrow(false)));
    images.push_back(painted(link));
    return images;
}

}  // namespace

CBrowseConnectivityView::CBrowseConnectivityView(QWidget* parent)
    : CTreeViewEx(parent), m_images(TreeImages()) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);  // lines, buttons and lines at the root
    setSelectionMode(SingleSelection);
    setIconSize(QSize(16, 16));
    GetPersistentFont().LoadFromProfile(this, kSection, kFontKey);
    // The signal's item and column are not used; OnItemAction works on the current item.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { OnItemAction(); });
    RegisterCommands();
}

// ID_BROWSE and ID_ATTRIBUTE both run OnItemAction, which chooses by the item's image. They differ
// only in when they are enabled: the first on a record, parent or child, the second on a link. An
// item with no image enables none of the three item commands.
void CBrowseConnectivityView::RegisterCommands() {
    using ui::CCmdUI;
    const auto isRecord = [this] {
        const int image = SelectedImage();
        return image == CConnectivityItem::kRecordImage || image == CConnectivityItem::kParentImage ||
               image == CConnectivityItem::kChildImage;
    };
    const auto isLink = [this] { return SelectedImage() == CConnectivityItem::kLinkImage; };
    OnCommand(ID_BROWSE, [this](uint32_t) { OnItemAction(); });
    CCmdTarget::OnUpdate(ID_BROWSE, [isRecord](CCmdUI& cmdUI) { cmdUI.Enable(isRecord()); });
    OnCommand(ID_ATTRIBUTE, [this](uint32_t) { OnItemAction(); });
    CCmdTarget::OnUpdate(ID_ATTRIBUTE, [isLink](CCmdUI& cmdUI) { cmdUI.Enable(isLink()); });
    OnCommand(ID_ZOOM_CURRENT_ITEM, [this](uint32_t) { OnZoomCurrentItem(); });
    CCmdTarget::OnUpdate(ID_ZOOM_CURRENT_ITEM,
                         [isRecord, isLink](CCmdUI& cmdUI) { cmdUI.Enable(isRecord() || isLink()); });
    // A font chosen here is given to the list as well, so that the two panes look alike; a
    // cancelled choice changes neither.
    OnCommand(ID_SET_FONT, [this](uint32_t) {
        if (GetPersistentFont().ChooseFont(this) && m_list && GetPersistentFont().GetFont())
            m_list->SetFont(*GetPersistentFont().GetFont());
    });
}

// Messages that arrive as events are taken first, and what is not one of them goes to the base
// class.
bool CBrowseConnectivityView::event(QEvent* event) {
    return ui::DeliverMessageEvent(this, event) || CTreeViewEx::event(event);
}

intptr_t CBrowseConnectivityView::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Other messages are answered with 0 here and do not reach the base class.
    if (message != WM_BROWSE_NGR) return 0;
    return OnBrowseNgr(static_cast<uint32_t>(wParam), reinterpret_cast<CKorvoDoc*>(lParam));
}

void CBrowseConnectivityView::SetListView(CBrowseView* list) {
    m_list = list;
}

CKorvoDoc* CBrowseConnectivityView::GetKorvoDoc() const {
    // The cast gives null when the attached document is of another kind or there is none, so
    // callers test the result.
    return dynamic_cast<CKorvoDoc*>(GetDocument());
}

// Refills the tree for one record, normally on a message from CBrowseView::BrowseTree. It returns
// 0 in every case; a record that cannot be read shows as a line of text instead of an error code.
intptr_t CBrowseConnectivityView::OnBrowseNgr(uint32_t ngr, CKorvoDoc* document) {
    if (document == nullptr) return 0;
    if (GetDocument() != document) AttachDocument(document);
    // This deletes the items, so no item pointer may be kept across a browse.
    clear();
    // Root and connected items are all created directly on the tree widget, so the root is merely
    // the first of several top-level items. Number and image go into data roles, from which the
    // commands read them back.
    const auto add = [this](const CConnectivityItem& shown) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, ui::FromAnsi(shown.text));
        item->setData(0, kNumberRole, shown.number);
        item->setData(0, kImageRole, shown.image);
        // An image number outside the table leaves the item without an icon instead of indexing
        // past the end of m_images.
        if (shown.image >= 0 && shown.image < kImageCount)
            item->setIcon(0, m_images[static_cast<size_t>(shown.image)]);
        return item;
    };
    std::vector<VN_Field> fields;
    QTreeWidgetItem* root = nullptr;
    // Zero stands for no record and is tested first, so the document is not asked for it. A failed
    // read takes the same branch, and its kNoImage item keeps the commands disabled.
    if (ngr == 0 || document->GetCoreDocument().GetNgrFields(ngr, fields) != vn_ret::Success) {
        root = add({kernel::LoadResString(kNoConnectivityText), CConnectivityItem::kNoImage, 0});
    } else {
        const CConnectivityListing listing = ListConnectivity(fields, ngr);
        root = add(listing.root);
        for (const CConnectivityItem& other : listing.others)
            add(other);
    }
    root->setExpanded(true);
    // Makes the browsed record the current item, so the commands have something to act on at once.
    setCurrentItem(root);
    viewport()->update();
    return 0;
}

// With nothing selected the answer is kNoImage, the same as for the line that reports no
// connectivity, so callers handle both cases with one test.
int CBrowseConnectivityView::SelectedImage() const {
    const QTreeWidgetItem* item = currentItem();
    return item != nullptr ? item->data(0, kImageRole).toInt() : CConnectivityItem::kNoImage;
}

uint32_t CBrowseConnectivityView::SelectedNumber() const {
    const QTreeWidgetItem* item = currentItem();
    return item != nullptr ? item->data(0, kNumberRole).toUInt() : 0;
}

// Browses the current item in the list and then zooms to it. Nothing runs at once: the calls are
// queued, because the browse comes back through the list to OnBrowseNgr here and clears the very
// item that was acted on.
void CBrowseConnectivityView::OnItemAction() {
    if (currentItem() == nullptr || !m_list) return;
    const int image = SelectedImage();
    // Number and image are copied out now, as the item may be gone when the queued calls run.
    const uint32_t number = SelectedNumber();
    // Later, in this order, as posted messages would be; a document closed meanwhile is not browsed.
    const ui::CDocumentPointer<CKorvoDoc> document(GetKorvoDoc());
    // The list is also the context object of each queued call, so Qt drops the calls if the list
    // is destroyed before they run.
    CBrowseView* list = m_list;
    if (image == CConnectivityItem::kLinkImage) {
        QMetaObject::invokeMethod(
            list, [list, document, number] { list->OnBrowseGr(number, document.get()); },
            Qt::QueuedConnection);
    } else if (image == CConnectivityItem::kRecordImage || image == CConnectivityItem::kParentImage ||
               image == CConnectivityItem::kChildImage) {
        QMetaObject::invokeMethod(
            list, [list, document, number] { list->OnBrowseNgr(number, document.get()); },
            Qt::QueuedConnection);
    }
    // Queued last so that it finds the record or element numbers the browse has just set in the
    // list.
    QMetaObject::invokeMethod(
        list, [list] { list->OnZoomCurrentItem(); }, Qt::QueuedConnection);
}

// Zooms the map to the selected item without browsing it, so the list and the tree stay as they
// are.
void CBrowseConnectivityView::OnZoomCurrentItem() {
    CKorvoDoc* document = GetKorvoDoc();
    const int image = SelectedImage();
    if (document == nullptr || image == CConnectivityItem::kNoImage) return;
    const uint32_t message = image == CConnectivityItem::kLinkImage ? WM_ZOOM_TO_GR : WM_ZOOM_TO_NGR;
    // The window title holds the map view's name, put there by CBrowseView::BrowseTree. A link's
    // number is sent as an element, the other images' as a record.
    document->SendToView(ui::ToAnsi(windowTitle()), message, SelectedNumber(), 0);
}

void CBrowseConnectivityView::EmptyAndDetach() {
    clear();
    AttachDocument(nullptr);
}
