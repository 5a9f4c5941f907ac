// UnitLineText -- the text and number extractions that line analysis is built on.
#pragma once

#include <string>
#include <string_view>

namespace jornavo {

class TLineBuffer;

// Positions are 1-based and only positions that exist in the text take part. Printable means a
// character code 32-127. Numbers are parsed with StrToAmountOrZero ("," or "." as decimal point,
// and the German grouped form "1.234,50").

// Scans from position 30 leftwards and stops right after the collected text is longer than two
// characters and begins with two blanks (the blanks are kept); positions 1-30 when it never does.
std::string RightColumnText(std::string_view s);
// True when `s` holds nothing but blanks (0x20); control bytes count as text.
bool IsBlank(std::string_view s);
// Positions 30-n to 30.
std::string TailText(std::string_view s, int n);
// Only "," "-" "." and the digits 0-9.
std::string NumericChars(std::string_view s);
// Up to the last digit among positions 1-30; `s` unchanged when they hold none.
std::string_view CutAfterLastDigit(std::string_view s);
// The text before (or after) the first `sep`; empty when `sep` does not occur.
std::string TextAroundSeparator(std::string_view s, std::string_view sep, bool before);

struct TColumnOptions {
  bool toQuantity = false;   // the value is always the quantity
  bool markers = false;      // V, R, RF, RT, BTTL in the column set Void, Refund, Return, ...
  bool singleSpace = false;  // one blank separates the columns instead of two
  bool withPrice = false;    // the column left of the value is PriceOrRate
};

// Takes the right-hand number column of `s` into `line`: Amount, or Quantity when the column
// holds " Q " (or always with toQuantity). Call as TakeRightColumnValue(line, s, {.markers =
// true}).
void TakeRightColumnValue(TLineBuffer& line, std::string_view s, TColumnOptions options = {});

}  // namespace jornavo
