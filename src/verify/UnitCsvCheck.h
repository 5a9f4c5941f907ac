// UnitCsvCheck -- checks the rows of one CSV table against its declared columns as they stream.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verify/UnitExportIndex.h"
#include "verify/UnitVerifyFindings.h"

namespace jornavo {

// Fed with the table's bytes in any pieces: every record has exactly the declared number of
// fields, every value parses as its declared type (Numeric with its Accuracy, Date in its
// Format; a date of only zeros is counted apart), and a first row of column names matches the
// declared names (or one of `headerNames`, each a list of names, when given). Finish checks the
// last record and the table's Validity range against the real dates found.
class TCsvTableCheck {
 public:
  TCsvTableCheck(const TIndexTable& table, std::string subject, TVerifyFindings& findings,
                 std::vector<std::vector<std::string>> headerNames = {});

  void Feed(std::string_view bytes);
  void Finish();

  int64_t Records() const { return FRecords; }
  int64_t ZeroDates() const { return FZeroDates; }
  // yyyymmdd of the smallest and largest real date, 0 when none.
  int32_t MinDate() const { return FMinDate; }
  int32_t MaxDate() const { return FMaxDate; }

 private:
  void Record(std::string_view record);
  // The next record delimiter in `text` at or after `from`, or npos.
  size_t FindDelimiter(std::string_view text, size_t from) const;
  bool IsHeader(const std::vector<std::string_view>& fields) const;
  void CheckValue(const TIndexColumn& column, std::string_view value);
  bool SplitFields(std::string_view record, std::vector<std::string_view>& fields);

  const TIndexTable& FTable;
  std::string FSubject;
  TVerifyFindings& FFindings;
  std::vector<std::vector<std::string>> FHeaderNames;
  std::string FCarry;  // an unfinished record from the last piece
  std::vector<std::string_view> FFields;
  std::deque<std::string> FUnquoted;  // values of quoted fields with doubled quotes undone
  int64_t FLine = 0;
  int64_t FRecords = 0;
  int64_t FZeroDates = 0;
  int32_t FMinDate = 0;
  int32_t FMaxDate = 0;
};

// A value against a date format of YYYY, MM, DD and literal characters: yyyymmdd, 0 when it
// does not match or is no calendar day.
int32_t ParseDateValue(std::string_view value, std::string_view format);
bool IsNumericValue(std::string_view value, int accuracy, char decimalSymbol, char grouping);

}  // namespace jornavo
