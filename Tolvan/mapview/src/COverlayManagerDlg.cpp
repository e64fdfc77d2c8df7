// The Overlay Manager's widgets over COverlayManagerModel, and the application's map views it edits.
#include "mapview/COverlayManagerDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/StringTable.h"
#include "mapview/CKorvoView.h"
#include "shell/CCheckListBoxEx.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"
#include "ui/CDocTemplate.h"
#include "ui/CDocument.h"
#include "ui/CMDIChildWnd.h"
#include "ui/Messages.h"

namespace {

// Shows the Overlay Manager and passes each user action to the model at once, then redraws its two
// lists and buttons from the model's rows. The widgets hold no state of their own that matters:
// the model decides the selection, the ticks and which buttons are enabled. While the lists are
// being filled their signals are blocked, so filling them does not come back as user input. The
// second part gives the model access to the application's map views, finding them through the
// owner view's templates and reaching them by message.
QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

QPushButton* Button(uint32_t id, uint32_t text) {
    auto* button = new QPushButton(Text(text));
    button->setObjectName(QString::number(id));
    // Qt would otherwise make a focused button the default one, and Enter would press it instead
    // of OK.
    button->setAutoDefault(false);
    return button;
}

CKorvoView* MapView(COverlayView* view) {
    // Gives null for a null view and for one that is not a map view; the callers below rely on
    // that.
    return dynamic_cast<CKorvoView*>(view);
}

}  // namespace

COverlayManagerDlg::COverlayManagerDlg(COverlayList& list, COverlayManagerViews& views, QWidget* parent)
    : QDialog(parent),
      m_model(list, views),
      m_title(new QLabel),
      m_documents(new CCheckListBoxEx),
      m_views(new QListWidget),
      m_remove(Button(kRemoveId, 36704)),
      m_saveAs(Button(kSaveAsId, 36705)),
      m_setRedline(Button(kSetRedlineId, 36706)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(Text(36700));
    m_title->setObjectName(QString::number(kTitleId));
    // Set once here; Refresh does not touch the title.
    m_title->setText(ui::FromAnsi(m_model.Title()));
    m_documents->setObjectName(QString::number(kDocumentsId));
    m_views->setObjectName(QString::number(kViewsId));
    QPushButton* open = Button(kOpenId, 36702);
    QPushButton* create = Button(kCreateId, 36703);
    auto* ok = Button(1, 36707);
    ok->setDefault(true);
    auto* help = Button(ID_HELP, 36708);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : {ok, open, create, m_remove, m_saveAs, m_setRedline, help})
        side->addWidget(button);
    side->addStretch();
    // Installed on the dialog, the layout makes it the parent of the widgets created above without
    // one, so they are destroyed with it.
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_title, 0, 0);
    grid->addWidget(m_documents, 1, 0);
    // Starts in row 1 and spans three rows, so the buttons stand beside both lists and the label
    // between them.
    grid->addLayout(side, 1, 1, 3, 1);
    grid->addWidget(new QLabel(Text(36709)), 2, 0);
    grid->addWidget(m_views, 3, 0);

    // OK and Cancel (Esc, the close box) only close: every action was made at once.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpNotAvailable(this); });
    connect(open, &QPushButton::clicked, this, [this] {
        // After a cancelled or failed open the lists are left alone, which keeps the user's
        // selection; a successful one refills them.
        if (m_model.Open(false)) Refresh();
    });
    connect(create, &QPushButton::clicked, this, [this] {
        if (m_model.Open(true)) Refresh();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_model.Remove();
        Refresh();
    });
    connect(m_saveAs, &QPushButton::clicked, this, [this] {
        m_model.SaveAs();
        Refresh();
    });
    connect(m_setRedline, &QPushButton::clicked, this, [this] {
        m_model.SetRedline();
        Refresh();  // the rows' colours change
    });
    connect(m_documents, &QListWidget::currentRowChanged, this, [this](int row) {
        // An emptied list reports row -1, which is no choice of the user. A row the model already
        // holds needs no refilling of the views.
        if (row < 0 || row == m_model.Selected()) return;
        m_model.Select(row);
        RefreshViews();
        ApplyButtons();
    });
    connect(m_documents, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Row numbers are the link to the model, so the list must keep the order in which Refresh
        // added the rows.
        m_model.SetShown(m_documents->row(item), item->checkState() == Qt::Checked);
    });
    connect(m_views, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The row counts in the model's sorted view rows, which RefreshViews adds in the same
        // order.
        m_model.Share(m_views->row(item), item->checkState() == Qt::Checked);
    });
    Refresh();
}

void COverlayManagerDlg::Refresh() {
    {
        // Without the blocker, clearing and filling could call Select and SetShown on the model
        // halfway through. It ends with this scope, once the current row is set.
        const QSignalBlocker blocker(m_documents);
        m_documents->clear();
        for (const COverlayManagerModel::DocumentRow& row : m_model.Documents())
            m_documents->AddItem(ui::FromAnsi(row.name), row.item, row.shown);
        // The model's selection is -1 when there are no documents, which leaves the list without a
        // current row.
        m_documents->setCurrentRow(m_model.Selected());
    }
    RefreshViews();
    ApplyButtons();
}

void COverlayManagerDlg::RefreshViews() {
    // Setting a check state raises itemChanged, which unblocked would share or withdraw the item
    // for each row filled in.
    const QSignalBlocker blocker(m_views);
    m_views->clear();
    for (const COverlayManagerModel::ViewRow& row : m_model.Views()) {
        // The list given as parent takes the new row in and owns it.
        auto* item = new QListWidgetItem(ui::FromAnsi(row.caption), m_views);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(row.shown ? Qt::Checked : Qt::Unchecked);
    }
}

void COverlayManagerDlg::ApplyButtons() {
    const COverlayManagerModel::Buttons buttons = m_model.GetButtons();
    m_views->setEnabled(buttons.views);
    m_remove->setEnabled(buttons.remove);
    m_saveAs->setEnabled(buttons.saveAs);
    m_setRedline->setEnabled(buttons.setRedline);
    // A change of an item's redline flag raises no signal in the list, so the rows are repainted
    // here.
    m_documents->viewport()->update();
}

// ---- The application's map views -----------------------------------------------------------------------

std::vector<COverlayView*> CApplicationOverlayViews::MapViews() {
    std::vector<COverlayView*> views;
    CKorvoView* owner = MapView(&m_owner);
    // An owner that is not a map view yields no views, and the manager then has nothing to share
    // with.
    if (owner == nullptr) return views;
    // Walks every template, its documents and their views. The owner itself is among the results;
    // the model leaves it out of its rows.
    for (ui::CDocTemplate* docTemplate : owner->GetApplicationTemplates())
        for (ui::CDocument* document : docTemplate->GetDocuments())
            for (ui::CView* view : document->GetViews())
                if (auto* mapView = dynamic_cast<CKorvoView*>(view)) views.push_back(mapView);
    return views;
}

std::string CApplicationOverlayViews::Caption(COverlayView* view) {
    CKorvoView* mapView = MapView(view);
    QWidget* frame = mapView != nullptr ? static_cast<QWidget*>(mapView->GetParentFrame()) : nullptr;
    return frame != nullptr ? ui::ToAnsi(frame->windowTitle()) : std::string();
}

// Compares the document objects, not their names; a view that is not a map view matches nothing.
bool CApplicationOverlayViews::SameDocument(COverlayView* a, COverlayView* b) {
    CKorvoView* first = MapView(a);
    CKorvoView* second = MapView(b);
    return first != nullptr && second != nullptr && first->GetDocument() == second->GetDocument();
}

// The item travels as a plain number in the message, without a share in its ownership. The model
// also sends a null item with add false, to have a view redrawn.
void CApplicationOverlayViews::Attach(COverlayView* view, COverlayItem* item, bool add) {
    if (CKorvoView* mapView = MapView(view))
        ui::SendMessage(mapView, WM_ATTACH_OVERLAY, reinterpret_cast<uintptr_t>(item), add ? 1 : 0);
}
