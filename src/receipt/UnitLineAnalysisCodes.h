// UnitLineAnalysisCodes -- what a registration line's item code asks the analysis to do.
#pragma once

#include <cstdint>

namespace jornavo {

enum class TRegAction : uint8_t {
  Unhandled,        // not known: logged when asked for
  Known,            // known, nothing to extract
  Plain,            // the right-hand value
  AfterTotalLine,   // 0x0000: the value, only after a 0x5101-0x510A line
  ValueWithPrice,   // value and the unit price left of it
  Dept,             // "DEPT" item line
  Plu,              // "PLU/EAN" item line
  ItemLine,         // item line keeping its printed name
  MarkersAndPrice,  // value with V/R/RT/BTTL markers and the unit price
  QuantityBeforeQ,  // quantity lines
  Finalization,     // payment and total lines: the receipt is finalised
  ToQuantity,       // the value is a quantity
  Ex1Print,         // "EX1 (PRINT)"
  Training,         // training-mode line
  Continuation,     // 0xFFFF: completes the line before it
};

TRegAction RegistrationAction(uint16_t code);

}  // namespace jornavo
