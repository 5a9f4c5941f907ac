// UnitCodeTranslationSDCardMode -- names of the SD-card operations and the ZB-F241 "#" number map.
#pragma once

#include <cstdint>
#include <string>

#include "util/UnitModelType.h"

namespace jornavo {

// English name of an SD-card operation for the model; empty when there is none (always for
// mtKMC520_530). For mtZBF241 the key may be a line code or the number printed after "#".
// A "#" number above 0xFFFF must not be narrowed into the key: it names nothing.
std::string SDCardModeName(std::uint16_t key, TModelType model);

// The line code of a ZB-F241 "#" operation number (0x0998 -> 0x0602); 0 for any other number.
std::uint16_t SDCardCodeMap(int number);

}  // namespace jornavo
