// ReceiptSummaryTest -- the date range and the counts of a journal, taken receipt by receipt.
#include <gtest/gtest.h>

#include <vector>

#include "analyzer/UnitReceiptSummary.h"
#include "util/UnitDateTime.h"

namespace jornavo {
namespace {

TEST(ReceiptTotals, MinimumSkipsResetsAndTakesZeroDatesOfOtherReceipts) {
  // The cases fill this by position, date, reset, reg, and omitted flags stay false: {day + 2,
  // false, true} is a dated receipt that is no reset but counts in reg.
  struct Rcpt {
    TDateTime date;
    bool reset = false;
    bool reg = false;
  };
  const TDateTime day = 44278.5;  // 23 March 2021, noon
  struct Case {
    const char* name;
    std::vector<Rcpt> rcpts;
    // Stays at 31 December 2300 unless a receipt that is no reset has an earlier date, so a lone
    // receipt of 1 January 2301 moves only max.
    TDateTime min;
    TDateTime max;
    // Resets count here too: of the two in "only resets", one has reg set, which gives 1.
    int32_t reg;
  } cases[] = {
      {"none", {}, EncodeDate(2300, 12, 31), 0, 0},
      {"only resets", {{0, true}, {0, true, true}}, EncodeDate(2300, 12, 31), 0, 1},
      {"a reset before dated receipts",
       {{0, true, true}, {day + 2, false, true}, {day}},
       day,
       day + 2,
       2},
      {"a zero date of a receipt that is no reset", {{day}, {0}, {day + 1}}, 0, day + 1, 0},
      {"beyond the start value",
       {{EncodeDate(2301, 1, 1)}},
       EncodeDate(2300, 12, 31),
       EncodeDate(2301, 1, 1),
       0},
  };
  for (const Case& c : cases) {
    // New for each case, since a minimum of 0 would carry over into the next.
    TReceiptTotals totals;
    for (const Rcpt& r : c.rcpts) {
      TReceiptSummary s;
      s.Date = r.date;
      s.IsReset = r.reset;
      s.IsRegmode = r.reg;
      totals.Add(s);
    }
    EXPECT_EQ(totals.MinDate(), c.min) << c.name;
    EXPECT_EQ(totals.MaxDate(), c.max) << c.name;
    EXPECT_EQ(totals.RegRcpts(), c.reg) << c.name;
    EXPECT_EQ(totals.Count(), c.rcpts.size()) << c.name;
  }
}

}  // namespace
}  // namespace jornavo
