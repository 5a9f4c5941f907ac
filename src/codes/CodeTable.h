// CodeTable -- constant {code, text} rows and their lookup, shared by the code-name tables.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace jornavo::codes {

// One row of a code table: a single code or a range of codes. A fixed row gives every code of
// its range the same text; a counted row writes a number between Text and Suffix that is Start
// for First and goes up by one from code to code.
struct TCodeRow {
  std::uint16_t First;
  std::uint16_t Last;
  std::string_view Text;
  int Start;  // 0: fixed text
  std::string_view Suffix;
};

consteval TCodeRow Code(std::uint16_t code, std::string_view text) {
  return {code, code, text, 0, {}};
}

consteval TCodeRow Range(std::uint16_t first, std::uint16_t last, std::string_view text) {
  if (last <= first) throw "a range needs at least two codes";
  return {first, last, text, 0, {}};
}

namespace detail {
consteval bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

consteval int ParseNumber(std::string_view digits) {
  if (digits.empty() || digits.front() == '0')
    throw "a counted number has digits and no leading zero";
  int n = 0;
  for (char c : digits) {
    if (!IsDigit(c)) throw "a counted text differs outside its number";
    n = n * 10 + (c - '0');
  }
  return n;
}
}  // namespace detail

// Counted(0x0301, 0x0303, "GT1", "GT3"): the two texts name the first and the last code, so the
// row reads as the lists of the register documentation do. The number is the one place where
// the two texts differ; a mismatch between the texts and the range fails the build.
consteval TCodeRow Counted(std::uint16_t first, std::uint16_t last, std::string_view firstText,
                           std::string_view lastText) {
  if (last <= first) throw "a range needs at least two codes";
  std::size_t prefix = 0;
  while (prefix < firstText.size() && prefix < lastText.size() &&
         firstText[prefix] == lastText[prefix]) {
    ++prefix;
  }
  while (prefix > 0 && detail::IsDigit(firstText[prefix - 1]))
    --prefix;
  std::size_t suffix = 0;
  while (suffix < firstText.size() - prefix && suffix < lastText.size() - prefix &&
         firstText[firstText.size() - 1 - suffix] == lastText[lastText.size() - 1 - suffix]) {
    ++suffix;
  }
  while (suffix > 0 && detail::IsDigit(firstText[firstText.size() - suffix]))
    --suffix;
  const int start =
      detail::ParseNumber(firstText.substr(prefix, firstText.size() - prefix - suffix));
  const int end = detail::ParseNumber(lastText.substr(prefix, lastText.size() - prefix - suffix));
  if (end - start != last - first) throw "the numbers of a counted text do not fit its range";
  return {first, last, firstText.substr(0, prefix), start,
          firstText.substr(firstText.size() - suffix)};
}

// Numbered(0x0401, 0x0463, "DEPT %d", 0x0400): the number is code - base.
consteval TCodeRow Numbered(std::uint16_t first, std::uint16_t last, std::string_view pattern,
                            std::uint16_t base) {
  if (last <= first || first <= base) throw "a numbered range starts above its base";
  const std::size_t at = pattern.find("%d");
  if (at == std::string_view::npos || pattern.find('%', at + 2) != std::string_view::npos) {
    throw "a numbered text holds exactly one %d";
  }
  return {first, last, pattern.substr(0, at), first - base, pattern.substr(at + 2)};
}

// Rows sorted by code, no two overlapping: what the binary search relies on.
consteval bool IsOrdered(std::span<const TCodeRow> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].First <= rows[i - 1].Last) return false;
  }
  return true;
}

// No code of one table stands in the other: a table laid over another must not hide its rows.
consteval bool AreDisjoint(std::span<const TCodeRow> a, std::span<const TCodeRow> b) {
  for (const TCodeRow& x : a) {
    for (const TCodeRow& y : b) {
      if (x.First <= y.Last && y.First <= x.Last) return false;
    }
  }
  return true;
}

inline const TCodeRow* FindRow(std::span<const TCodeRow> rows, std::uint16_t code) {
  auto it = std::upper_bound(rows.begin(), rows.end(), code,
                             [](std::uint16_t c, const TCodeRow& row) { return c < row.First; });
  if (it == rows.begin()) return nullptr;
  --it;
  return code <= it->Last ? &*it : nullptr;
}

inline std::string RowText(const TCodeRow& row, std::uint16_t code) {
  if (row.Start == 0) return std::string(row.Text);
  char digits[8];
  const int n = row.Start + (code - row.First);
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::string text;
  text.reserve(row.Text.size() + static_cast<std::size_t>(end - digits) + row.Suffix.size());
  text.append(row.Text).append(digits, end).append(row.Suffix);
  return text;
}

// The text of the code in the table, or the empty text.
inline std::string LookUp(std::uint16_t code, std::span<const TCodeRow> rows) {
  const TCodeRow* row = FindRow(rows, code);
  return row ? RowText(*row, code) : std::string();
}

// A table with one text per model column, "" where a column has no entry.
template <std::size_t Columns>
struct TColumnRow {
  std::uint16_t Code;
  std::array<std::string_view, Columns> Texts;
};

template <std::size_t Columns>
consteval bool IsOrdered(std::span<const TColumnRow<Columns>> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].Code <= rows[i - 1].Code) return false;
  }
  return true;
}

template <std::size_t Columns>
std::string LookUpColumn(std::span<const TColumnRow<Columns>> rows, std::uint16_t code,
                         std::size_t column) {
  auto it = std::lower_bound(
      rows.begin(), rows.end(), code,
      [](const TColumnRow<Columns>& row, std::uint16_t c) { return row.Code < c; });
  if (it == rows.end() || it->Code != code) return std::string();
  return std::string(it->Texts[column]);
}

}  // namespace jornavo::codes
