// UnitUTF8 -- Windows-1252 <-> UTF-8 and the register's umlaut bytes.
#include "util/UnitUTF8.h"

#include <cstdint>

namespace jornavo {

namespace {

// Code points of 0x80..0x9F; the five undefined bytes keep their C1 code point.
const char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the most written, enough for every code point below 0x10000, which covers the
// table and Latin-1. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// ASCII and 0xA0 to 0xFF have the same number in both sets. The rest is looked up in the table,
// where the position gives the byte: 0x20AC is at 0, so it becomes 0x80.
char FromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  while (i < n) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead byte's top bits give the length and its low bits start the code point. For C3 BC
    // that is 3, then (3 << 6) | 0x3C = 0xFC.
    if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    }
    // A length of 0 means the byte cannot start a character. A sequence cut off by the end of the
    // text is refused before its missing bytes are read.
    bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (c & 0x3F);
      }
    }
    if (!ok) {
      // A stray byte is one unknown character; the next byte starts afresh.
      out += '?';
      ++i;
      continue;
    }
    // A well-formed character yields one byte whatever its length, so a four-byte emoji becomes a
    // single '?'.
    out += FromCodePoint(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 8);
  for (char ch : cp1252) {
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      AppendUtf8(out, kHigh[b - 0x80]);
    } else {
      // From 0xA0 on, the byte value is itself the code point.
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string RegisterToCp1252(std::string_view registerText) {
  std::string out(registerText);
  // Bytes are exchanged one for one, so length and column positions stay. Use this only on
  // register text: in Windows-1252, 0x84 and 0x94 are quotation marks and would turn into letters.
  // A second run changes nothing, as no result is itself a case.
  for (char& ch : out) {
    switch (static_cast<uint8_t>(ch)) {
      case 0x81:
        ch = static_cast<char>(0xFC);
        break;
      case 0x84:
        ch = static_cast<char>(0xE4);
        break;
      case 0x8E:
        ch = static_cast<char>(0xC4);
        break;
      case 0x94:
        ch = static_cast<char>(0xF6);
        break;
      case 0x99:
        ch = static_cast<char>(0xD6);
        break;
      case 0x9A:
        ch = static_cast<char>(0xDC);
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace jornavo
