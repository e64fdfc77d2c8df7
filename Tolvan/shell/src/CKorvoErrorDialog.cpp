// The error dialog: the tree of the error stack and the dialog that shows it.
#include "shell/CKorvoErrorDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <string>

#include "kernel/StringTable.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Turns a snapshot of the error stack into a tree and shows it. BuildErrorTree() walks the records
// from last to first: the last one gives the root, headline, caption and icon, and each earlier
// one hangs below the record handled before it until a None record leads back to the root. Every
// item also gets a branch with the raw fields of its record. The dialog then copies the finished
// tree into widgets, so the tree itself can be built without a dialog.
constexpr uint32_t kUnhandledText = 33784;
constexpr uint32_t kExtendedDataText = 33785, kWarningCaption = 33786, kErrorCaption = 33787;
constexpr uint32_t kErrorIdLine = 33788, kModuleLine = 33789, kLineLine = 33790, kReturnCodeLine = 33791,
                   kSeverityLine = 33792, kDataLine = 33793;

// The string of each error id from 1 to 41.
constexpr uint32_t kMessageText[42] = {
    0,     33774, 33775, 33776, 33777, 33778, 33779, 33780, 33781, 33782, 33783, 33749, 33750, 33751,
    33752, 33753, 33754, 33784, 33784, 33784, 33784, 33784, 33756, 33755, 33757, 33758, 33759, 33760,
    33761, 33762, 33763, 33764, 33765, 33766, 33767, 33768, 33769, 33770, 33771, 33772, 33773, 33800,
};

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// `format` with its first `placeholder` replaced by `argument`, taken literally.
QString Fill(QString format, QLatin1String placeholder, const QString& argument) {
    // A text without the placeholder comes back unchanged. The result isn't scanned again, so a %s
    // inside the argument stays as text.
    const qsizetype at = format.indexOf(placeholder);
    if (at >= 0) format.replace(at, placeholder.size(), argument);
    return format;
}

// A return code of 4294967295 reads as -1.
QString Number(uint32_t value) {
    return QString::number(static_cast<int32_t>(value));  // shown as the signed 32-bit value it is
}

// The returned pointer stays valid when the list grows, since the list holds pointers and the
// items themselves don't move.
CErrorTreeItem* Append(std::vector<std::unique_ptr<CErrorTreeItem>>& list, const QString& text) {
    list.push_back(std::make_unique<CErrorTreeItem>());
    list.back()->text = text;
    return list.back().get();
}

void AppendExtendedData(CErrorTreeItem& item, const CZEB_ErrorRecord& record) {
    CErrorTreeItem* data = Append(item.children, Text(kExtendedDataText));
    Append(data->children, Fill(Text(kErrorIdLine), QLatin1String("%ld"), Number(ToNumber(record.GetId()))));
    Append(data->children, Fill(Text(kModuleLine), QLatin1String("%s"), ui::FromAnsi(record.GetModule())));
    Append(data->children, Fill(Text(kLineLine), QLatin1String("%ld"), Number(record.GetLine())));
    Append(data->children, Fill(Text(kReturnCodeLine), QLatin1String("%ld"), Number(record.GetReturnCode())));
    Append(data->children, Fill(Text(kSeverityLine), QLatin1String("%ld"), Number(record.GetSeverity())));
    Append(data->children, Fill(Text(kDataLine), QLatin1String("%s"), ui::FromAnsi(record.GetData())));
}

// Copies a subtree depth first; each node is handed to its parent item, which then owns it.
void AddItems(QTreeWidgetItem* parent, const CErrorTreeItem& item) {
    auto* node = new QTreeWidgetItem(parent, QStringList{item.text});
    for (const auto& child : item.children)
        AddItems(node, *child);
}

}  // namespace

QString ErrorMessage(const CZEB_ErrorRecord& record) {
    const uint32_t id = ToNumber(record.GetId());
    if (id == 0) return {};
    // Ids from 42 up fall back to the text that 17 to 21 have in the table.
    const uint32_t text = id < std::size(kMessageText) ? kMessageText[id] : kUnhandledText;
    return Fill(Text(text), QLatin1String("%s"), ui::FromAnsi(record.GetData()));
}

CErrorDialogContent BuildErrorTree(const std::vector<CZEB_ErrorRecord>& snapshot) {
    CErrorDialogContent content;
    CErrorTreeItem* top = nullptr;     // null: the root level
    CErrorTreeItem* parent = nullptr;  // where the next record goes
    // The index is tested and then lowered, so the walk ends after 0 and an empty snapshot never
    // enters it. With the records A, B, None, C, D, D becomes the root, C goes under D, None leads
    // back to D, B goes under D and A under B.
    for (size_t i = snapshot.size(); i-- > 0;) {
        const CZEB_ErrorRecord& record = snapshot[i];
        if (record.GetId() == CZEB_ErrorId::None) {
            // If the last record is a None, there is no root yet: the next record joins the root
            // level, and headline, caption and icon keep their defaults.
            parent = top;
            continue;
        }
        const QString message = ErrorMessage(record);
        CErrorTreeItem* item;
        if (i + 1 == snapshot.size()) {
            content.roots.insert(content.roots.begin(), std::make_unique<CErrorTreeItem>());
            item = content.roots.front().get();
            item->text = message;
            top = item;
            content.headline = message;
            content.caption = Text(record.IsWarning() ? kWarningCaption : kErrorCaption);
            content.icon =
                record.IsWarning() ? CErrorDialogContent::Icon::Warning : CErrorDialogContent::Icon::Error;
        } else {
            item = Append(parent != nullptr ? parent->children : content.roots, message);
        }
        parent = item;
        // Added before any nested error, so the raw fields come first among an item's children.
        AppendExtendedData(*item, record);
    }
    return content;
}

// The snapshot is taken once, here, so errors pushed later don't show in this dialog.
CKorvoErrorDialog::CKorvoErrorDialog(QWidget* parent) : CKorvoErrorDialog(theErrorStack.Snapshot(), parent) {}

CKorvoErrorDialog::CKorvoErrorDialog(const std::vector<CZEB_ErrorRecord>& snapshot, QWidget* parent)
    : QDialog(parent), m_icon(new QLabel(this)), m_headline(new QLabel(this)), m_tree(new QTreeWidget(this)) {
    setObjectName(QString::number(kTemplateId));
    // Stays as the title when the content brings no caption.
    setWindowTitle(QStringLiteral("Korvo Error"));
    resize(375, 285);  // 250 by 175 dialog units
    m_icon->setObjectName(QString::number(kIconId));
    m_headline->setObjectName(QString::number(kHeadlineId));
    m_headline->setWordWrap(true);
    m_tree->setObjectName(QString::number(kTreeId));
    m_tree->setHeaderHidden(true);
    m_tree->setDragEnabled(false);
    QDialogButtonBox* buttons = MakeDialogButtons(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_icon, 0, 0, Qt::AlignTop);
    layout->addWidget(m_headline, 0, 1);
    layout->addWidget(m_tree, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // Inside the class this name means the member, which hides the free Fill() above.
    Fill(BuildErrorTree(snapshot));
}

void CKorvoErrorDialog::Fill(const CErrorDialogContent& content) {
    for (const auto& root : content.roots) {
        auto* node = new QTreeWidgetItem(m_tree, QStringList{root->text});
        for (const auto& child : root->children)
            AddItems(node, *child);
    }
    // Only the first root is opened; the branches below it stay folded.
    if (m_tree->topLevelItemCount() > 0) m_tree->topLevelItem(0)->setExpanded(true);
    m_headline->setText(content.headline);
    if (!content.caption.isEmpty()) setWindowTitle(content.caption);
    if (content.icon != CErrorDialogContent::Icon::None) {
        const QStyle::StandardPixmap icon = content.icon == CErrorDialogContent::Icon::Warning
                                                ? QStyle::SP_MessageBoxWarning
                                                : QStyle::SP_MessageBoxCritical;
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_icon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
    }
}
