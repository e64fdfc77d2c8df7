// A rule of the profile's INI file that QSettings does not keep by itself: a file without write
// permission bits is read-only for every user, root included, as every other save of the system treats
// it.
#pragma once

#include <QString>

namespace ui {

// True when path exists and carries no write permission bit at all.
bool HasNoWriteBits(const QString& path);

}  // namespace ui
