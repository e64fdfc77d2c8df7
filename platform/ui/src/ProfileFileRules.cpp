// The profile file's read-only rule (see ProfileFileRules.h).
#include "ProfileFileRules.h"

#include <sys/stat.h>

#include <QFile>

namespace ui {

bool HasNoWriteBits(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0222) == 0;
}

}  // namespace ui
