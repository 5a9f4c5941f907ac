// UnitLineOps -- the small text and field operations that the analysis of each line kind uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/UnitModelType.h"

namespace jornavo {

class TLineBuffer;

// Positions are 1-based; only positions that exist in the text take part. Printable means a
// character code 32-127. Numbers are parsed with StrToAmountOrZero ("," or "." as decimal point,
// and the German grouped form "1.234,50").

// --- sales lines ---

// "2 x 1,50         3,00 A": Quantity and PriceOrRate around the "x", the right-hand Amount,
// the tax letter (department and PLU codes only) and the V-/R-/RF-/RT-/BTTL- flags.
void ParseItemLine(TLineBuffer& line);
// The digits in front of the right-most "Q" become Quantity, the text up to them ItemName.
void TakeQuantityBeforeQ(TLineBuffer& line);
// Right-hand Amount, and the leading words up to the first digit appended to CodeName.
void TakeLeadingTextAndAmount(TLineBuffer& line);
// Amount from the text after the last blank of the whole record (the code bytes included).
void LastWordAmount(TLineBuffer& line);
void SwapAmountAndPrice(TLineBuffer& line);

// --- service, programming, report and SD-card lines ---

// A line "*code  quantity": Quantity and Code from the text; for TR-4200/4215 also the PGM
// code name of Code in CodeName.
void ParseStarCodeLine(TLineBuffer& line, TModelType model);
// The printable text begins with three digits and "#" ("123#...").
bool IsCodeHashLine(const TLineBuffer& line);
// The text after the first "#" of positions 1-30, blanks removed.
std::string TextAfterHash(std::string_view record);
// "#1A..." -> 0x1A; 0 when the text does not begin with "#" or no hex number follows.
int ParseHashHexNumber(std::string_view text);
// The department number printed as emphasised digits after " (", "." or "#(".
void TakeDeptNo(TLineBuffer& line);
// Tax mark after three blanks and "T": the first of the next four bytes that holds its own
// digit ("1" first, "2" second, ...) gives A-D.
void TakeTaxMark4(TLineBuffer& line);
// As TakeTaxMark4 after two blanks and "T"; the mark then moves to `previous` (when there is one).
void TakeTaxMark4ToLastItem(TLineBuffer& line, TLineBuffer* previous);
// For records beginning 0xFF and a blank: six candidates A-F, moved to `previous`.
void TakeTaxMark6ToLastItem(TLineBuffer& line, TLineBuffer* previous);
// The number (digits , - .) right after the first `marker`; 0 when there is none.
double NumberAfterMarker(std::string_view text, std::string_view marker);
// ItemName and CodeName from the text on either side of the first four blanks.
void SplitAtFourBlanks(TLineBuffer& line);
// Quantity from the digits right before " Q ".
void TakeSpacedQQuantity(TLineBuffer& line);
// Positions 15-30 hold a "%".
bool RightHalfHasPercent(std::string_view record);
// The last printable character of positions 15-30 is "Q" or "q".
bool RightHalfEndsWithQ(std::string_view record);
// TR report lines that print a count only: their right-hand value is not taken.
bool IsCountOnlyReportLine(int32_t itemcode, TModelType model);

}  // namespace jornavo
