// UnitLineText -- text and number extractions from print records.
#include "receipt/UnitLineText.h"

#include <algorithm>
#include <array>

#include "receipt/UnitLineBuffer.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

constexpr size_t kTextEnd = 30;  // the printed text is positions 1-30

bool IsPrintableChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 32 && u <= 127;
}

std::string_view TrimRightBlanks(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Collects characters from right to left without a heap allocation for record-sized texts.
class TBackwardText {
 public:
  // The capacity must cover every later Prepend, as nothing checks it; callers pass the length of
  // the text they scan. Up to 64 characters stay in FSmall.
  explicit TBackwardText(size_t capacity) {
    if (capacity > FSmall.size()) FLarge.resize(capacity);
    FBuf = capacity > FSmall.size() ? FLarge.data() : FSmall.data();
    FFront = FEnd = capacity;
  }
  void Prepend(char c) { FBuf[--FFront] = c; }
  std::string_view View() const { return std::string_view(FBuf + FFront, FEnd - FFront); }

 private:
  std::array<char, 64> FSmall{};
  std::string FLarge;
  // Points into this object's own storage, so a copied or moved object would still refer to the
  // old one.
  char* FBuf = nullptr;
  size_t FFront = 0;
  size_t FEnd = 0;
};

}  // namespace

bool IsBlank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string RightColumnText(std::string_view s) {
  const size_t last = std::min(s.size(), kTextEnd);
  for (size_t pos = last; pos >= 1; --pos) {
    const std::string_view v = s.substr(pos - 1, last - pos + 1);
    // Three characters are needed, so two blanks at the right edge do not stop the scan, though
    // three do. "COLA    3,00" gives "  3,00".
    if (v.size() > 2 && v[0] == ' ' && v[1] == ' ') return std::string(v);
  }
  return std::string(s.substr(0, kTextEnd));
}

std::string TailText(std::string_view s, int n) {
  // The range includes both ends, so n = 5 gives the six positions 25 to 30; n of 30 or more
  // starts at the beginning.
  const long from = static_cast<long>(kTextEnd) - n;  // 1-based
  const size_t start = from < 1 ? 0 : static_cast<size_t>(from - 1);
  const size_t end = std::min(s.size(), kTextEnd);
  return start < end ? std::string(s.substr(start, end - start)) : std::string();
}

std::string NumericChars(std::string_view s) {
  std::string out;
  for (char c : s) {
    if ((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.') out += c;
  }
  return out;
}

std::string_view CutAfterLastDigit(std::string_view s) {
  for (size_t pos = std::min(s.size(), kTextEnd); pos >= 1; --pos) {
    if (s[pos - 1] >= '0' && s[pos - 1] <= '9') return s.substr(0, pos);
  }
  return s;
}

std::string TextAroundSeparator(std::string_view s, std::string_view sep, bool before) {
  const size_t p = s.find(sep);
  if (p == std::string_view::npos) return std::string();
  return std::string(before ? s.substr(0, p) : s.substr(p + 1));
}

void TakeRightColumnValue(TLineBuffer& line, std::string_view s, TColumnOptions options) {
  const std::string_view sep = options.singleSpace ? " " : "  ";
  // Whatever follows the last digit is cut off, so the markers tested below count only when they
  // stand to the left of it.
  const std::string_view t = CutAfterLastDigit(s);
  if (IsBlank(t)) return;

  TBackwardText v(t.size());
  size_t q = 0;  // 1-based position of the separator's left end
  for (size_t pos = t.size(); pos >= 1; --pos) {
    if (!IsPrintableChar(t[pos - 1])) continue;
    v.Prepend(t[pos - 1]);
    // Tested after each character, so the scan stops at the separator nearest to the value. In
    // "COLA  2  3,00" the column is "  3,00" and q is 8.
    if (Contains(v.View(), sep)) {
      q = pos;
      break;
    }
  }
  // Without a separator the line is left unchanged.
  if (q == 0) return;

  const std::string_view column = v.View();
  if (options.markers) {
    // Markers only set flags here; a missing one does not clear a flag set before.
    if (Contains(column, "V")) line.Void = true;
    if (Contains(column, " R") || Contains(column, " RF")) line.Refund = true;
    if (Contains(column, " RT")) line.Return = true;
    if (Contains(column, " BTTL")) line.BottleReturn = true;
  }
  const double x = StrToAmountOrZero(NumericChars(column));
  if (options.toQuantity || Contains(column, " Q ")) {
    line.Quantity = x;
  } else {
    line.Amount = x;
  }

  // The price is looked for only when there is text to the left of the separator.
  if (!options.withPrice || q < 2 || IsBlank(s.substr(0, q - 1))) return;
  TBackwardText w(q - 1);
  for (size_t pos = q - 1; pos >= 1; --pos) {
    if (!IsPrintableChar(s[pos - 1])) continue;
    w.Prepend(s[pos - 1]);
    // Trimming keeps the blanks between the two columns from passing as the separator. In "COLA  2
    // 3,00" the scan goes on past the "2" to the blanks before it and gives PriceOrRate 2. If no
    // separator follows, PriceOrRate is kept.
    if (Contains(TrimRightBlanks(w.View()), sep)) {
      line.PriceOrRate = StrToAmountOrZero(NumericChars(w.View()));
      return;
    }
  }
}

}  // namespace jornavo
