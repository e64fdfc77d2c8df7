// The query input prompt: the sentence, the value edit and the live list of matching values.
#include "query/CQueryInputDlg.h"

#include <QAbstractListModel>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "kernel/StringTable.h"
#include "query/QueryStrings.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

// The rows of the live list, read from the model as the list shows them: the last value found first.
class CQueryInputList final : public QAbstractListModel {
  public:
    CQueryInputList(const CQueryInputModel& model, QObject* parent)
        : QAbstractListModel(parent), m_model(model) {}

    // The model searched again: every row may have changed.
    void Reset() {
        // The model has already changed by now, so nothing stands between the two calls. The pair
        // makes the view fetch all its rows again and drops the current row, so the next click
        // counts as a change.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // The list is flat: only the invisible root has children.
        return parent.isValid() ? 0 : static_cast<int>(m_model.GetCount());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return ui::FromAnsi(m_model.GetRowText(static_cast<std::uint32_t>(index.row())).GetString());
    }

  private:
    // No rows are copied; count and texts are fetched on demand, so Reset has to follow each
    // search.
    const CQueryInputModel& m_model;
};

CQueryInputDlg::CQueryInputDlg(const CQueryPromptRequest& request, QWidget* parent)
    : QDialog(parent),
      m_model(request.document, request.format, request.recordType, request.field, request.op),
      m_value(new QLineEdit),
      m_list(new QListView),
      m_rows(new CQueryInputList(m_model, this)),
      m_count(new QLabel),
      m_prompt(new QPlainTextEdit) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(ui::FromAnsi(kernel::LoadResString(QueryStrings::kPromptCaption)));
    m_value->setObjectName(QString::number(kValueId));
    m_list->setObjectName(QString::number(kListId));
    m_count->setObjectName(QString::number(kCountId));
    m_prompt->setObjectName(QString::number(kPromptId));

    m_prompt->setReadOnly(true);
    m_prompt->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_prompt->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    // With the window's own colour behind it and no frame, the read-only edit looks like a plain
    // label.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_prompt->setPalette(palette);
    m_prompt->setPlainText(ui::FromAnsi(m_model.GetPromptText().GetString()));
    m_list->setModel(m_rows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row instead of all of them, which matters when a field has many
    // values.
    m_list->setUniformItemSizes(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_value);
    layout->addWidget(m_list);
    layout->addWidget(m_count);
    layout->addWidget(MakeDialogButtons(this));
    resize(466, 400);

    connect(m_value, &QLineEdit::textChanged, this, [this] { UpdateMatches(); });
    // The selection model exists only once setModel has run, so this connection has to come after
    // it.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) OnPick(current.row());
            });
    // The first search, made with the edit still empty, so the dialog opens with its list filled.
    UpdateMatches();
}

CQueryInputDlg::~CQueryInputDlg() = default;

CZEB_String CQueryInputDlg::GetValueText() const {
    return CZEB_String(ui::ToAnsi(m_value->text()).c_str());
}

// Runs on each change of the edit. A field that cannot be searched shows only the count text, and
// the user can still type a value.
void CQueryInputDlg::UpdateMatches() {
    if (!m_model.CanSearch()) {
        m_count->setText(ui::FromAnsi(m_model.GetCountText().GetString()));
        return;
    }
    const CWaitCursor wait;
    CZEB_String text = GetValueText();
    // The model may change the text it is given, so the altered text is what goes on to
    // ShowMatches.
    m_model.UpdateMatches(text);
    ShowMatches(text);
}

// A pick does not just fill the edit: the model searches again for the picked value, and the list
// shows what matches it.
void CQueryInputDlg::OnPick(int row) {
    if (!m_model.CanSearch() || row < 0) return;
    const CWaitCursor wait;
    CZEB_String text;
    m_model.Pick(static_cast<std::uint32_t>(row), text);
    ShowMatches(text);
}

// The edit is written only when its text differs, because setting it would move the cursor to the
// end while the user types.
void CQueryInputDlg::ShowMatches(const CZEB_String& text) {
    // The edit shows what was searched for: a pick, or the empty text of "{No Data}".
    if (text != GetValueText()) {
        // Without the blocker setText would emit textChanged and run the same search a second
        // time.
        const QSignalBlocker blocker(m_value);
        m_value->setText(ui::FromAnsi(text.GetString()));
    }
    m_rows->Reset();
    m_count->setText(ui::FromAnsi(m_model.GetCountText().GetString()));
}
