// UnitCsvCheck -- checks the rows of one CSV table against its declared columns as they stream.
#include "verify/UnitCsvCheck.h"

#include <cstring>

#include "app/UnitTranslate.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must be 1 to 12, as it indexes the table; Parse tests the month before it calls this.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

std::string TypeName(const TIndexColumn& column) {
  switch (column.Kind) {
    case TColumnKind::Numeric:
      return column.Accuracy > 0 ? Format("Numeric(%d)", column.Accuracy) : "Numeric";
    case TColumnKind::Date:
      return "Date(" + Utf8ToCp1252(column.DateFormat) + ")";
    case TColumnKind::AlphaNumeric:
      break;
  }
  return "AlphaNumeric";
}

// The first `c` in `s` at or after `from`, npos when none. A plain loop: most fields are a few
// bytes long, and a library search per field costs more than it saves there.
size_t FindByte(std::string_view s, char c, size_t from) {
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] == c) return i;
  }
  return std::string_view::npos;
}

// A value as a finding shows it: at most 40 bytes.
std::string Shown(std::string_view value) {
  // A value of 41 bytes is cut to 37 plus three dots, which makes 40 again.
  return value.size() > 40 ? std::string(value.substr(0, 37)) + "..." : std::string(value);
}

std::string DateText(int32_t yyyymmdd) {
  // 20240305 splits into 2024, 202403 % 100 = 3 and 5, giving "2024-03-05".
  return Format("%.4d-%.2d-%.2d", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

}  // namespace

// Records each part with its byte position, so that Parse can read values without scanning the
// format again. "DD.MM.YYYY" gives a day at 0, a month at 3, a year at 6 and dots as literals at 2
// and 5.
TDateFormat::TDateFormat(std::string_view format) : FSize(format.size()) {
  bool hasYear = false, hasMonth = false, hasDay = false;
  size_t i = 0;
  while (i < format.size()) {
    const std::string_view rest = format.substr(i);
    if (rest.starts_with("YYYY")) {
      FParts.push_back({TPartKind::Year, i, 4});
      hasYear = true;
      i += 4;
    } else if (rest.starts_with("MM")) {
      FParts.push_back({TPartKind::Month, i, 2});
      hasMonth = true;
      i += 2;
    } else if (rest.starts_with("DD")) {
      FParts.push_back({TPartKind::Day, i, 2});
      hasDay = true;
      i += 2;
    } else {
      // Whatever is not a full YYYY, MM or DD counts as a literal, a single Y included, and must
      // then appear in the value as is.
      FLiterals.push_back({i, format[i]});
      ++i;
    }
  }
  FComplete = hasYear && hasMonth && hasDay;
}

// Compares the length first, which keeps every recorded position inside the value. The result
// orders like the dates themselves, so callers can compare the numbers: "29.02.2024" under
// "DD.MM.YYYY" gives 20240229, while "29.02.2023" gives 0.
int32_t TDateFormat::Parse(std::string_view value) const {
  if (value.size() != FSize || FSize == 0) return 0;
  for (const TLiteral& literal : FLiterals) {
    if (value[literal.At] != literal.Byte) return 0;
  }
  int year = 0, month = 0, day = 0;
  for (const TPart& part : FParts) {
    int n = 0;
    for (size_t k = part.At; k < part.At + part.Width; ++k) {
      if (!IsDigit(value[k])) return 0;
      n = n * 10 + (value[k] - '0');
    }
    switch (part.Kind) {
      case TPartKind::Year:
        year = n;
        break;
      case TPartKind::Month:
        month = n;
        break;
      case TPartKind::Day:
        day = n;
        break;
    }
  }
  if (!FComplete) return 0;
  // The order matters: DaysInMonth may only see a month already known to be 1 to 12.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return 0;
  return year * 10000 + month * 100 + day;
}

int32_t ParseDateValue(std::string_view value, std::string_view format) {
  return TDateFormat(format).Parse(value);
}

// Reads an optional minus, the integer digits with optional grouping, then exactly `accuracy`
// decimals. With "," as decimal symbol, "." as grouping and accuracy 2, "1.234,50" passes: one
// digit before the dot, three after it, two decimals. A `grouping` of '\0' permits no grouping
// symbol.
bool IsNumericValue(std::string_view value, int accuracy, char decimalSymbol, char grouping) {
  size_t i = 0;
  if (i < value.size() && value[i] == '-') ++i;
  size_t intDigits = 0;
  size_t groupRun = 0;  // digits since the last grouping symbol
  bool grouped = false;
  for (; i < value.size() && value[i] != decimalSymbol; ++i) {
    if (IsDigit(value[i])) {
      ++intDigits;
      ++groupRun;
      continue;
    }
    // A grouping symbol stands between groups of three digits only.
    if (grouping == '\0' || value[i] != grouping || groupRun == 0 || (grouped && groupRun != 3)) {
      return false;
    }
    grouped = true;
    groupRun = 0;
  }
  // Refuses an empty value, a lone minus and ",50", which have no integer digit, and "1.23" with
  // "." as grouping, whose last group is too short.
  if (intDigits == 0 || (grouped && groupRun != 3)) return false;
  // Without a decimal symbol only accuracy 0 fits: "12" is no value of a column with two decimals.
  if (i == value.size()) return accuracy == 0;
  ++i;  // the decimal symbol
  const size_t fraction = value.size() - i;
  if (static_cast<int>(fraction) != accuracy) return false;
  for (; i < value.size(); ++i) {
    if (!IsDigit(value[i])) return false;
  }
  return true;
}

// Keeps references to `table` and `findings`, so both must outlive this object. Given header names
// replace the declared ones; they are compared byte for byte with the table, as Windows-1252 text.
TCsvTableCheck::TCsvTableCheck(const TIndexTable& table, std::string subject,
                               TVerifyFindings& findings,
                               std::vector<std::vector<std::string>> headerNames)
    : FTable(table),
      FSubject(std::move(subject)),
      FFindings(findings),
      FHeaderNames(std::move(headerNames)) {
  if (FHeaderNames.empty()) {
    std::vector<std::string> declared;
    for (const TIndexColumn& column : table.Columns)
      declared.push_back(Utf8ToCp1252(column.Name));
    FHeaderNames.push_back(std::move(declared));
  }
  // Columns of other types get an empty format, so that the column index also serves as the index
  // here.
  for (const TIndexColumn& column : table.Columns)
    FDateFormats.emplace_back(column.Kind == TColumnKind::Date ? column.DateFormat : "");
}

// A record of exactly kMaxRecordBytes still passes. The message uses FLine + 1 because Record
// counts a line only after this test. When this returns true, FCarry has been released, so a view
// into it must not be used any more.
bool TCsvTableCheck::TooLong(size_t size) {
  if (size <= kMaxRecordBytes) return false;
  Report([&] {
    // clang-format off
    return Format(Translate("Zeile %d ist länger als %d Bytes; die Prüfung der Tabelle endet dort"),
                  static_cast<int>(FLine + 1), static_cast<int>(kMaxRecordBytes));
    // clang-format on
  });
  FCarry.clear();
  FCarry.shrink_to_fit();
  FGaveUp = true;
  return true;
}

// Cuts the stream into records wherever the pieces happen to break. Between calls FCarry holds the
// unfinished record and no whole delimiter, so a carried record is completed first and the rest is
// then split in place without copying. Without a record delimiter nothing is checked.
void TCsvTableCheck::Feed(std::string_view bytes) {
  const std::string_view delimiter = FTable.RecordDelimiter;
  if (delimiter.empty() || FGaveUp) return;
  if (!FCarry.empty() && delimiter.size() <= 2) {
    // The carried record ends in this piece; a two-byte delimiter may straddle the pieces.
    if (delimiter.size() == 2 && FCarry.back() == delimiter[0] && !bytes.empty() &&
        bytes[0] == delimiter[1]) {
      // With CR LF as delimiter, "a;b\r" was carried and this piece starts with "\n": the CR is
      // taken off the record and the LF off the piece.
      FCarry.pop_back();
      Record(FCarry);
      FCarry.clear();
      bytes.remove_prefix(1);
    } else {
      // No delimiter straddles the joint here, so searching the new bytes alone is enough, and a
      // long carry is not scanned again.
      const size_t end = FindDelimiter(bytes, 0);
      if (end == std::string_view::npos) {
        if (!TooLong(FCarry.size() + bytes.size())) FCarry.append(bytes);
        return;
      }
      FCarry.append(bytes.substr(0, end));
      Record(FCarry);
      FCarry.clear();
      bytes.remove_prefix(end + delimiter.size());
    }
  } else if (!FCarry.empty()) {
    // A longer delimiter: search across the joint.
    const size_t before = FCarry.size();
    if (TooLong(before + bytes.size())) return;
    FCarry.append(bytes);
    // Only the last size - 1 carried bytes can begin a delimiter that ends in this piece. With 10
    // carried bytes and a delimiter of 3, the search starts at 8.
    const size_t searchFrom = before >= delimiter.size() ? before - delimiter.size() + 1 : 0;
    const size_t end = FCarry.find(delimiter, searchFrom);
    if (end == std::string::npos) return;
    // Counts how many bytes of this piece were used: a delimiter found at 9 ends at 12, so 2 of
    // them follow the 10 carried bytes.
    const size_t consumed = end + delimiter.size() - before;
    Record(std::string_view(FCarry).substr(0, end));
    FCarry.clear();
    bytes.remove_prefix(consumed);
  }
  size_t start = 0;
  while (true) {
    const size_t end = FindDelimiter(bytes, start);
    if (end == std::string_view::npos) break;
    Record(bytes.substr(start, end - start));
    if (FGaveUp) return;
    start = end + delimiter.size();
  }
  // The rest is copied, as `bytes` belongs to the caller and need not outlive this call.
  if (!TooLong(bytes.size() - start)) FCarry.assign(bytes.substr(start));
}

// Jumps to each occurrence of the first delimiter byte and compares there. A delimiter cut off by
// the end of `text` does not match, so its first bytes stay in the carry. The delimiter must not
// be empty; Feed makes sure of that.
size_t TCsvTableCheck::FindDelimiter(std::string_view text, size_t from) const {
  const std::string_view delimiter = FTable.RecordDelimiter;
  while (from < text.size()) {
    const void* hit = std::memchr(text.data() + from, delimiter[0], text.size() - from);
    if (hit == nullptr) return std::string_view::npos;
    const auto at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    if (text.substr(at, delimiter.size()) == delimiter) return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

// To be called once after the last Feed. After giving up it adds nothing, since the dates seen so
// far do not stand for the whole table.
void TCsvTableCheck::Finish() {
  if (FGaveUp) return;
  if (!FCarry.empty()) {
    FFindings.Add(FSubject, Translate("Der letzte Datensatz endet ohne Zeilenende"));
    // The unterminated record is still checked like any other, so its dates count in the range
    // below.
    Record(FCarry);
    FCarry.clear();
  }
  if (FDates.Zero > 0) {
    FFindings.Note(FSubject, Format(Translate("%d Zeile(n) ohne Datum (00000000)"),
                                    static_cast<int>(FDates.Zero)));
  }
  // Min stays 0 until a real date was found; without one there is nothing to compare the range
  // with.
  if (FDates.Min == 0 || FTable.ValidityFormat.empty()) return;
  // Both ends are 0 when they do not parse, which is reported as no range before any comparison.
  // For a range of 20240101 to 20241231, a row dated 20231231 is a finding, while rows from
  // 20240103 to 20241230 only give a note.
  const int32_t from = ParseDateValue(FTable.ValidFrom, FTable.ValidityFormat);
  const int32_t to = ParseDateValue(FTable.ValidTo, FTable.ValidityFormat);
  // Every row must lie within the range. The range itself comes from the receipts, also those
  // without rows (the version receipt that opens a journal), so a range wider than the rows is
  // only worth a note: the rows alone cannot say whether it is right.
  const std::string validFrom = Utf8ToCp1252(FTable.ValidFrom);
  const std::string validTo = Utf8ToCp1252(FTable.ValidTo);
  const std::string rowsFrom = DateText(FDates.Min);
  const std::string rowsTo = DateText(FDates.Max);
  if (from == 0 || to == 0 || from > to) {
    // clang-format off
    const std::string text = Translate("Gültigkeitszeitraum in index.xml %s bis %s ist kein Zeitraum");
    // clang-format on
    FFindings.Add(FSubject, Format(text, validFrom, validTo));
  } else if (FDates.Min < from || FDates.Max > to) {
    // clang-format off
    const std::string text = Translate("Gültigkeitszeitraum in index.xml %s bis %s, in den Daten %s bis %s");
    // clang-format on
    FFindings.Add(FSubject, Format(text, validFrom, validTo, rowsFrom, rowsTo));
  } else if (from != FDates.Min || to != FDates.Max) {
    // clang-format off
    const std::string text = Translate("Gültigkeitszeitraum in index.xml %s bis %s reicht über die Zeilen hinaus (%s bis %s)");
    // clang-format on
    FFindings.Note(FSubject, Format(text, validFrom, validTo, rowsFrom, rowsTo));
  }
}

// Splits one record into views, either into `record` or into FUnquoted, so `fields` is valid only
// until the next call and while the record's bytes live. False means a quote left open or followed
// by something other than a delimiter. Quotes inside a field that does not start with one are
// plain text.
bool TCsvTableCheck::SplitFields(std::string_view record, std::vector<std::string_view>& fields) {
  fields.clear();
  FUnquoted.clear();
  const char delimiter = FTable.ColumnDelimiter;
  const char quote = FTable.TextEncapsulator;
  size_t pos = 0;
  while (true) {
    if (quote != '\0' && pos < record.size() && record[pos] == quote) {
      // A quoted value runs to the next lone quote; a doubled quote stands for one.
      size_t i = pos + 1;
      std::string* built = nullptr;  // only a value with doubled quotes needs its own copy
      while (true) {
        const size_t q = FindByte(record, quote, i);
        if (q == std::string_view::npos) return false;
        if (q + 1 < record.size() && record[q + 1] == quote) {
          if (built == nullptr) {
            // For "b""c" the copy starts as b, gains one quote here and c at the closing quote.
            // FUnquoted is a deque because adding to its end leaves earlier strings in place; in a
            // vector they could move and break the views already handed out.
            built = &FUnquoted.emplace_back(record.substr(pos + 1, q - pos - 1));
          } else {
            built->append(record.substr(i, q - i));
          }
          built->push_back(quote);
          i = q + 2;
          continue;
        }
        if (built != nullptr) built->append(record.substr(i, q - i));
        fields.push_back(built != nullptr ? std::string_view(*built)
                                          : record.substr(pos + 1, q - pos - 1));
        i = q;
        break;
      }
      pos = i + 1;
      // A record that ends on a closing quote is complete. One that ends on a delimiter goes round
      // again and yields a last empty field, so "a;" has two fields.
      if (pos == record.size()) return true;
      if (record[pos] != delimiter) return false;
      ++pos;
      continue;
    }
    const size_t end = FindByte(record, delimiter, pos);
    if (end == std::string_view::npos) {
      fields.push_back(record.substr(pos));
      return true;
    }
    fields.push_back(record.substr(pos, end - pos));
    pos = end + 1;
  }
}

bool TCsvTableCheck::IsHeader(const std::vector<std::string_view>& fields) const {
  for (const std::vector<std::string>& names : FHeaderNames) {
    // Guards the indexing below; extra fields are judged after the names.
    if (fields.size() < names.size()) continue;
    bool same = true;
    for (size_t i = 0; i < names.size() && same; ++i)
      same = fields[i] == names[i];
    // The header row may end with a delimiter after its last name.
    for (size_t i = names.size(); i < fields.size() && same; ++i)
      same = fields[i].empty() && i + 1 == fields.size();
    if (same) return true;
  }
  return false;
}

// Leaves the object unchanged and writes only to `dates`, which lets PassesPlain tally on a copy
// and Record on FDates itself.
bool TCsvTableCheck::ValueFits(size_t index, std::string_view value, TDateTally& dates) const {
  const TIndexColumn& column = FTable.Columns[index];
  switch (column.Kind) {
    case TColumnKind::AlphaNumeric:
      return true;
    case TColumnKind::Numeric:
      return IsNumericValue(value, column.Accuracy, FTable.DecimalSymbol,
                            FTable.DigitGroupingSymbol);
    case TColumnKind::Date: {
      const TDateFormat& format = FDateFormats[index];
      // Zeros must be tested before Parse, which would refuse them as no calendar day. They count
      // in Zero and leave Min and Max alone.
      if (value.size() == format.Size() && value.find_first_not_of('0') == std::string_view::npos) {
        ++dates.Zero;
        return true;
      }
      const int32_t date = format.Parse(value);
      if (date == 0) return false;
      // Min needs the extra test because 0 stands for "none yet" and would be smaller than every
      // date; for Max the 0 works as a start value.
      if (dates.Min == 0 || date < dates.Min) dates.Min = date;
      if (date > dates.Max) dates.Max = date;
      return true;
    }
  }
  return true;
}

// False is no verdict on the row: Record then goes through it again the slow way and decides. That
// is why nothing may be counted before the whole row has passed.
bool TCsvTableCheck::PassesPlain(std::string_view record) {
  const size_t declared = FTable.Columns.size();
  if (declared == 0) return false;
  const char delimiter = FTable.ColumnDelimiter;
  const char quote = FTable.TextEncapsulator;
  // Works on a copy, so that dates of a row given up halfway are not counted a second time by
  // Record.
  TDateTally dates = FDates;
  size_t pos = 0;
  for (size_t i = 0; i < declared; ++i) {
    std::string_view value;
    if (quote != '\0' && pos < record.size() && record[pos] == quote) {
      const size_t q = FindByte(record, quote, pos + 1);
      if (q == std::string_view::npos) return false;
      // A doubled quote needs an unquoted copy, which only SplitFields makes.
      if (q + 1 < record.size() && record[q + 1] == quote) return false;
      value = record.substr(pos + 1, q - pos - 1);
      pos = q + 1;
      if (pos < record.size() && record[pos] != delimiter) return false;
    } else {
      const size_t end = FindByte(record, delimiter, pos);
      const size_t stop = end == std::string_view::npos ? record.size() : end;
      value = record.substr(pos, stop - pos);
      // In both branches `pos` now stands on the delimiter or at the end of the record, which the
      // field count test relies on.
      pos = stop;
    }
    // The last declared field ends the record; every other one ends at a delimiter.
    if ((i + 1 == declared) != (pos == record.size())) return false;
    // Steps over the delimiter. When that reaches the end, the next field is empty, as in
    // SplitFields.
    ++pos;
    // Text columns take any value: skip the call for them, they are most of the row.
    if (FTable.Columns[i].Kind != TColumnKind::AlphaNumeric && !ValueFits(i, value, dates)) {
      return false;
    }
  }
  ++FRecords;
  FDates = dates;
  return true;
}

// Each record passes here once. FLine counts every one, the header included, for the line numbers
// in findings; FRecords counts data rows that could be split. `record` may be a view into FCarry,
// so the caller clears that only afterwards.
void TCsvTableCheck::Record(std::string_view record) {
  if (FGaveUp || TooLong(record.size())) return;
  ++FLine;
  // The first record takes the slow way, because it may be a header and must not be counted as
  // data.
  if (FLine > 1 && PassesPlain(record)) return;
  if (!SplitFields(record, FFields)) {
    Report([&] {
      return Format(Translate("Zeile %d: Textbegrenzer nicht richtig geschlossen"),
                    static_cast<int>(FLine));
    });
    return;
  }
  const size_t declared = FTable.Columns.size();
  if (FLine == 1) {
    if (IsHeader(FFields)) return;
    // A first row of text where a declared number or date stands is a header row with other
    // names.
    bool looksLikeHeader = FFields.size() >= declared && declared > 0;
    // Guards tables of text columns only: nothing there tells a header from data, so the first row
    // is checked as data. With a text and a Numeric column, "Name;Betrag" is reported as a header
    // that does not match, while "Name;12,50" is data.
    bool anyTyped = false;
    for (size_t i = 0; i < declared && looksLikeHeader; ++i) {
      if (FTable.Columns[i].Kind == TColumnKind::AlphaNumeric) continue;
      anyTyped = true;
      const std::string_view raw = FFields[i];
      looksLikeHeader = !raw.empty() && !IsDigit(raw[0]) && raw[0] != '-';
    }
    if (looksLikeHeader && anyTyped) {
      FFindings.Add(FSubject, Translate("Die Kopfzeile stimmt nicht mit den Spaltennamen überein"));
      return;
    }
  }
  ++FRecords;
  // The value checks pair fields with columns by index, so they run only when both counts agree.
  if (FFields.size() != declared) {
    Report([&] {
      return Format(Translate("Zeile %d hat %d Felder statt %d"), static_cast<int>(FLine),
                    static_cast<int>(FFields.size()), static_cast<int>(declared));
    });
    return;
  }
  for (size_t i = 0; i < declared; ++i) {
    const TIndexColumn& column = FTable.Columns[i];
    const std::string_view value = FFields[i];
    // Tallies straight into FDates: valid dates count even when another value of the row is wrong.
    // Each wrong value gives its own finding.
    const bool ok = ValueFits(i, value, FDates);
    if (!ok) {
      Report([&] {
        return Format(Translate("Zeile %d, Spalte %s: \"%s\" ist kein Wert vom Typ %s"),
                      static_cast<int>(FLine), Utf8ToCp1252(column.Name), Shown(value),
                      TypeName(column));
      });
    }
  }
}

}  // namespace jornavo
