// UnitCsvCheck -- checks the rows of one CSV table against its declared columns as they stream.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verify/UnitExportIndex.h"
#include "verify/UnitVerifyFindings.h"

namespace jornavo {

// A date format of YYYY, MM, DD and literal characters, taken apart once so that each value of a
// column is only matched against it.
class TDateFormat {
 public:
  explicit TDateFormat(std::string_view format);
  // yyyymmdd, 0 when the value does not match or is no calendar day.
  int32_t Parse(std::string_view value) const;
  size_t Size() const { return FSize; }

 private:
  enum class TPartKind { Year, Month, Day };
  struct TPart {
    TPartKind Kind;
    size_t At;
    size_t Width;
  };
  struct TLiteral {
    size_t At;
    char Byte;
  };
  size_t FSize = 0;
  bool FComplete = false;     // year, month and day all present
  std::vector<TPart> FParts;  // in the order of the format: a repeated part takes the last value
  std::vector<TLiteral> FLiterals;
};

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
  // A record longer than kMaxRecordBytes ends the check of the table (a finding): no row of a
  // journal comes near it, and a table without line ends must not fill the memory. Safe to ask
  // from another thread, so the reader can stop too.
  bool GaveUp() const { return FGaveUp; }

  static constexpr size_t kMaxRecordBytes = 1 << 20;

  int64_t Records() const { return FRecords; }
  int64_t ZeroDates() const { return FDates.Zero; }
  // yyyymmdd of the smallest and largest real date, 0 when none.
  int32_t MinDate() const { return FDates.Min; }
  int32_t MaxDate() const { return FDates.Max; }

 private:
  struct TDateTally {
    int64_t Zero = 0;
    int32_t Min = 0;
    int32_t Max = 0;
  };
  void Record(std::string_view record);
  // Adds a finding whose text is made only when it is spelled out.
  template <class TText>
  void Report(TText text) {
    FFindings.Add(FSubject, FFindings.WouldList(FSubject) ? text() : std::string());
  }
  // Gives up on a record that grew past the limit; true when it did.
  bool TooLong(size_t size);
  // The common row in one pass, each value checked as it is split off: false when the row needs
  // a closer look (a finding, a doubled quote), and then nothing of this pass is kept.
  bool PassesPlain(std::string_view record);
  // The next record delimiter in `text` at or after `from`, or npos.
  size_t FindDelimiter(std::string_view text, size_t from) const;
  bool IsHeader(const std::vector<std::string_view>& fields) const;
  // Whether a value parses as the type of column `index`; counts its date in `dates`.
  bool ValueFits(size_t index, std::string_view value, TDateTally& dates) const;
  bool SplitFields(std::string_view record, std::vector<std::string_view>& fields);

  const TIndexTable& FTable;
  std::string FSubject;
  TVerifyFindings& FFindings;
  std::vector<std::vector<std::string>> FHeaderNames;
  std::vector<TDateFormat> FDateFormats;  // one per column; used for Date columns only
  std::string FCarry;                     // an unfinished record from the last piece
  std::vector<std::string_view> FFields;
  std::deque<std::string> FUnquoted;  // values of quoted fields with doubled quotes undone
  int64_t FLine = 0;
  int64_t FRecords = 0;
  TDateTally FDates;
  std::atomic<bool> FGaveUp{false};
};

// A value against a date format of YYYY, MM, DD and literal characters: yyyymmdd, 0 when it
// does not match or is no calendar day.
int32_t ParseDateValue(std::string_view value, std::string_view format);
bool IsNumericValue(std::string_view value, int accuracy, char decimalSymbol, char grouping);

}  // namespace jornavo
