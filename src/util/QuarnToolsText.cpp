// QuarnToolsText -- trimming, case, quoting and padding of byte strings.
#include <cstdint>

#include "util/QuarnTools.h"

namespace jornavo {

namespace {

// Blanks and control characters, as the trimming helpers understand them.
bool IsBlankOrControl(char c) {
  // Plain char may be signed, so without the cast a byte such as 0xFC would compare as negative
  // and be trimmed as a blank.
  return static_cast<uint8_t>(c) <= 0x20;
}

// Only a to z change, so umlaut bytes keep their case. One byte stays one byte, which
// ReplaceAllIgnoreCase relies on for its offsets.
char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool IsEmptyAfterTrim(const std::string& s) {
  for (char c : s) {
    if (!IsBlankOrControl(c)) return false;
  }
  return true;
}

}  // namespace

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlankOrControl(s[b]))
    ++b;
  // The bound is b, not 0: for text of blanks alone b has already reached the end, and the result
  // is empty.
  while (e > b && IsBlankOrControl(s[e - 1]))
    --e;
  return s.substr(b, e - b);
}

std::string TrimLeft(const std::string& s) {
  size_t b = 0;
  while (b < s.size() && IsBlankOrControl(s[b]))
    ++b;
  return s.substr(b);
}

std::string TrimRight(const std::string& s) {
  size_t e = s.size();
  while (e > 0 && IsBlankOrControl(s[e - 1]))
    --e;
  return s.substr(0, e);
}

std::string UpperCase(const std::string& s) {
  std::string out(s);
  for (char& c : out)
    c = AsciiUpper(c);
  return out;
}

std::string LowerCase(const std::string& s) {
  std::string out(s);
  for (char& c : out)
    c = AsciiLower(c);
  return out;
}

// ASCII case is ignored, but other bytes must be identical, so an upper-case and a lower-case
// umlaut differ.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

std::string StripQuotes(const std::string& s) {
  std::string out = Trim(s);
  // Each end loses at most one quote, whether or not the other end has one. A lone quote is
  // removed here, so the next line must test for empty again before back().
  if (!out.empty() && out.front() == '"') out.erase(0, 1);
  if (!out.empty() && out.back() == '"') out.pop_back();
  return out;
}

std::string ReplaceAllIgnoreCase(const std::string& s, const std::string& oldText,
                                 const std::string& newText) {
  // An empty search text would match at every position without moving on, and the loop would not
  // end. Texts that differ only in ASCII case return s unchanged, so this cannot be used to
  // correct capitals.
  if (oldText.empty() || SameText(oldText, newText)) return s;
  const std::string upperS = UpperCase(s);
  const std::string upperOld = UpperCase(oldText);
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (true) {
    // The search runs on the upper-case copy while the output is taken from s, so untouched text
    // keeps its case. The offsets fit both because upper-casing keeps the length.
    const size_t hit = upperS.find(upperOld, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out += newText;
    // Going on behind the hit means inserted text is not searched again: "aaa" with "aa" replaced
    // by "b" gives "ba".
    pos = hit + oldText.size();
  }
  out.append(s, pos, std::string::npos);
  return out;
}

std::string PadLeft(const std::string& s, int width, char pad) {
  // The sign is tested before the cast, as a negative width would turn into a huge size. Longer
  // text is returned whole, not cut.
  if (width <= 0 || s.size() >= static_cast<size_t>(width)) return s;
  return std::string(static_cast<size_t>(width) - s.size(), pad) + s;
}

std::string RepeatString(const std::string& s, int n) {
  std::string out;
  if (n <= 0) return out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

std::string RemoveTrailingChar(const std::string& s, char c) {
  // Text of blanks alone becomes empty whatever c is. This also keeps back() from being called on
  // an empty string.
  if (IsEmptyAfterTrim(s)) return std::string();
  if (s.back() == c) return s.substr(0, s.size() - 1);
  return s;
}

std::string RemoveBlanks(const std::string& s) {
  if (IsEmptyAfterTrim(s)) return std::string();
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    // Only the space character goes; tabs and line breaks inside other text stay.
    if (ch != ' ') out += ch;
  }
  return out;
}

std::string StripLeadingZeros(const std::string& s) {
  if (IsEmptyAfterTrim(s)) return std::string();
  size_t b = 0;
  // Zeros go while something other than blanks is left behind them.
  while (b < s.size() && s[b] == '0' && !IsEmptyAfterTrim(s.substr(b)))
    ++b;
  return s.substr(b);
}

// An empty string passes, so a caller that needs at least one digit must check for that itself.
bool IsDigitsOnly(const std::string& s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Each input character is looked at once, so the ampersands written here are not escaped again.
// Apostrophes pass unchanged, so an attribute value holding this text needs double quotes around
// it.
std::string MarkupEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace jornavo
