// The command ids that the document/view layer handles itself.
#pragma once

#include <cstdint>

namespace ui {

inline constexpr uint32_t ID_FILE_NEW = 57600;        // a document without a file
inline constexpr uint32_t ID_FILE_MRU_FILE1 = 57616;  // the recent files, 57616 to 57619
inline constexpr uint32_t ID_FILE_MRU_FILE4 = 57619;

}  // namespace ui
