// UnitLineDataBlock -- applies a receipt's trailing line-data records to its item lines.
#include <stdexcept>

#include "receipt/UnitReceipt.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// "FEHLER LÖSCHEN" in the register's character set: an error-clear line printed after the data.
constexpr std::string_view kErrorClear("FEHLER L\x99SCHEN", 14);

// An empty string counts as blank too.
bool IsOnlyBlanks(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

// Checks nothing: the digits must be 0-9 or uppercase A-F, and no more than eight fit the 32 bits.
// "01A4" gives 0x1A4 = 420.
uint32_t HexNumber(std::string_view hex) {
  uint32_t value = 0;
  for (char c : hex) {
    const uint32_t d =
        c <= '9' ? static_cast<uint32_t>(c - '0') : static_cast<uint32_t>(c - 'A' + 10);
    value = (value << 4) | d;
  }
  return value;
}

// Digits p .. p+c-1 (1-based) of a record as a decimal number; a digit A-F is an error.
int64_t DecimalField(std::string_view record, int p, int c, int lineIndex) {
  int64_t value = 0;
  for (int i = 0; i < c; ++i) {
    const char d = record[static_cast<size_t>(p - 1 + i)];
    if (d < '0' || d > '9') {
      throw std::runtime_error(Format(Utf8ToCp1252("Ungültige Zeilendaten für Zeile %d: %s"),
                                      lineIndex, std::string(record)));
    }
    value = value * 10 + (d - '0');
  }
  return value;
}

}  // namespace

// Three records give {1, 3}; with an error-clear line behind them both bounds move one record away
// from the end, {2, 4}.
TLineDataBlock LineDataBlock(int lineDataCount, bool endsWithErrorClear) {
  if (lineDataCount <= 0) return {};
  const int shift = endsWithErrorClear ? 1 : 0;
  return {1 + shift, lineDataCount + shift};
}

bool IsErrorClearRecord(std::string_view record) {
  return record.find(kErrorClear) != std::string_view::npos;
}

// Runs after all records have been added, because the block is found by counting back from the
// last line.
void TReceipt::UpdateLineData() {
  if (Header.LineDataCount == 0 || !IsRegmode() || IsCopy) return;
  const int n = Header.LineDataCount;
  const int c = LineCount();
  const TLineDataBlock block =
      LineDataBlock(n, c > 0 && IsErrorClearRecord(FLines.back().LineData()));
  // With 10 lines, 3 data records and a closing error-clear line, the block is {2, 4}: first = 6
  // and end = 9, so indexes 6 to 8 are joined and index 9 is left out.
  const int end = c - block.Nearest + 1;  // one past the block
  const int first = c - block.Farthest;
  // Tested before the loop, so a receipt with too few lines fails before a line is suppressed.
  if (first < 0) {
    throw std::runtime_error(
        Format(Utf8ToCp1252("Zeilendaten unvollständig: %d Datensätze angekündigt, %d vorhanden"),
               n, end < 0 ? 0 : end));
  }
  std::string joined;
  joined.reserve(static_cast<size_t>(n) * 32);
  for (int i = first; i < end; ++i) {
    TLineBuffer& line = FLines[static_cast<size_t>(i)];
    // The records are joined before they are split into entries, so an entry may run across a
    // record boundary.
    joined += line.LineData();
    line.SuppressItem = true;
  }
  if (IsOnlyBlanks(joined)) return;
  // Each byte becomes two hex digits, so the offsets in ApplyLineDataRecords count half bytes.
  ApplyLineDataRecords(StringToHex(joined));
}

void TReceipt::ApplyLineDataRecords(const std::string& hex) {
  const bool zbfLayout = IsZBFFamily(FModelType) || FModelType == mtKMC520_530;
  std::string_view rest(hex);
  while (rest.size() >= 4) {
    const int idx = static_cast<int>(HexNumber(rest.substr(0, 4)));
    // Index 0 ends the list, so the first element of FLines cannot be a target.
    if (idx == 0 || idx == 0xFFFF) return;
    TLineBuffer* target = LineAt(idx);
    if (target == nullptr) return;
    // The length of an entry follows from the Itemcode of its target line. Without that line the
    // start of the next entry is unknown, which is why an index outside the lines ends the walk.
    const bool article = target->Itemcode >= 0x200;
    const size_t r = !article ? 10 : (zbfLayout && FModelType != mtZBF241 ? 24 : 22);
    if (rest.size() < r) return;
    const std::string_view rec = rest.substr(0, r);
    if (!zbfLayout) {
      if (article) {
        // Digits 1-4 are the index; here the article number is digits 6-18 and the department
        // digits 19-20. If DecimalField throws, the entries before this one stay applied.
        target->Code = DecimalField(rec, 6, 13, idx);
        target->DeptNo = static_cast<int32_t>(DecimalField(rec, 19, 2, idx));
      } else {
        // Read as hex, unlike the decimal field of the other layout: "1A" gives 26 here and raises
        // an error there.
        target->Code = HexNumber(rec.substr(4, 2));
      }
    } else if (!article) {
      target->Code = DecimalField(rec, 5, 2, idx);
      target->DeptNo = static_cast<int32_t>(target->Code);
    } else if (FModelType == mtZBF241) {
      target->Code = DecimalField(rec, 8, 11, idx);
      target->DeptNo = static_cast<int32_t>(DecimalField(rec, 19, 2, idx));
    } else {
      target->Code = DecimalField(rec, 8, 13, idx);
      target->DeptNo = static_cast<int32_t>(DecimalField(rec, 21, 2, idx));
    }
    rest.remove_prefix(r);
  }
}

}  // namespace jornavo
