// UnitCodeTranslationPGM -- names of the registers' data files and of programming-mode lines.
#pragma once

#include <cstdint>
#include <string>

#include "util/UnitModelType.h"

namespace jornavo {

// Name of a data file or buffer by its file number (1 ... 456), as the service job "FILE" prints
// it on TR-4200 and TR-4215 registers; empty for any other number.
std::string PGMCodeName(int number);

// Name of a programming-mode line. mtTR610 uses its code table alone. mtZBF241 also looks at
// `flag` (the receipt's Mode is 1 or 12) and `number` (the "#" hex number at the start of the
// printed text, 0 when there is none). Every other model gives the empty text.
std::string ProgramLineName(std::uint16_t code, TModelType model, bool flag, int number);

}  // namespace jornavo
