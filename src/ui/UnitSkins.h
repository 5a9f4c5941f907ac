// UnitSkins -- the five appearances of the program, each a style sheet for every window.
#pragma once

#include <QString>

namespace jornavo {

constexpr int SkinCount = 5;

// The skin's file name as it is known in the settings history ("Win10Modern.skn", ...).
const char* SkinFileName(int index);
// The style sheet of appearance `index` (0 to SkinCount - 1).
QString SkinStyleSheet(int index);

}  // namespace jornavo
