// UnitCodeTranslationReports -- names of the registers' transaction codes and report codes.
#pragma once

#include <cstdint>
#include <string>

#include "util/UnitModelType.h"

namespace jornavo {

// English name of a totaliser, counter, department, clerk or medium code on an X/Z report line,
// from the model's table; empty when the model has no table or the code no entry. Texts that
// contain "%" are names, not formats.
std::string TransactionCodeName(std::uint16_t code, TModelType model);

// English name of an X/Z report (0x0001 ... 0x00C1) for the model; empty when there is none.
std::string ReportName(std::uint16_t code, TModelType model);

}  // namespace jornavo
