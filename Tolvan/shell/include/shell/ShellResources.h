// The shell's own images (the mode cursors and the bitmaps of the splash, the tip and the About box),
// compiled into the program and reached through the search paths "cursors:" and "bitmaps:".
#pragma once

#include <QCursor>

#include <cstdint>
#include <optional>

// Registers the images and the two search paths; idempotent. Call before the first window is made.
void InitShellResources();

// Cursor resource `id` ("cursors:<id>.xpm") with the hot spot its image file names; nothing when the
// image is missing or unreadable.
std::optional<QCursor> LoadCursorResource(uint16_t id);
