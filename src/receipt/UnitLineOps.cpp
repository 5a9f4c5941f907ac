// UnitLineOps -- the small text and field operations that the analysis of each line kind uses.
#include "receipt/UnitLineOps.h"

#include <algorithm>
#include <climits>

#include "codes/UnitCodeTranslationPGM.h"
#include "receipt/UnitLineBuffer.h"
#include "receipt/UnitLineText.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

constexpr size_t kTextEnd = 30;  // bytes 31-32 hold the code, not text

bool IsPrintableByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 32 && b <= 127;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Positions `from` to `to` (1-based, inclusive), clipped to the text.
std::string_view Positions(std::string_view s, size_t from, size_t to) {
  // The result is a view into `s` and must not outlive it; a range wholly past the end gives an
  // empty view.
  if (from < 1) from = 1;
  if (to > s.size()) to = s.size();
  if (from > to) return {};
  return s.substr(from - 1, to - from + 1);
}

double ParseDecimal(std::string_view s) {
  return StrToAmountOrZero(std::string(s));
}

// Leading blanks, an optional sign and digits, nothing after: the StrToIntOrZero grammar, but
// telling "not a number" apart from 0.
bool TryParseInt(std::string_view s, int& value) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ')
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // A lone sign or only blanks is not a number, and `value` stays as it was. " 7" is accepted, "7
  // " is not.
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    // Testing after each digit keeps v far inside long long, however long the text is.
    if (v > INT_MAX) return false;
  }
  value = static_cast<int>(negative ? -v : v);
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The character whose two hex digits start at 0-based hex index `h`; a pattern found in the hex
// form may begin in the middle of a byte, and so may the characters counted from it.
bool CharAtHex(const std::string& hex, size_t h, char& out) {
  // A pattern at the very end of the record leaves no two digits to read.
  if (h + 2 > hex.size()) return false;
  const int hi = HexDigitValue(hex[h]);
  const int lo = HexDigitValue(hex[h + 1]);
  if (hi < 0 || lo < 0) return false;
  out = static_cast<char>(hi * 16 + lo);
  return true;
}

// The tax-mark test shared by the three variants: after `pattern`, the k-th of `count` bytes
// holding the digit k gives the k-th letter from "A". Returns whether the pattern occurred.
bool TestTaxMark(TLineBuffer& line, const char* pattern, int count) {
  const std::string& hex = line.HexLine();
  const size_t h = hex.find(pattern);
  if (h == std::string::npos) return false;
  const size_t after = h + std::char_traits<char>::length(pattern);
  for (int k = 0; k < count; ++k) {
    char c = 0;
    // If the bytes after the pattern are blank, blank, "3", the test fails for k = 0 and 1 and
    // holds for k = 2, because '1' + 2 is '3'; TaxChar becomes "C".
    if (CharAtHex(hex, after + 2 * static_cast<size_t>(k), c) && c == '1' + k) {
      line.TaxChar.assign(1, static_cast<char>('A' + k));
      break;
    }
  }
  // True also when no byte matched; TaxChar then keeps its earlier value.
  return true;
}

void MoveTaxMarkTo(TLineBuffer& line, TLineBuffer* previous) {
  // Without a previous line the mark stays on this one.
  if (previous == nullptr) return;
  previous->TaxChar = line.TaxChar;
  line.TaxChar.clear();
}

}  // namespace

// --- sales lines ---

void ParseItemLine(TLineBuffer& line) {
  const std::string_view s = line.LineData();

  const size_t x = s.find('x');
  if (x != std::string_view::npos) {
    line.Quantity = ParseDecimal(s.substr(0, x));
    const std::string_view rest = s.substr(x + 1);
    const size_t q = rest.find("  ");
    // Without two blanks after the price, PriceOrRate keeps its value. In "2 x 1,50         3,00
    // A" the part taken is " 1,50".
    if (q != std::string_view::npos) line.PriceOrRate = ParseDecimal(rest.substr(0, q));
  }

  // The amount column is collected from the right into a fixed buffer: no allocation per byte.
  char column[kTextEnd];
  // Index of the first used byte; the column fills from the end. The loop visits at most kTextEnd
  // positions, so `begin` cannot go below 0.
  size_t begin = kTextEnd;
  bool hasText = false;
  bool taxTaken = false;
  bool found = false;
  for (size_t pos = std::min(kTextEnd, s.size()); pos >= 1; --pos) {
    const char c = s[pos - 1];
    if (!IsPrintableByte(c)) continue;
    // Only the right-most letter A-F is taken as the tax mark, and it is kept out of the column.
    // Later ones on the way left are collected as ordinary text.
    if (!taxTaken && line.Itemcode <= 0x0264 && c >= 'A' && c <= 'F') {
      line.TaxChar.assign(1, c);
      taxTaken = true;
      continue;
    }
    column[--begin] = c;
    if (c != ' ') hasText = true;
    // Blanks at the right edge do not end the scan, since a character other than a blank must have
    // been seen first. For "2 x 1,50         3,00 A" the A goes to TaxChar and the scan stops with
    // the column "  3,00 ".
    if (hasText && kTextEnd - begin >= 2 && column[begin] == ' ' && column[begin + 1] == ' ') {
      found = true;
      break;
    }
  }
  // Without a column set off by two blanks, Amount and the flags keep their values.
  if (!found) return;

  const std::string_view v(column + begin, kTextEnd - begin);
  line.Amount = StrToAmountOrZero(NumericChars(v));
  const auto has = [&v](std::string_view marker) { return v.find(marker) != v.npos; };
  // The flags are assigned, not just set, so a missing marker clears them. The leading blank and
  // the "-" are part of each marker, so " RT-" does not match " R-".
  line.Void = has(" V-");
  line.Refund = has(" R-") || has(" RF-");
  line.Return = has(" RT-");
  line.BottleReturn = has(" BTTL-");
}

void TakeQuantityBeforeQ(TLineBuffer& line) {
  const std::string& s = line.LineData();
  size_t pos = std::min(kTextEnd, s.size());
  // Position 0 means that no "Q" stands in the text.
  while (pos >= 1 && s[pos - 1] != 'Q')
    --pos;
  if (pos < 1) return;

  std::string digits;
  size_t blankAt = 0;  // 1-based position of the blank that ended the scan, 0 for none
  // Walks left from the "Q" to the nearest blank. For "COLA 12Q" it collects "12" and stops at
  // position 5, so Quantity is 12 and ItemName is "COLA " with its blank.
  for (size_t p = pos - 1; p >= 1; --p) {
    const char c = s[p - 1];
    if (c == ' ') {
      blankAt = p;
      break;
    }
    if (c != 'Q') digits.insert(digits.begin(), c);
  }
  // Nothing directly before the "Q": Quantity and ItemName stay unchanged.
  if (IsBlank(digits)) return;
  line.Quantity = StrToIntOrZero(digits);
  line.ItemName = blankAt != 0 ? s.substr(0, blankAt) : s;
}

void TakeLeadingTextAndAmount(TLineBuffer& line) {
  TakeRightColumnValue(line, line.LineData());
  const std::string& s = line.LineData();
  const size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) return;
  const size_t digit = s.find_first_of("0123456789", start);
  // Appends, so text already in CodeName stays in front. A line that starts with a digit adds
  // nothing; one without digits adds everything from its first character that is not a blank.
  line.CodeName.append(s, start, digit == std::string::npos ? std::string::npos : digit - start);
}

void LastWordAmount(TLineBuffer& line) {
  const std::string_view s = line.LineData();
  const size_t blank = s.rfind(' ');
  const std::string_view word = blank == std::string_view::npos ? s : s.substr(blank + 1);
  // The record ends with a blank, so there is no last word and Amount is kept.
  if (word.empty()) return;
  line.Amount = StrToAmountOrZero(NumericChars(word));
}

void SwapAmountAndPrice(TLineBuffer& line) {
  std::swap(line.Amount, line.PriceOrRate);
}

// --- service, programming, report and SD-card lines ---

void ParseStarCodeLine(TLineBuffer& line, TModelType model) {
  const std::string_view s = line.LineData();
  if (s.empty() || s[0] != '*') return;

  // Leaves out the last byte of the record. "*123     7A" has 11 bytes; positions 6 to 10 give
  // Quantity 7, and positions 1 to 6 without the star give Code 123.
  const std::string_view counted =
      s.size() > 6 ? Positions(s, 6, s.size() - 1) : std::string_view();
  line.Quantity = StrToIntOrZero(NumericChars(counted));  // NumericChars drops the blanks

  std::string code;
  for (char c : Positions(s, 1, 6)) {
    if (c != '*') code += c;
  }
  line.Code = StrToIntOrZero(Trim(code));
  if (model == mtTR4200 || model == mtTR4215) {
    line.CodeName = PGMCodeName(static_cast<int>(line.Code));
  }
}

bool IsCodeHashLine(const TLineBuffer& line) {
  const std::string text = FilterPrintable(line.LineData(), 1, false);
  // The first five characters must trim to exactly four, so a blank has to stand before the digits
  // or after the "#": " 123#" and "123# " pass, "123#4" does not.
  const std::string head = Trim(text.substr(0, std::min<size_t>(5, text.size())));
  return head.size() == 4 && IsDigit(head[0]) && IsDigit(head[1]) && IsDigit(head[2]) &&
         head[3] == '#';
}

std::string TextAfterHash(std::string_view record) {
  const std::string_view text = Positions(record, 1, kTextEnd);
  const size_t hash = text.find('#');
  std::string out;
  if (hash == std::string_view::npos) return out;
  for (char c : text.substr(hash + 1)) {
    if (c != ' ') out += c;
  }
  return out;
}

int ParseHashHexNumber(std::string_view text) {
  const std::string s(text);
  // The "#" must be the very first byte; a leading blank already gives 0.
  if (Trim(s).empty() || s[0] != '#') return 0;
  const std::string digits = Trim(FilterPrintable(s, 2, true));
  if (digits.empty()) return 0;
  long long value = 0;
  for (char c : digits) {
    const int d = HexDigitValue(c);
    // One character that is not a hex digit makes the whole result 0, not the number read so far:
    // "#1G" gives 0, not 1.
    if (d < 0) return 0;
    value = value * 16 + d;
    // Values above INT_MAX give 0; testing at each digit also keeps the long long from
    // overflowing.
    if (value > INT_MAX) return 0;
  }
  return static_cast<int>(value);
}

void TakeDeptNo(TLineBuffer& line) {
  // Relies on ItemName being filled before the call.
  if (UpperCase(line.ItemName).find("TAX") != std::string::npos) return;

  // " (", "." or "#(" followed by the department number as emphasised digits (0xFF before each).
  struct Pattern {
    const char* hex;
    // Offsets of the two digits, counted in hex digits from the start of the match. In 20 28 FF 31
    // FF 32 the "1" is at 6 and the "2" at 10, which gives department 12.
    size_t first;
    size_t second;
    // For the "#(" form the name is also cut at its "#" and the line is marked as having a PGM
    // EAN.
    bool ean;
  };
  static constexpr Pattern kPatterns[] = {
      {"2028FF", 6, 10, false},
      {"2EFF", 4, 8, false},
      {"2328FF", 6, 10, true},
  };
  const std::string& hex = line.HexLine();
  // The order of the table decides: the first pattern that occurs is the only one used.
  for (const Pattern& p : kPatterns) {
    const size_t h = hex.find(p.hex);
    if (h == std::string::npos) continue;
    char digits[2];
    int value = 0;
    if (!CharAtHex(hex, h + p.first, digits[0]) || !CharAtHex(hex, h + p.second, digits[1]) ||
        !TryParseInt(std::string_view(digits, 2), value)) {
      // Two unreadable digits end the search without trying the later patterns; DeptNo stays as it
      // was.
      return;
    }
    line.DeptNo = value;
    if (p.ean) {
      const size_t hash = line.ItemName.find('#');
      if (hash != std::string::npos) line.ItemName.resize(hash);
      line.SetPGMEANDetected(true);
    }
    return;
  }
}

void TakeTaxMark4(TLineBuffer& line) {
  TestTaxMark(line, "20202054", 4);
}

void TakeTaxMark4ToLastItem(TLineBuffer& line, TLineBuffer* previous) {
  // The move happens whenever the pattern occurs, even if no digit matched, so `previous` then
  // receives whatever TaxChar this line holds, an empty one included.
  if (TestTaxMark(line, "202054", 4)) MoveTaxMarkTo(line, previous);
}

void TakeTaxMark6ToLastItem(TLineBuffer& line, TLineBuffer* previous) {
  // Tests only the first two bytes; the pattern itself may then stand anywhere in the record.
  if (line.HexLine().compare(0, 4, "FF20") != 0) return;
  if (TestTaxMark(line, "202054", 6)) MoveTaxMarkTo(line, previous);
}

double NumberAfterMarker(std::string_view text, std::string_view marker) {
  const size_t at = text.find(marker);
  if (at == std::string_view::npos) return 0;
  const size_t from = at + marker.size();
  size_t to = from;
  // The number must follow the marker directly: with marker "EUR", "EUR5,20" gives 5.2, but the
  // blank in "EUR 5,20" ends the scan at once.
  while (to < text.size() &&
         (IsDigit(text[to]) || text[to] == ',' || text[to] == '-' || text[to] == '.')) {
    ++to;
  }
  return ParseDecimal(text.substr(from, to - from));
}

void SplitAtFourBlanks(TLineBuffer& line) {
  const std::string& s = line.LineData();
  const size_t p = s.find("    ");  // 0-based: the blanks are positions p+1 .. p+4
  if (p == std::string::npos) return;
  line.ItemName = Trim(s.substr(0, p));
  // Starts one position after the four blanks and leaves out the last two bytes. For "COLA" and
  // its blanks p is 4, so CodeName begins at position 10 and ends at position 30 of a 32-byte
  // record.
  line.CodeName = s.size() >= 2 ? std::string(Positions(s, p + 6, s.size() - 2)) : std::string();
  line.CodeName = Trim(line.CodeName);
}

void TakeSpacedQQuantity(TLineBuffer& line) {
  const std::string_view s = line.LineData();
  const size_t q = s.find(" Q ");
  if (q == std::string_view::npos) return;
  size_t from = q;
  while (from > 0 && (IsDigit(s[from - 1]) || s[from - 1] == '.'))
    --from;
  // No digit or point stands directly before " Q ", so Quantity is kept.
  if (from == q) return;
  line.Quantity = ParseDecimal(s.substr(from, q - from));
}

bool RightHalfHasPercent(std::string_view record) {
  return Positions(record, 15, kTextEnd).find('%') != std::string_view::npos;
}

bool RightHalfEndsWithQ(std::string_view record) {
  const std::string_view half = Positions(record, 15, kTextEnd);
  for (size_t i = half.size(); i > 0; --i) {
    // Control bytes are skipped, but a blank is printable, so a blank behind the "Q" makes the
    // result false.
    if (IsPrintableByte(half[i - 1])) return half[i - 1] == 'Q' || half[i - 1] == 'q';
  }
  return false;
}

bool IsCountOnlyReportLine(int32_t itemcode, TModelType model) {
  if (itemcode == 0x03FE && (model == mtTR4200 || model == mtTR4215)) return true;
  return (itemcode == 0x5000 || itemcode == 0x5100 || itemcode == 0x6000) && IsTRFamily(model);
}

}  // namespace jornavo
