// The tips file reader, the tip of the day and the show-me-again box.
#include "shell/CTipDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <sys/stat.h>

#include <ctime>

#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

#ifndef TOLVAN_DATADIR
// Reads tips from a text file, shows them one at a time and remembers between runs where reading
// stopped. Lines pass from a CTipSource through CTipReader, which drops those that are not tips
// and returns to the start at the end of the file, into the dialog's label. The constructor takes
// the file offset from the profile, or starts over if the file's time stamp has changed, and the
// destructor stores the offset reached. A separate message dialog has a check box that can keep it
// from appearing again.
#define TOLVAN_DATADIR "/usr/local/share/tolvan"
#endif

namespace {

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

class FileTipSource : public CTipSource {
  public:
    explicit FileTipSource(const QString& path) : m_file(path) {}
    bool Open() { return m_file.open(QIODevice::ReadOnly); }
    bool Seek(int64_t position) override { return m_file.seek(position); }
    int64_t Position() const override { return m_file.pos(); }
    // The newline stays on the returned line, and a lone CR is kept as text. A line longer than
    // maxChars comes back in pieces over several calls. Reading nothing, as at the end of the
    // file, gives nullopt.
    std::optional<std::string> ReadLine(size_t maxChars) override {
        std::string line;
        char c = 0;
        while (line.size() < maxChars && m_file.getChar(&c)) {
            if (c == '\r') {
                char next = 0;
                if (m_file.peek(&next, 1) == 1 && next == '\n') continue;  // CRLF reads as LF
            }
            line += c;
            if (c == '\n') break;
        }
        if (line.empty()) return std::nullopt;
        return line;
    }

  private:
    QFile m_file;
};

}  // namespace

std::unique_ptr<CTipSource> OpenTipFile(const std::string& path) {
    auto file = std::make_unique<FileTipSource>(QString::fromStdString(path));
    if (!file->Open()) return nullptr;
    return file;
}

// A file beside the program wins over the installed one. The suffix is added to the full program
// path, so /opt/app looks for /opt/app.tip.
std::string TipFilePath() {
    const QString beside = QCoreApplication::applicationFilePath() + ".tip";
    if (QFileInfo::exists(beside)) return beside.toStdString();
    return std::string(TOLVAN_DATADIR) + "/tolvan.tip";
}

std::string TipFileTimeStamp(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    // asctime's form names days and months in English whatever the locale, as ctime does.
    struct tm local {};
    localtime_r(&info.st_mtime, &local);
    char text[64] = {};
    if (!asctime_r(&local, text)) return {};
    std::string stamp(text);
    // asctime_r() ends its text with a newline, which is trimmed to keep the stored stamp on one
    // line.
    while (!stamp.empty() && std::isspace(static_cast<unsigned char>(stamp.back())))
        stamp.pop_back();
    return stamp;
}

// ---- CTipReader ----------------------------------------------------------------------------------------

bool CTipReader::IsTip(const std::string& line) {
    // Lines arrive with their newline, so a blank one is caught by the '\n' test and not by
    // empty().
    return !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '\n' && line[0] != ';';
}

// Goes on from the source's current position and leaves it just after the tip. When started in the
// middle, the first pass covers the rest of the file and the second, after the rewind, covers it
// from the top.
std::optional<std::string> CTipReader::NextTip() {
    bool rewound = false;
    for (;;) {
        while (std::optional<std::string> line = m_source.ReadLine(kMaxLine))
            if (IsTip(*line)) return line;
        // One return to the start: a second end of the file means there is no tip at all.
        if (rewound) return std::nullopt;
        if (!m_source.Seek(0)) {
            if (m_warn) m_warn();
            return std::nullopt;
        }
        rewound = true;
    }
}

// ---- CTipDlg -------------------------------------------------------------------------------------------

CTipDlg::CTipDlg(QWidget* parent, kernel::Profile& profile, const std::string& path,
                 std::function<void()> warn)
    : QDialog(parent), m_profile(profile), m_warn(std::move(warn)) {
    // Set before the file is opened, since both a failed seek below and the reader in NextTip()
    // use it.
    if (!m_warn) m_warn = [this] { QMessageBox::warning(this, Text(57344), Text(148)); };
    setObjectName("138");
    setWindowTitle(Text(34910));
    // The entry is stored inverted: 0, which is also the value when it is missing, means show at
    // startup.
    m_showAtStartup = profile.GetProfileInt(kSection, "StartUp", 0) == 0;
    int64_t position = profile.GetProfileInt(kSection, "FilePos", 0);

    auto* layout = new QGridLayout(this);
    m_picture = new QWidget;
    m_picture->setObjectName("1000");
    m_picture->setMinimumSize(360, 160);
    layout->addWidget(m_picture, 0, 0, 1, 3);
    // The label is in no layout; paintEvent() gives it its place inside m_picture.
    m_text = new QLabel(m_picture);
    m_text->setObjectName("1004");
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setAutoFillBackground(true);
    m_text->setPalette(QPalette(Qt::black, Qt::white));
    m_startup = new QCheckBox(Text(34911));
    m_startup->setObjectName("1001");
    m_startup->setChecked(m_showAtStartup);
    layout->addWidget(m_startup, 1, 0);
    m_next = new QPushButton(Text(34912));
    m_next->setObjectName("1002");
    layout->addWidget(m_next, 1, 1);
    auto* close = new QPushButton(Text(34913));
    close->setObjectName("1");
    close->setDefault(true);
    layout->addWidget(close, 1, 2);
    connect(m_next, &QPushButton::clicked, this, [this] { NextTip(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_file = OpenTipFile(path);
    if (!m_file) {
        m_tipText = kernel::LoadResString(147);
        m_next->setEnabled(false);
    } else {
        const std::string stamp = TipFileTimeStamp(path);
        // After a change to the file the old offset may point into the middle of a line, so
        // reading starts again at 0.
        if (stamp != profile.GetProfileString(kSection, "TimeStamp")) {
            position = 0;
            profile.WriteString(kSection, "TimeStamp", stamp);
        }
        if (!m_file->Seek(position))
            m_warn();
        else
            NextTip();
    }
    // NextTip() sets the label itself; this covers the message for a file that did not open.
    m_text->setText(ui::FromAnsi(m_tipText));
}

CTipDlg::~CTipDlg() {
    // The offset lies just after the last tip read, so the next run starts with the one that
    // follows. Without an open file the stored offset is left as it was.
    if (m_file) m_profile.WriteInt(kSection, "FilePos", static_cast<int32_t>(m_file->Position()));
}

void CTipDlg::NextTip() {
    if (!m_file) return;
    // A new reader for each tip loses nothing, because the position is held by m_file.
    CTipReader reader(*m_file, m_warn);
    // A file without a single tip leaves the text empty.
    m_tipText = reader.NextTip().value_or(std::string());
    if (m_text) m_text->setText(ui::FromAnsi(m_tipText));
}

void CTipDlg::accept() {
    // The close button ends here, while Esc goes to reject() and leaves the stored choice alone.
    m_showAtStartup = m_startup->isChecked();
    m_profile.WriteInt(kSection, "StartUp", m_showAtStartup ? 0 : 1);
    QDialog::accept();
}

void CTipDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    const QRect area = m_picture->geometry();
    // This is painted on the dialog, beneath m_picture, which has no background fill of its own
    // and lets it show through.
    painter.fillRect(area, Qt::white);
    const QPixmap bulb(QStringLiteral("bitmaps:133.bmp"));
    painter.drawPixmap(area.topLeft(), bulb);
    // A bitmap that fails to load has height 0, and the font height then still leaves room for the
    // heading.
    const int stripHeight = std::max(bulb.height(), painter.fontMetrics().height());
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(area.left() + bulb.width() + 8, area.top(), area.width(), stripHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, Text(146));
    // Coordinates are relative to m_picture, the label's parent. With a 360 by 160 area, a 40 by
    // 40 bitmap and a lower font, the label starts at (48, 46) and is 304 wide and 108 high.
    m_text->setGeometry(bulb.width() + 8, stripHeight + 6, area.width() - bulb.width() - 16,
                        area.height() - stripHeight - 12);
}

// ---- CShowMeAgainDlg -----------------------------------------------------------------------------------

CShowMeAgainDlg::CShowMeAgainDlg(QWidget* parent, kernel::Profile& profile, uint32_t captionId,
                                 uint32_t messageId)
    : QDialog(parent), m_profile(profile), m_messageId(messageId) {
    setObjectName("300");
    setWindowTitle(Text(captionId));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(Text(messageId));
    message->setObjectName("1226");
    message->setWordWrap(true);
    layout->addWidget(message);
    m_again = new QCheckBox(Text(34914));
    m_again->setObjectName("1225");
    m_again->setChecked(true);
    layout->addWidget(m_again);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

int CShowMeAgainDlg::exec() {
    // The message id is the key, so each message is silenced separately, and a missing entry reads
    // as 1, meaning show. A silenced message returns Accepted without opening, just as if OK had
    // been pressed.
    if (m_profile.GetProfileInt(kSection, std::to_string(m_messageId), 1) == 0) return QDialog::Accepted;
    return QDialog::exec();
}

void CShowMeAgainDlg::accept() {
    // Only OK takes the box's state: Esc and the close box store nothing.
    if (!m_again->isChecked()) m_profile.WriteInt(kSection, std::to_string(m_messageId), 0);
    QDialog::accept();
}
