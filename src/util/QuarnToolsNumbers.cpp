// QuarnToolsNumbers -- tolerant number and date reading, hexadecimal form, printable filter.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Platform.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

// Leading blanks, an optional sign and decimal digits, nothing after them.
bool TryParseInt32(const std::string& s, int32_t& value) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ')
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i >= s.size()) return false;
  int64_t acc = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') return false;
    acc = acc * 10 + (c - '0');
    if (acc > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (negative) acc = -acc;
  if (acc > std::numeric_limits<int32_t>::max() || acc < std::numeric_limits<int32_t>::min()) {
    return false;
  }
  value = static_cast<int32_t>(acc);
  return true;
}

// Decimal separators other than ',' are read as '.'.
char ActiveSeparator() {
  return platform::DecimalSeparator() == ',' ? ',' : '.';
}

const char kHexDigits[] = "0123456789ABCDEF";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// An optional sign, one to three digits, groups of "." and three digits, then "," and digits:
// the plain number in `plain` ("-1234.50"). False for any other text.
bool UngroupGerman(const std::string& t, std::string& plain) {
  size_t i = 0;
  plain.clear();
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) plain += t[i++];
  size_t lead = 0;
  while (i < t.size() && IsDigit(t[i]) && lead < 4) {
    plain += t[i++];
    ++lead;
  }
  if (lead < 1 || lead > 3) return false;
  size_t groups = 0;
  while (i < t.size() && t[i] == '.') {
    if (i + 3 >= t.size() || !IsDigit(t[i + 1]) || !IsDigit(t[i + 2]) || !IsDigit(t[i + 3])) {
      return false;
    }
    plain.append(t, i + 1, 3);
    i += 4;
    ++groups;
  }
  if (groups == 0 || i >= t.size() || t[i] != ',' || i + 1 >= t.size()) return false;
  plain += '.';
  for (++i; i < t.size(); ++i) {
    if (!IsDigit(t[i])) return false;
    plain += t[i];
  }
  return true;
}

}  // namespace

bool TryStrToInt(const std::string& s, int32_t& value) {
  return TryParseInt32(s, value);
}

int32_t StrToIntOrZero(const std::string& s) {
  int32_t value = 0;
  return TryParseInt32(s, value) ? value : 0;
}

std::string NormalizeDecimalSeparator(const std::string& s) {
  if (Trim(s).empty()) return s;
  const char active = ActiveSeparator();
  if (s.find(active) != std::string::npos) return s;
  const char other = active == ',' ? '.' : ',';
  std::string out(s);
  for (char& c : out) {
    if (c == other) c = active;
  }
  return out;
}

double StrToFloatOrZero(const std::string& s) {
  std::string text = Trim(NormalizeDecimalSeparator(Trim(s)));
  if (text.empty()) return 0;
  // Convert with the active separator, independent of the C library's locale.
  const char active = ActiveSeparator();
  if (active != '.') {
    if (text.find('.') != std::string::npos) return 0;
    for (char& c : text) {
      if (c == active) c = '.';
    }
  }
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes no '+'; a second sign after it is not a number.
  if (*first == '+') {
    ++first;
    if (first == last || *first == '+' || *first == '-') return 0;
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return 0;
  return value;
}

double StrToAmountOrZero(const std::string& s) {
  std::string plain;
  if (!UngroupGerman(Trim(s), plain)) return StrToFloatOrZero(s);
  const char* first = plain.data();
  if (*first == '+') ++first;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, plain.data() + plain.size(), value);
  return ec == std::errc() && std::isfinite(value) ? value : 0;
}

TDateTime DateFromYYYYMMDD(const std::string& s) {
  auto part = [&](size_t pos, size_t len, int32_t& out) {
    return pos < s.size() && TryParseInt32(s.substr(pos, len), out);
  };
  int32_t year = 0, month = 0, day = 0;
  if (!part(0, 4, year) || !part(4, 2, month) || !part(6, 2, day)) return 0;
  return EncodeDate(year, month, day);
}

std::string StringToHex(const std::string& s) {
  std::string out(s.size() * 2, '0');
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    out[2 * i] = kHexDigits[b >> 4];
    out[2 * i + 1] = kHexDigits[b & 0x0F];
  }
  return out;
}

std::string WordToHex(uint16_t value) {
  std::string out(4, '0');
  for (int i = 3; i >= 0; --i) {
    out[static_cast<size_t>(i)] = kHexDigits[value & 0x0F];
    value = static_cast<uint16_t>(value >> 4);
  }
  return out;
}

int BitField(int value, int shift, int mask) {
  return (value >> shift) & mask;
}

namespace {

// The bytes FilterPrintable keeps: printable ASCII, and the register's German letters, which are
// part of the names it printed in every interface language (an export must not change with the
// language it was made in).
struct TPrintableBytes {
  bool Keep[256] = {};
  constexpr TPrintableBytes() {
    for (int b = 32; b <= 127; ++b)
      Keep[b] = true;
    for (int b : {0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A})
      Keep[b] = true;
  }
};
constexpr TPrintableBytes kPrintable;

}  // namespace

std::string FilterPrintable(const std::string& s, int start, bool cut) {
  const size_t first = start < 1 ? 0 : static_cast<size_t>(start - 1);
  if (first >= s.size()) return std::string();
  // Written in place and cut to size once: this runs for most lines of every receipt.
  std::string out(s.size() - first, '\0');
  size_t n = 0;
  for (size_t i = first; i < s.size(); ++i) {
    if (kPrintable.Keep[static_cast<uint8_t>(s[i])]) out[n++] = s[i];
  }
  out.resize(n);
  if (cut) {
    // The cut parts a text from a column to its right. Leading blanks centre a title and are no
    // such gap: the cut looks for the run after them. A text that runs from its leading blanks
    // to the end is itself a right-hand column (an amount alone on its line): no text before it.
    const size_t lead = out.find_first_not_of(' ');
    const size_t run = out.find("   ", lead == std::string::npos || lead < 3 ? 0 : lead);
    if (run != std::string::npos) {
      out.resize(run);
    } else if (lead != std::string::npos && lead >= 3) {
      out.clear();
    }
  }
  return out;
}

std::string NameBeforePriceColumn(const std::string& s) {
  std::string text = FilterPrintable(s, 1, false);
  text.resize(text.find_last_not_of(' ') + 1);  // npos + 1 == 0: all blanks
  // The name ends at the run of blanks before the price column, the last column when it holds a
  // digit; a run inside the name with no price after it stays part of the name.
  const size_t last = text.rfind("   ");
  if (last == std::string::npos) return text;
  const std::string_view column = std::string_view(text).substr(last);
  if (column.find_first_of("0123456789") == std::string_view::npos) return text;
  size_t end = last;
  while (end > 0 && text[end - 1] == ' ')
    --end;
  text.resize(end);
  return text;
}

}  // namespace jornavo
