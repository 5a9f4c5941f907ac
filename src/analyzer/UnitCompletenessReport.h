// UnitCompletenessReport -- gaps in the receipt numbers and days without receipts, for the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/UnitReceiptSummary.h"

namespace jornavo {

enum class TReportEntryKind { Msg, Warning };

struct TReportEntry {
  TReportEntryKind Kind;
  std::string Text;  // Windows-1252, translated and formatted
};

// The days on which a receipt was made: one bit per day over the range seen so far.
class TDaySet {
 public:
  void Add(int day);
  bool Contains(int day) const;
  size_t HeldBytes() const { return FWords.capacity() * sizeof(uint64_t); }

 private:
  int64_t FBase = 0;  // the day of bit 0 of the first word, a multiple of 64
  std::vector<uint64_t> FWords;
};

// Receipt numbers, free of repeats once sorted; the additions are sorted in batches, so the
// set holds little more than its distinct numbers whatever the order they come in.
class TNumberSet {
 public:
  void Add(int32_t n);
  std::vector<int32_t> Sorted() const;
  size_t HeldBytes() const { return FItems.capacity() * sizeof(int32_t); }

 private:
  void Compact();
  std::vector<int32_t> FItems;
  size_t FCompacted = 0;  // size after the last sorting
};

// Receipt numbers as ranges of consecutive numbers: a run in file order stays one entry, and the
// entries are sorted and merged in batches, so the set holds about one entry per jump in the
// numbers, whatever order they come in.
class TNumberRanges {
 public:
  using TRange = std::pair<int64_t, int64_t>;
  void Add(int64_t n);
  std::vector<TRange> Sorted() const;  // merged, ascending
  size_t HeldBytes() const { return FItems.capacity() * sizeof(TRange); }

 private:
  void Compact();
  std::vector<TRange> FItems;
  size_t FCompacted = 0;  // size after the last merge
};

// What the number check found: the missing numbers, the numbers that came out of order (in
// the journal, but not where the steps between receipts expected them) and the numbers the
// journal lacks beside a recall or sign-on/off receipt, which the check does not count as
// missing; as ranges, one counter cycle after the other and ascending within a cycle.
struct TNumberFindings {
  std::vector<std::pair<int64_t, int64_t>> Missing;
  std::vector<std::pair<int64_t, int64_t>> OutOfOrder;
  std::vector<std::pair<int64_t, int64_t>> NotCounted;
  int64_t MissingCount = 0;
  int64_t OutOfOrderCount = 0;
};

// Fed with every receipt of a journal in file order (skipped copies included) as it closes; it
// keeps what the report needs of them: the first, last and earliest days, the set of receipt
// days, the recall and sign-on/off numbers, the steps in the numbers that may be gaps, the
// numbers seen in each counter cycle and the walk's receipt warnings. Its memory follows the
// days, the gaps, the jumps and the special receipts, not the number of receipts.
//
// A counter cycle ends where the counter wraps (1 after all nines, or after a cycle that reached
// all nines) and where a reset receipt comes. A number inside a step's gap that occurs anywhere
// else in the same cycle is not missing but out of order. Just after a wrap, a number far above
// the new cycle's (nearer the end of the lap before) that the lap before lacks is a late receipt
// of that lap: it counts there and makes no step here.
class TCompletenessReport {
 public:
  void Add(const TReceiptSummary& receipt);

  // The entries in log order: the receipt warnings, the number report, the day report. Empty for
  // fewer than two receipts.
  std::vector<TReportEntry> Entries() const;
  // Writes those entries to the session log (LogMsg / LogWarning).
  void Write() const;

  // The same findings as ranges, for the check report: the receipt numbers and the open days
  // (first, last, as TDateTime day numbers), in order. Empty for fewer than two receipts.
  TNumberFindings NumberFindings() const;
  std::vector<std::pair<int, int>> MissingDayRanges() const;

  size_t ReceiptCount() const { return FCount; }
  size_t GapCount() const;  // steps kept until the end
  // The capacity of everything it keeps, in bytes.
  size_t HeldBytes() const;

 private:
  // A step from P to C of 2 or more in consecutive receipts, neither 0 and no wrap of the
  // counter; a gap unless P or C turns out to be a recall or sign-on/off number.
  struct TStep {
    int32_t P;
    int32_t C;
  };

  struct TCycle {
    TNumberRanges Seen;
    std::vector<TStep> Gaps;
    int32_t Lap = 0;      // the all-nines number the wrap that began it came from; 0: no wrap
    int32_t Highest = 0;  // the highest number in it so far
  };

  int FirstReportDay() const;
  bool IsLate(int32_t c) const;
  // The numbers inside the steps, merged.
  static std::vector<std::pair<int64_t, int64_t>> GapRanges(const std::vector<TStep>& steps);

  size_t FCount = 0;
  int32_t FPrevCCNo = 0;  // of the receipt before, a late one aside
  int FFirstDay = 0;
  int FLastDay = 0;
  int FEarliestDay = 0;  // the earliest day other than 1 January 2000
  bool FHasEarliest = false;
  TDaySet FDays;
  TNumberSet FSkipped;  // recall and supervisor sign-on/off numbers
  std::vector<TCycle> FCycles;
  std::vector<std::pair<int64_t, int64_t>> FLapBeforeGaps;  // of the cycle a wrap ended
  std::vector<std::string> FWarnings;
};

}  // namespace jornavo
