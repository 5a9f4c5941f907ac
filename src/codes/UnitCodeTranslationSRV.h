// UnitCodeTranslationSRV -- names of the jobs a register prints in its service modes.
#pragma once

#include <cstdint>
#include <string>

#include "util/UnitModelType.h"

namespace jornavo {

// English name of a service-mode job code for the model; empty when there is none.
std::string SRVCodeName(std::uint16_t code, TModelType model);

}  // namespace jornavo
