// UnitJournalRecord -- what the check report tells of one journal of a run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "util/UnitDateTime.h"

namespace jornavo {

struct TJournalRecord {
  std::string SourcePath;   // the journal as the run was given it
  std::string RawDataPath;  // "RawData/..." relative to the export, empty without a copy
  std::string Sha256;       // of the bytes read for the conversion
  std::string ModelName;    // Windows-1252
  std::string TableFile;    // the archive (or, in extraction mode, the CSV) written
  std::string TableSha256;  // of TableFile's bytes as written, empty when not taken then
  bool Failed = false;
  bool Discarded = false;     // the run was stopped while it was converted: nothing of it is kept
  int64_t Receipts = 0;       // every receipt the walk closed, skipped copies included
  int64_t SalesReceipts = 0;  // receipts relevant to the turnover
  int64_t Written = 0;        // receipts whose rows were written
  int64_t SkippedCopies = 0;  // repeated copies of a receipt, not written again
  TDateTime MinDate = 0;
  TDateTime MaxDate = 0;
  std::string RecordAccount;  // where every record went, one line (Windows-1252, as logged)
  struct TDamagedSpan {
    uint64_t First, Last;         // records, counted from 0
    uint64_t FirstByte, EndByte;  // byte offsets; EndByte one past the span
  };
  std::vector<TDamagedSpan> DamagedSpans;  // records skipped as damaged

  // The missing receipt numbers, those out of order and those lacking beside a recall or
  // sign-on/off (not counted as missing) as the completeness report finds them, and its open
  // days (day numbers of TDateTime).
  std::vector<std::pair<int64_t, int64_t>> NumbersMissing;
  std::vector<std::pair<int64_t, int64_t>> NumbersOutOfOrder;
  std::vector<std::pair<int64_t, int64_t>> NumbersNotCounted;
  std::vector<std::pair<int, int>> DaysMissing;
  // Written receipts that made no CSV row (a drawer opening, an info receipt): their count and
  // their numbers as runs in file order, so the numbers absent from the CSV can be told apart
  // from the ones missing in the journal.
  int64_t ReceiptsWithoutRows = 0;
  std::vector<std::pair<int64_t, int64_t>> NumbersWithoutRows;
  struct TReset {
    TDateTime When;
    int32_t Number;
    // The calendar day it is drawn on: its own, or for a reset without a date (the register's
    // clock starts again with it) the day of the next receipt that has one; 0 while unknown.
    int Day = 0;
  };
  // Receipt numbers (0 aside) as the journal holds them: runs of consecutive numbers in file
  // order, so a counter that wraps shows as 1-9999, 1-3245.
  std::vector<std::pair<int64_t, int64_t>> NumberRuns;
  std::vector<TReset> Resets;
  std::map<int, int> ReceiptsPerDay;  // day number -> receipts
  struct TNotice {
    bool IsError;
    std::string Text;  // Windows-1252, as logged
  };
  std::vector<TNotice> Notices;  // the warnings and errors logged while it was converted
};

// Adds a receipt number to runs in file order: the next number extends the last run, the same
// number again adds nothing, any other starts a new run.
void AddNumberToRuns(std::vector<std::pair<int64_t, int64_t>>& runs, int64_t number);

}  // namespace jornavo
