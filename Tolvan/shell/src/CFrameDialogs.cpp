// The print choice and the About box.
#include "shell/CFrameDialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/FrameIds.h"
#include "ui/AnsiText.h"
#include "ui/CCmdTarget.h"

namespace {

// Builds two dialogs from string resources: a list of what to print and a box with build, memory
// and disk figures. The print list offers the data views whose bars are not hidden, plus the
// graphics. Only the graphics choice returns Accepted to the caller; a data choice posts the
// constructor's command to that view and returns Rejected. The figures come from two system
// queries and are turned into KB texts before they fill the rows.
QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

}  // namespace

CPrintWhatDlg::CPrintWhatDlg(CMainFrame& frame, uint32_t command)
    : QDialog(&frame), m_frame(frame), m_command(command) {
    setObjectName("305");
    setWindowTitle(Text(34925));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget;
    m_list->setObjectName("1228");
    // Sorted by text, so the rows don't follow the order of the add() calls; the kind travels in
    // the item's user data.
    m_list->setSortingEnabled(true);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept() is virtual, so this reaches CPrintWhatDlg::accept().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    auto add = [this](uint32_t textId, Kind kind) {
        auto* item = new QListWidgetItem(Text(textId), m_list);
        item->setData(Qt::UserRole, kind);
    };
    auto visible = [&frame](uint32_t id) {
        const QDockWidget* dock = frame.GetDockBar(id);
        return dock && !dock->isHidden();
    };
    if (visible(kBrowseBarId)) add(34928, BrowseData);
    if (visible(kReportBarId)) add(34927, ReportData);
    add(34926, ViewGraphics);
}

int CPrintWhatDlg::exec() {
    // The graphics entry is added without a condition, so a single entry is that one and needs no
    // question.
    if (m_list->count() == 1) return QDialog::Accepted;
    return QDialog::exec();
}

void CPrintWhatDlg::accept() {
    const QListWidgetItem* item = m_list->currentItem();
    // An item can be current without being selected; OK then counts as Cancel.
    if (!item || !item->isSelected()) {
        reject();
        return;
    }
    const int kind = item->data(Qt::UserRole).toInt();
    if (kind == ViewGraphics) {
        QDialog::accept();
        return;
    }
    QObject* view = nullptr;
    if (kind == ReportData && m_frame.GetReportBar()) view = m_frame.GetReportBar()->GetReportView();
    if (kind == BrowseData && m_frame.GetBrowseBar()) view = m_frame.GetBrowseBar()->GetBrowseView();
    if (view) ui::PostCommand(view, m_command);
    // Also reached when the bar or its view is gone: Accepted would tell the caller that the
    // graphics were chosen.
    reject();
}

std::optional<uint64_t> FreeDiskSpace() {
    struct statvfs info {};
    if (statvfs(".", &info) != 0) return std::nullopt;
    // Widened before the product: 2,000,000 free blocks of 4,096 bytes are 8,192,000,000, past 32
    // bits. f_bavail leaves out the blocks reserved for privileged users.
    return uint64_t{info.f_bavail} * uint64_t{info.f_frsize};
}

uint64_t PhysicalMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // totalram counts units of mem_unit bytes, not bytes.
    return uint64_t{info.totalram} * uint64_t{info.mem_unit};
}

std::string CAboutDlg::MemoryText(uint64_t bytes) {
    return kernel::FormatC(kernel::LoadResString(33584).c_str(), static_cast<unsigned long>(bytes / 1024));
}

std::string CAboutDlg::DiskText(std::optional<uint64_t> bytes) {
    // Unknown space has its own text; a full disk, 0 bytes, still goes through the KB format.
    if (!bytes) return kernel::LoadResString(33586);
    return kernel::FormatC(kernel::LoadResString(33585).c_str(), static_cast<unsigned long>(*bytes / 1024));
}

CAboutDlg::CAboutDlg(QWidget* parent, std::function<std::optional<uint64_t>()> freeSpace) : QDialog(parent) {
    setObjectName("100");
    setWindowTitle(Text(34920));
    auto* layout = new QGridLayout(this);
    auto* picture = new QLabel;
    picture->setObjectName("251");
    picture->setPixmap(QPixmap(QStringLiteral("bitmaps:251.bmp")));
    // Spans the title row and the four value rows, so a further value needs a larger span.
    layout->addWidget(picture, 0, 0, 5, 1, Qt::AlignTop);
    auto* title = new QLabel(Text(57344));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    layout->addWidget(title, 0, 1, 1, 2);
    const struct {
        uint32_t label;
        const char* id;
        std::string value;
    } rows[] = {
        {34921, "1139", kernel::FormatC("%ld", static_cast<long>(kBuild))},
        {34922, "1145", __DATE__},
        {34923, "1131", MemoryText(PhysicalMemory())},
        {34924, "1132", DiskText(freeSpace ? freeSpace() : std::nullopt)},
    };
    // Row 0 is the title; the values take 1 to 4 and leave row at 5 for the buttons.
    int row = 1;
    for (const auto& line : rows) {
        layout->addWidget(new QLabel(Text(line.label)), row, 1);
        auto* value = new QLabel(ui::FromAnsi(line.value));
        value->setObjectName(line.id);
        layout->addWidget(value, row++, 2);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, row, 0, 1, 3);
}
