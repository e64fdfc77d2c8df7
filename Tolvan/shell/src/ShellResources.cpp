// Registration of the shell's compiled-in images and the cursor loader.
#include "shell/ShellResources.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>

// Makes the compiled-in images reachable under the cursors: and bitmaps: prefixes and builds
// numbered cursors from them. InitShellResources has to run before such a path can resolve.
static void InitShellQrc() {
    Q_INIT_RESOURCE(shell);
}

void InitShellResources() {
    // The initialiser of a local static runs once, so repeated calls do not add the search paths
    // again.
    static const bool done = [] {
        InitShellQrc();
        QDir::addSearchPath("cursors", ":/cursors");
        QDir::addSearchPath("bitmaps", ":/bitmaps");
        return true;
    }();
    (void)done;
}

std::optional<QCursor> LoadCursorResource(uint16_t id) {
    const QString path = QStringLiteral("cursors:%1.xpm").arg(id);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The values line stands near the top of an XPM, so the first 4096 bytes are searched for it;
    // QPixmap reads the image separately from the same path.
    const QByteArray text = file.read(4096);
    const QPixmap image(path);
    if (image.isNull()) return std::nullopt;
    // The values line: width height colours characters-per-pixel [hot-x hot-y].
    static const QRegularExpression values(
        R"re("\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)(?:\s+(\d+)\s+(\d+))?\s*")re");
    const QRegularExpressionMatch match = values.match(QString::fromLatin1(text));
    // With -1 for both, QCursor puts the hot spot at the image's centre. A line "32 32 2 1 15 15"
    // sets it to 15, 15, while "32 32 2 1" keeps the centre.
    int hotX = -1, hotY = -1;
    if (match.hasMatch() && match.capturedLength(5) > 0) {
        hotX = match.captured(5).toInt();
        hotY = match.captured(6).toInt();
    }
    return QCursor(image, hotX, hotY);
}
