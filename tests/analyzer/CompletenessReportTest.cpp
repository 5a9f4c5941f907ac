// CompletenessReportTest -- missing receipt numbers and missing days, as the log receives them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analyzer/UnitCompletenessReport.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "support/LogCapture.h"
#include "util/QuarnTools.h"
#include "util/UnitDateTime.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {
namespace {

// Short names keep the expectation tables readable. Describe tests for W alone, so an entry of
// another kind prints as "M".
constexpr auto W = TReportEntryKind::Warning;
constexpr auto M = TReportEntryKind::Msg;

// Short form of a receipt for the tables. It is filled by position, so the order of the members
// matters: {9, Fri, false, 2} is number 9 with sign-on/off value 2. Trailing members may be left
// out and keep their defaults.
struct Rcpt {
  int32_t ccno;
  TDateTime date;
  bool recall = false;
  uint8_t signOnOff = 0;
  // Goes into the summary as it stands, without conversion. A letter outside ASCII must therefore
  // be written as its Windows-1252 byte, such as \xE4, while the texts in Expected are UTF-8.
  const char* warning = "";
  bool reset = false;
};

// One entry the report must produce. Check converts the text before comparing, so the tables can
// hold umlauts as they are typed.
struct Expected {
  TReportEntryKind kind;
  const char* text;  // UTF-8
};

// Day numbers as literals: the date helpers of other files are not ready during static start-up.
constexpr TDateTime Fri = 44274;  // Friday, 19 March 2021
// The four days are consecutive, 44274 to 44277, so Friday to Monday leaves exactly Saturday and
// Sunday open.
constexpr TDateTime Sat = Fri + 1, Sun = Fri + 2, Mon = Fri + 3;
// The report takes this date on a first receipt as "not set" and never counts it as a missing day.
constexpr TDateTime Jan1st2000 = 36526;

// Expected in front of the oldest date whenever days are missing, whatever their number.
const char* const DayNote =
    "Es kann vorkommen, dass z.B. nach Master-Reset das Datum des ersten Bons nicht gesetzt ist, "
    "so dass der Datumsbereich scheinbar unvollständig ist.";

TReceiptSummary Summary(const Rcpt& r) {
  TReceiptSummary s;
  s.CCNo = r.ccno;
  // Day 44274 becomes 44274.5, noon of the same Friday. A report that compared dates without
  // cutting off the fraction would fail throughout the tables.
  s.Date = r.date + 0.5;  // a time of day must not matter
  s.FlgRecallTransaction = r.recall;
  s.IsSupervisorSignOnOff = r.signOnOff;
  s.WarningMsg = r.warning;
  s.IsReset = r.reset;
  return s;
}

// The report fed with the receipts in order, as the walk feeds it.
TCompletenessReport ReportOf(const std::vector<Rcpt>& rcpts) {
  TCompletenessReport report;
  for (const Rcpt& r : rcpts)
    report.Add(Summary(r));
  return report;
}

// One line for each entry, with its kind in front. Comparing the joined text checks kind, wording,
// order and number of entries at once, and a failure prints both lists in full. No entries give an
// empty string, which the random test uses to tell silent journals apart.
std::string Describe(const std::vector<TReportEntry>& entries) {
  std::string s;
  for (const TReportEntry& e : entries) {
    s += (e.Kind == W ? "W " : "M ") + e.Text + "\n";
  }
  return s;
}

class CompletenessReportTest : public ::testing::Test {
 protected:
  // Language and date formats are global state that another test may have left different, and the
  // expected texts are German with dates like 20.03.2021. The two asserts tie the literal day
  // numbers to the real date helper, which can be called by now.
  void SetUp() override {
    UILanguage = 1;
    platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
    ASSERT_EQ(Fri, EncodeDate(2021, 3, 19));
    ASSERT_EQ(Jan1st2000, EncodeDate(2000, 1, 1));
  }

  static void Check(const char* name, const std::vector<Rcpt>& rcpts,
                    const std::vector<Expected>& expected) {
    // Built with the same entry type as the report's own result, so both sides pass through
    // Describe and can differ only in content.
    std::vector<TReportEntry> want;
    for (const Expected& e : expected)
      want.push_back({e.kind, Utf8ToCp1252(e.text)});
    EXPECT_EQ(Describe(ReportOf(rcpts).Entries()), Describe(want)) << name;
  }
};

// A step from one number to the next opens a gap when it rises by 2 or more and neither number is
// 0. What counts as missing is what lies in between and is not seen anywhere in the same count.
// With 1, 3, 3, 6, 2, 3 the steps lack 2 and then 4 and 5, but 2 arrives later, so two remain. A
// recall or sign-on number at either end exempts the whole step, even if that receipt comes later
// in the file.
TEST_F(CompletenessReportTest, NumberGaps) {
  // The wrap cases turn on which lap a number belongs to. After 9995, 9997, 9999, 1, 2 the number
  // 9996 lies 9994 above the new lap's highest, more than half of 9999, and the old lap lacks it,
  // so it fills that gap. The following 4 is then compared with 2, not with 9996, which leaves
  // 9998 and 3 missing. The number 9000 after 9998, 9999, 1, 2 is just as far up but was never
  // lacking before, so 3 to 8999 are missing: 8997 numbers.
  struct Case {
    const char* name;
    // In the order of the file, which decides the steps. A number 0 joins no pair: 3, 0, 9 reports
    // nothing because neither 3 to 0 nor 0 to 9 is a step.
    std::vector<Rcpt> rcpts;
    // An empty list means the report stays silent. The count is given for every gap, the list only
    // below 15 missing numbers. The list runs count by count: in the reset case 4 and 5 come
    // before 2 and 3.
    std::vector<Expected> expected;
  } cases[] = {
      {"5 then 9",
       {{5, Fri}, {9, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 3 Bon(s)"},
        {W, "Fehlende Bonnummern:6,7,8"}}},
      {"gaps add up, repeats and steps back report nothing, a number that comes later is there",
       {{1, Fri}, {3, Fri}, {3, Fri}, {6, Fri}, {2, Fri}, {3, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 2 Bon(s)"},
        {W, "Fehlende Bonnummern:4,5"}}},
      {"numbers out of order are not missing, whether they come later or earlier",
       {{1, Fri}, {2, Fri}, {5, Fri}, {3, Fri}, {4, Fri}, {6, Fri}, {8, Fri}, {7, Fri}},
       {}},
      {"a number missing from two steps is missing once",
       {{1, Fri}, {5, Fri}, {3, Fri}, {5, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 2 Bon(s)"},
        {W, "Fehlende Bonnummern:2,4"}}},
      {"out of order before the wrap",
       {{9996, Fri}, {9998, Fri}, {9997, Fri}, {9999, Fri}, {1, Fri}, {2, Fri}},
       {}},
      {"a late receipt of the lap before the wrap fills its gap there and makes no step here",
       {{9995, Fri}, {9997, Fri}, {9999, Fri}, {1, Fri}, {2, Fri}, {9996, Fri}, {4, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 2 Bon(s)"},
        {W, "Fehlende Bonnummern:9998,3"}}},
      {"a far jump after the wrap that the lap before does not lack is a gap",
       {{9998, Fri}, {9999, Fri}, {1, Fri}, {2, Fri}, {9000, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 8997 Bon(s)"}}},
      {"a number of the next lap does not fill a gap of this one",
       {{1, Fri}, {4, Fri}, {9999, Fri}, {1, Fri}, {2, Fri}, {3, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 9996 Bon(s)"}}},
      {"a reset begins a new count",
       {{3, Fri}, {6, Fri}, {0, Fri, false, 0, "", true}, {1, Fri}, {4, Fri}, {5, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 4 Bon(s)"},
        {W, "Fehlende Bonnummern:4,5,2,3"}}},
      {"9999 then 1 wraps", {{9999, Fri}, {1, Fri}}, {}},
      {"999999 then 1 wraps", {{999999, Fri}, {1, Fri}}, {}},
      {"9998 then 1 steps back", {{9998, Fri}, {1, Fri}}, {}},
      {"number 0 breaks the pair", {{3, Fri}, {0, Fri}, {9, Fri}}, {}},
      {"recall 7 then 12", {{7, Fri, true}, {12, Fri}}, {}},
      {"a recall number anywhere exempts its pairs",
       {{3, Fri}, {12, Fri}, {20, Fri}, {12, Fri, true}},
       {}},
      {"sign-on number", {{4, Fri}, {9, Fri, false, 1}}, {}},
      {"recall with number 0 exempts nothing",
       {{0, Fri, true}, {4, Fri}, {6, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 1 Bon(s)"},
        {W, "Fehlende Bonnummern:5"}}},
      {"14 missing are listed",
       {{1, Fri}, {16, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 14 Bon(s)"},
        {W, "Fehlende Bonnummern:2,3,4,5,6,7,8,9,10,11,12,13,14,15"}}},
      {"15 missing: count only",
       {{1, Fri}, {17, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 15 Bon(s)"}}},
      {"16 missing: count only",
       {{1, Fri}, {18, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 16 Bon(s)"}}},
      {"a huge gap is counted, not listed",
       {{1, Fri}, {999999, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 999997 Bon(s)"}}},
  };
  // Check uses a non-fatal expectation, so one failing case does not hide the ones after it.
  for (const Case& c : cases)
    Check(c.name, c.rcpts, c.expected);
}

// The range runs from the date of the first receipt to the date of the last one, not from the
// smallest to the largest, so Monday followed by Friday of the week before opens nothing. A
// receipt fills its day even if its number is 0. The numbers in these cases have no gaps, so only
// day entries can appear.
TEST_F(CompletenessReportTest, MissingDays) {
  // With a first date of 0 and Monday 44277 as the last, days 1 to 44276 are candidates. Taking
  // out 1 January 2000 leaves the 44275 that are expected; day 0 itself is not counted, although
  // it is named as the oldest date.
  struct Case {
    const char* name;
    std::vector<Rcpt> rcpts;
    // Entries come in a fixed order: the count, the note, the oldest date, and then at most one
    // more. That last one is the remark on Sundays if all open days are Sundays, otherwise the
    // list if there are fewer than 90 days.
    std::vector<Expected> expected;
  } cases[] = {
      {"Friday to Monday",
       {{1, Fri}, {2, Fri}, {3, Mon}},
       {{W, "Der Datumsbereich ist unvollständig: Es fehlen 2 Tage(e)"},
        {M, DayNote},
        {M, "Das älteste ermittelte Datum ist: Freitag, 19. März 2021"},
        {W, "Fehlende Tage:20.03.2021,21.03.2021"}}},
      {"only one receipt on the Friday",
       {{1, Fri}, {2, Mon}},
       {{W, "Der Datumsbereich ist unvollständig: Es fehlen 2 Tage(e)"},
        {M, DayNote},
        {M, "Das älteste ermittelte Datum ist: Freitag, 19. März 2021"},
        {W, "Fehlende Tage:20.03.2021,21.03.2021"}}},
      {"only a Sunday",
       {{1, Sat}, {2, Mon}},
       {{W, "Der Datumsbereich ist unvollständig: Es fehlen 1 Tage(e)"},
        {M, DayNote},
        {M, "Das älteste ermittelte Datum ist: Samstag, 20. März 2021"},
        {W, "Es handelt sich ausschließlich um Sonntage."}}},
      {"a first receipt of 1 January 2000 starts at the earliest other date",
       {{1, Jan1st2000}, {2, Sat}, {3, Fri}, {4, Mon}},
       {{W, "Der Datumsbereich ist unvollständig: Es fehlen 1 Tage(e)"},
        {M, DayNote},
        {M, "Das älteste ermittelte Datum ist: Freitag, 19. März 2021"},
        {W, "Es handelt sich ausschließlich um Sonntage."}}},
      {"a first date 0 opens every day since 31 December 1899, without a list",
       {{1, 0}, {2, Mon}},
       {{W, "Der Datumsbereich ist unvollständig: Es fehlen 44275 Tage(e)"},
        {M, DayNote},
        {M, "Das älteste ermittelte Datum ist: Samstag, 30. Dezember 1899"}}},
      {"1 January 2000 is never open",
       {{1, EncodeDate(1999, 12, 31)}, {2, EncodeDate(2000, 1, 2)}},
       {}},
      {"a day whose only receipt has number 0 is not open", {{1, Fri}, {0, Sat}, {5, Sun}}, {}},
      {"last before first opens nothing", {{1, Mon}, {2, Fri}}, {}},
  };
  for (const Case& c : cases)
    Check(c.name, c.rcpts, c.expected);
}

// Pins the limit from both sides: 89 open days are listed, 90 are only counted.
TEST_F(CompletenessReportTest, NinetyOpenDaysOrMoreAreNotListed) {
  for (const int open : {89, 90}) {
    // A Monday and the Monday after `open` missing days: never only Sundays.
    const std::vector<TReportEntry> entries = ReportOf({{1, Mon}, {2, Mon + open + 1}}).Entries();
    // Fatal, because front() and back() below need at least one entry.
    ASSERT_FALSE(entries.empty()) << open;
    // The day count is the first entry because the receipt numbers 1 and 2 leave no gap and
    // neither receipt carries a warning.
    EXPECT_EQ(entries.front().Text, Utf8ToCp1252("Der Datumsbereich ist unvollständig: Es fehlen " +
                                                 std::to_string(open) + " Tage(e)"));
    // rfind with position 0 can match only at the start, so this is a prefix test. With 90 days
    // the last entry is the oldest date, which does not match.
    const bool listed = entries.back().Text.rfind("Fehlende Tage:", 0) == 0;
    EXPECT_EQ(listed, open < 90) << open;
    if (listed) {
      // The heading has 14 characters, each date 10, and there is one comma fewer than dates: 14 +
      // 890 + 88 = 992 for 89 days.
      EXPECT_EQ(entries.back().Text.size(), 14 + open * 10 + (open - 1)) << "no trailing comma";
    }
  }
}

// Below two receipts there is no pair and no range, and the report then drops even the warning of
// the single receipt.
TEST_F(CompletenessReportTest, ReceiptWarningsComeFirstAndOnlyFromTwoReceiptsOn) {
  Check("one receipt writes nothing", {{1, Fri, false, 0, "Bon #1 wurde abgebrochen"}}, {});
  // Both receipts carry a warning, number 2 is missing between 1 and 3, and Saturday is missing
  // between Friday and Sunday, so each group appears and their order can be seen. Warnings keep
  // the order of the receipts.
  Check("warnings, then numbers, then days",
        {{1, Fri, false, 0, "Bon #1 19.03.2021 10:30 wurde abgebrochen"},
         {3, Sun, false, 0, "Bon #3 21.03.2021 10:31 unvollst\xE4ndig"}},
        {{W, "Bon #1 19.03.2021 10:30 wurde abgebrochen"},
         {W, "Bon #3 21.03.2021 10:31 unvollständig"},
         {W, "Die Bonnummern sind unvollständig: Es fehlen 1 Bon(s)"},
         {W, "Fehlende Bonnummern:2"},
         {W, "Der Datumsbereich ist unvollständig: Es fehlen 1 Tage(e)"},
         {M, DayNote},
         {M, "Das älteste ermittelte Datum ist: Freitag, 19. März 2021"},
         {W, "Fehlende Tage:20.03.2021"}});
}

// The other tests look at Entries(); this one checks that Write() passes the same entries on to
// the log with their kinds kept apart.
TEST_F(CompletenessReportTest, WritesWarningsAndMessagesToTheSessionLog) {
  // Set up before Write() so that the capture is in place when the entries are logged.
  test::LogCapture log;
  ReportOf({{1, Fri}, {3, Sun}}).Write();
  // Missing number 2 (count and list), missing Saturday (count and list); note and oldest date
  // are messages.
  EXPECT_EQ(log.WarningCount(), 4);
  // The log text is in the code page of the report, so a search text with umlauts has to be
  // converted first. The plain ASCII one can be used directly.
  const std::string text = log.Text();
  EXPECT_NE(text.find("Fehlende Bonnummern:2"), std::string::npos) << text;
  EXPECT_NE(text.find(Utf8ToCp1252("Das älteste ermittelte Datum ist: Freitag, 19. März 2021")),
            std::string::npos)
      << text;
}

TEST_F(CompletenessReportTest, StaysFastForHugeRangesAndManyReceipts) {
  // A journal of 300000 receipts whose first one is dated 0: about 44000 open days and one
  // membership test per pair against 100000 recall numbers.
  const auto start = std::chrono::steady_clock::now();
  // The first receipt fixes the start of the range at day 0; the rest are added one by one below,
  // without building a table of 300000 entries.
  TCompletenessReport report = ReportOf({{1, 0}});
  for (int i = 2; i <= 300000; ++i) {
    TReceiptSummary s;
    // The remainder changes nothing for i up to 300000, so the numbers run on from 1 without a gap
    // and no number entries are expected.
    s.CCNo = i % 999999;
    // Whole-number division: 1000 receipts share a day, and the dates go from Friday to 300 days
    // later without a hole. All open days therefore lie before that Friday.
    s.Date = Fri + i / 1000;
    s.FlgRecallTransaction = i % 3 == 0;
    report.Add(s);
  }
  // Taken inside the measured time, since the gaps and open days are worked out for this result as
  // well as while adding. The clock stops before any text is compared.
  const std::vector<TReportEntry> entries = report.Entries();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  EXPECT_LT(ms, 2000);
  // Count, note and oldest date. A list would be a fourth entry, but there are far more than 89
  // open days.
  ASSERT_EQ(entries.size(), 3u) << Describe(entries);
  // Open are days 1 to 44273 without 1 January 2000, which makes 44272, or Friday's number less 2.
  EXPECT_EQ(entries[0].Text, Utf8ToCp1252("Der Datumsbereich ist unvollständig: Es fehlen " +
                                          std::to_string(static_cast<int>(Fri) - 2) + " Tage(e)"));
}

// The report sees each receipt once, in file order, and keeps no list of them: what a later
// receipt shows (an earlier date, a recall number) must still reach the result.
TEST_F(CompletenessReportTest, LaterReceiptsStillDecide) {
  // In the case with two gaps, 2 to 9 are eight numbers and 12 to 16 are five. Together they make
  // 13, still below 15, so the list holds all of them. In the case with number 5 as a recall, the
  // step from 5 to 8 is exempt and only 2 and 3 remain.
  struct Case {
    const char* name;
    std::vector<Rcpt> rcpts;
    std::vector<Expected> expected;
  } cases[] = {
      {"the earliest day comes after the unset first date",
       {{1, Jan1st2000}, {2, Mon}, {3, Fri}, {4, Mon}},
       {{W, "Der Datumsbereich ist unvollständig: Es fehlen 2 Tage(e)"},
        {M, DayNote},
        {M, "Das älteste ermittelte Datum ist: Freitag, 19. März 2021"},
        {W, "Fehlende Tage:20.03.2021,21.03.2021"}}},
      {"days far after and far before the range do not close it",
       {{1, Fri}, {2, Fri + 1000}, {3, Fri - 1000}, {4, Mon}},
       {{W, "Der Datumsbereich ist unvollständig: Es fehlen 2 Tage(e)"},
        {M, DayNote},
        {M, "Das älteste ermittelte Datum ist: Freitag, 19. März 2021"},
        {W, "Fehlende Tage:20.03.2021,21.03.2021"}}},
      {"a sign-off after the step exempts its number",
       {{3, Fri}, {9, Fri}, {10, Fri}, {9, Fri, false, 2}},
       {}},
      {"only the step without a special number counts",
       {{1, Fri}, {4, Fri}, {5, Fri, true}, {8, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 2 Bon(s)"},
        {W, "Fehlende Bonnummern:2,3"}}},
      {"the list takes the first 14 of several gaps",
       {{1, Fri}, {10, Fri}, {11, Fri}, {17, Fri}},
       {{W, "Die Bonnummern sind unvollständig: Es fehlen 13 Bon(s)"},
        {W, "Fehlende Bonnummern:2,3,4,5,6,7,8,9,12,13,14,15,16"}}},
  };
  for (const Case& c : cases)
    Check(c.name, c.rcpts, c.expected);
}

TEST_F(CompletenessReportTest, SpecialNumbersAreFoundInAnyOrderAndAmount) {
  // Thousands of sign-on numbers in no order and with repeats, between an early recall number
  // and the step out of it at the end, which must stay exempt, and a plain gap, which must not.
  TCompletenessReport report;
  // The only receipt that marks 7 as a recall number. The 7 added at the end is an ordinary one,
  // so the exemption has to be remembered across everything in between.
  report.Add(Summary({7, Fri, true}));
  for (int i = 0; i < 5000; ++i) {
    // 7919 and 3000 have no common factor, so the first 3000 rounds hit each number from 100000 to
    // 102999 once in scattered order, and the last 2000 repeat some of them. The wide jumps among
    // these numbers open no gap, because both ends are sign-on numbers.
    report.Add(Summary({100000 + (i * 7919) % 3000, Fri, false, 1}));
  }
  // The step down to 7 is no gap, 7 to 12 is exempt through the early recall, 12 to 13 follows on,
  // and 13 to 16 lacks 14 and 15.
  for (const Rcpt& r : std::vector<Rcpt>{{7, Fri}, {12, Fri}, {13, Fri}, {16, Fri}}) {
    report.Add(Summary(r));
  }
  const std::vector<TReportEntry> entries = report.Entries();
  // Count and list of numbers only; all receipts are dated the same Friday, so no day can be open.
  ASSERT_EQ(entries.size(), 2u) << Describe(entries);
  EXPECT_EQ(entries[0].Text, Utf8ToCp1252("Die Bonnummern sind unvollständig: Es fehlen 2 Bon(s)"));
  EXPECT_EQ(entries[1].Text, "Fehlende Bonnummern:14,15");
}

TEST(DaySet, HoldsTheDaysItWasGivenAndNoOther) {
  // Runs forwards, backwards, across the zero day and with long jumps both ways.
  const std::vector<int> days = {44274, 44275, 44200, 44400, 0, 70000, -5, 64, 63, -64, -65, 1};
  // Filled side by side with a std::set that serves as the model. The numbers around 64 and -64
  // matter for a set that packs days in blocks of 64: dividing negative days toward zero would mix
  // up neighbouring blocks.
  TDaySet set;
  std::set<int> want;
  for (const int d : days) {
    set.Add(d);
    want.insert(d);
  }
  // Runs past the lowest and highest day given, -65 and 70000, so a day wrongly reported outside
  // the filled range shows as well. The fatal assert stops at the first wrong day instead of
  // printing thousands.
  for (int d = -200; d <= 70100; ++d) {
    ASSERT_EQ(set.Contains(d), want.count(d) == 1) << "day " << d;
  }
}

// A year of receipts at two sizes: the report keeps the same, small amount either way.
TEST_F(CompletenessReportTest, MemoryFollowsDaysGapsAndSpecialReceiptsNotReceipts) {
  constexpr int kDays = 300;
  // Both sizes get the same days, the same number of gaps and the same number of sign-ons; only
  // the ordinary receipts between them grow. Any difference in memory must then come from those.
  const auto feed = [](int perDay) {
    auto report = std::make_unique<TCompletenessReport>();
    int32_t number = 0;
    for (int day = 0; day < kDays; ++day) {
      for (int k = 0; k < perDay; ++k) {
        ++number;
        // Days 5, 15 and so on up to 295 skip one number, 30 in all. The skip sits in the middle
        // of the day, away from the sign-on at k = 0, which would exempt the step and hide the
        // gap.
        if (day % 10 == 5 && k == perDay / 2) ++number;  // a lost receipt number
        // Every day begins with a supervisor sign-on.
        report->Add(Summary({number, Fri + day, false, static_cast<uint8_t>(k == 0 ? 1 : 0)}));
      }
    }
    return report;
  };
  // 3000 receipts against 300000.
  const auto small = feed(10);
  const auto large = feed(1000);
  ASSERT_EQ(large->ReceiptCount(), 300000u);
  // One step with a gap for each of the 30 days with a lost number, independent of how many
  // receipts a day has.
  EXPECT_EQ(large->GapCount(), kDays / 10u);
  EXPECT_EQ(large->HeldBytes(), small->HeldBytes());
  EXPECT_LT(large->HeldBytes(), 16u * 1024) << "a list of receipts would need megabytes";

  const std::vector<TReportEntry> entries = large->Entries();
  // Thirty missing numbers are too many for a list, and no day is without receipts, so the count
  // stands alone.
  ASSERT_EQ(entries.size(), 1u) << Describe(entries);
  EXPECT_EQ(entries[0].Text,
            Utf8ToCp1252("Die Bonnummern sind unvollständig: Es fehlen 30 Bon(s)"));
}

// The report worked out over the whole list of receipts at once, one step after the other: open
// days as a sorted set of 8-digit texts, recall and sign-on/off numbers as six-digit texts, the
// missing numbers as a list of texts. Slow and plain on purpose, so the accumulator, which sees
// each receipt once, can be held against it.
class ListReference {
 public:
  // Works in the order of the output: warnings while collecting the special numbers, then missing
  // numbers, then open days. Unlike the report, it may go over the data as often as it likes.
  static std::vector<TReportEntry> Entries(const std::vector<TReceiptSummary>& data) {
    std::vector<TReportEntry> out;
    if (data.size() < 2) return out;
    const std::string unset = "20000101";

    int first = DateOf(data.front().Date);
    const int last = DateOf(data.back().Date);
    // With an unset first date the start becomes the earliest other date in the whole journal. The
    // search begins at a far future date; if every receipt is unset, that value stays, the range
    // below is empty and no day is open.
    if (Digits8(first) == unset) {
      first = DateOf(EncodeDate(2300, 12, 31));
      for (const TReceiptSummary& r : data) {
        const int d = DateOf(r.Date);
        if (d < first && Digits8(d) != unset) first = d;
      }
    }
    // Texts in the form yyyymmdd sort in date order, so walking the set later gives the days in
    // sequence.
    std::set<std::string> open;
    for (int d = first; d <= last; ++d) {
      // Day 0 and 1 January 2000 stand for a missing date and are left out even if the range
      // passes over them.
      if (d != 0 && Digits8(d) != unset) open.insert(Digits8(d));
    }

    std::set<std::string> recall, signOnOff;
    // The warnings are written in this pass and so come before all other entries. The special
    // numbers must be complete before the steps are judged, because a recall may follow the step
    // it exempts. Number 0 is not collected, as it identifies no receipt.
    for (const TReceiptSummary& r : data) {
      if (!r.WarningMsg.empty()) out.push_back({W, r.WarningMsg});
      if (r.FlgRecallTransaction && r.CCNo != 0) recall.insert(Six(r.CCNo));
      if (r.IsSupervisorSignOnOff != 0 && r.CCNo != 0) signOnOff.insert(Six(r.CCNo));
    }

    // Counter cycles: a wrap (1 after all nines, or after a cycle that reached all nines) or a
    // reset begins the next. Just after a wrap,
    // a number more than half a lap above the new cycle's highest that the cycle before lacks
    // is a late receipt of that one: it is seen there and makes no step.
    struct Cycle {
      // Numbers that appeared in this cycle at any point, early or late; they are never missing.
      std::set<int32_t> seen;
      // Pairs of neighbouring numbers that leave something out between them. They are only noted
      // here and judged at the end, when all numbers and exemptions are known.
      std::vector<std::pair<int32_t, int32_t>> steps;
      // Highest number of the cycle before, set only by a wrap. It stays 0 in the first cycle and
      // after a reset, which turns the search for late receipts off there.
      int32_t lap = 0;
    };
    std::vector<Cycle> cycles(1);
    // The number before the current one, as far as steps are concerned. A late receipt does not
    // change it; a 0 does, and so breaks the chain.
    int32_t p = data.front().CCNo;
    if (p != 0) cycles[0].seen.insert(p);
    for (size_t i = 1; i < data.size(); ++i) {
      const int32_t c = data[i].CCNo;
      const auto nines = [](int32_t n) {
        return n > 0 && std::to_string(n).find_first_not_of('9') == std::string::npos;
      };
      // Read before a new cycle is added, since it has to describe the cycle that may be ending.
      const int32_t highest = cycles.back().seen.empty() ? 0 : *cycles.back().seen.rbegin();
      bool late = false;
      // The highest number counts as well as the last one, so 9998, 9999, 9997, 1 still wraps
      // although 1 does not follow 9999 directly. After 9998 alone, 1 is just a step back.
      const bool wrapped = c == 1 && (nines(p) || nines(highest));
      if (wrapped) {
        cycles.push_back({});
        cycles.back().lap = std::max(p, highest);
      } else if (const Cycle& now = cycles.back();
                 now.lap > 0 && c > 0 && c <= now.lap &&
                 c - (now.seen.empty() ? 0 : *now.seen.rbegin()) > now.lap / 2) {
        // There is a cycle before, because lap is above 0 only in one opened by a wrap. The number
        // counts as late only if it lies strictly inside one of that cycle's steps; otherwise it
        // remains an ordinary jump.
        Cycle& before = cycles[cycles.size() - 2];
        for (const auto& [a, b] : before.steps)
          late = late || (a < c && c < b);
        // Marking it as seen over there is what takes it off that cycle's missing numbers.
        if (late) before.seen.insert(c);
      }
      // The step from the last number to the 1 after a wrap is left out, and so are steps from or
      // to 0 and steps downwards. A rise of 1 leaves nothing out, hence the 2.
      if (!wrapped && !late && c != 0 && p != 0 && c - p >= 2) {
        cycles.back().steps.push_back({p, c});
      }
      // Comes after the step has been noted and before the number is entered: the step up to the
      // reset receipt belongs to the old cycle, its own number to the new one.
      if (data[i].IsReset) cycles.push_back({});
      if (!late) {
        if (c != 0) cycles.back().seen.insert(c);
        p = c;
      }
    }
    std::vector<std::string> missing;
    // Six digits on both sides, so a number is found in the form in which it was collected.
    const auto special = [&](int32_t n) {
      return recall.count(Six(n)) > 0 || signOnOff.count(Six(n)) > 0;
    };
    for (const Cycle& cycle : cycles) {
      // A set, because steps may overlap. With 1, 5, 3, 5 both 1 to 5 and 3 to 5 lack 4, which
      // must count once; the result is 2 and 4.
      std::set<int32_t> lacking;
      for (const auto& [a, b] : cycle.steps) {
        // Skips this step only. A number inside it can still be missing through another step that
        // has no special number at its ends.
        if (special(a) || special(b)) continue;
        for (int32_t n = a + 1; n <= b - 1; ++n)
          if (cycle.seen.count(n) == 0) lacking.insert(n);
      }
      // Ascending within a cycle, with the cycles one after another, so the list as a whole need
      // not be sorted.
      for (const int32_t n : lacking)
        missing.push_back(std::to_string(n));
    }
    const bool incomplete = !missing.empty();

    // Every receipt closes its day, including those with number 0 and those passed over as late.
    for (const TReceiptSummary& r : data)
      open.erase(Digits8(DateOf(r.Date)));

    if (incomplete) {
      out.push_back({W, Utf8ToCp1252("Die Bonnummern sind unvollständig: Es fehlen " +
                                     std::to_string(missing.size()) + " Bon(s)")});
      if (missing.size() < 15) out.push_back({W, "Fehlende Bonnummern:" + Join(missing)});
    }
    if (!open.empty()) {
      out.push_back({W, Utf8ToCp1252("Der Datumsbereich ist unvollständig: Es fehlen " +
                                     std::to_string(open.size()) + " Tage(e)")});
      out.push_back({M, Utf8ToCp1252(DayNote)});
      out.push_back({M, Utf8ToCp1252("Das älteste ermittelte Datum ist: " + LongDate(first))});
      std::vector<std::string> days;
      // Starts true and is cleared by the first open day that is not a Sunday. That works only
      // because the set is known not to be empty here.
      bool allSundays = true;
      for (const std::string& d : open) {
        // Turns the text back into a day number for the weekday and the printed form.
        const int day = DateOf(EncodeDate(std::stoi(d.substr(0, 4)), std::stoi(d.substr(4, 2)),
                                          std::stoi(d.substr(6, 2))));
        allSundays = allSundays && Weekday(day) == 0;
        days.push_back(FormatDateTime("dd.mm.yyyy", day));
      }
      // The remark on Sundays goes first, so it replaces the list for small and large counts
      // alike.
      if (allSundays) {
        out.push_back({W, Utf8ToCp1252("Es handelt sich ausschließlich um Sonntage.")});
      } else if (open.size() < 90) {
        out.push_back({W, "Fehlende Tage:" + Join(days)});
      }
    }
    return out;
  }

 private:
  static std::string Digits8(int day) { return FormatDateTime("yyyymmdd", day); }
  static std::string Six(int32_t n) { return PadLeft(std::to_string(n), 6, '0'); }
  static std::string Join(const std::vector<std::string>& items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i)
      s += (i > 0 ? "," : "") + items[i];
    return s;
  }
  // 0 = Sunday; day 0, 30 December 1899, was a Saturday.
  static int Weekday(int day) { return (day % 7 + 6) % 7; }
  // Writes the names out itself instead of relying on the date helper for them. Day 44274 leaves 6
  // when divided by 7, (6 + 6) % 7 is 5, and that gives "Freitag". The result is UTF-8, which the
  // caller converts.
  static std::string LongDate(int day) {
    static const char* const kDays[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                        "Donnerstag", "Freitag", "Samstag"};
    static const char* const kMonths[] = {"Januar",    "Februar", "März",     "April",
                                          "Mai",       "Juni",    "Juli",     "August",
                                          "September", "Oktober", "November", "Dezember"};
    // Going through a number drops the leading zero, so day "01" prints as "1". Month "03" becomes
    // index 2, "März".
    return std::string(kDays[Weekday(day)]) + ", " +
           std::to_string(std::stoi(FormatDateTime("dd", day))) + ". " +
           kMonths[std::stoi(FormatDateTime("mm", day)) - 1] + " " + FormatDateTime("yyyy", day);
  }
};

// Small random journals whose numbers wrap, repeat, step back and jump, whose dates include 0 and
// 1 January 2000, with recall, sign-on/off and reset receipts and walk warnings sprinkled in.
std::vector<TReceiptSummary> RandomJournal(std::mt19937& gen) {
  // Gives 0 to n - 1. The generator's sequence is fixed by the C++ standard while the library's
  // distributions are not, so the same seed leads to the same picks with each library.
  const auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  // Not beyond 9999: the reference lists every missing number one by one.
  // The ones near the end of a lap come late after its wrap now and then.
  static const int32_t kOddNumbers[] = {0, 1, 9, 99, 999, 9996, 9997, 9998, 9999, 2, 10, 19, 20};
  const int wideDays = pick(4) == 0 ? 120 : 6;  // now and then too many open days for a list
  const bool mayLackDate = pick(60) == 0;       // a zero date opens some 44000 days: rarely
  // 0 to 10 receipts, so journals too short for a report occur too.
  std::vector<TReceiptSummary> journal(static_cast<size_t>(pick(11)));
  int32_t number = 1 + pick(20);
  for (TReceiptSummary& s : journal) {
    // Half of the receipts take the next number, a fifth rise by 0 to 19, a tenth fall by 0 to 2,
    // and a fifth take one of the fixed numbers. The rise and the fall may be 0, which makes
    // repeats, and a fall can lead to 0 or below.
    const int kind = pick(10);
    if (kind < 5) {
      ++number;
    } else if (kind < 7) {
      number += pick(20);
    } else if (kind < 8) {
      number -= pick(3);
    } else {
      // The 13 must match the length of the table above.
      number = kOddNumbers[pick(13)];
    }
    s.CCNo = number;
    const int when = pick(50);
    // A whole minute as a fraction of a day, always below 1, so it cannot push the date to the
    // next day.
    const TDateTime time = (gen() % 1440) / 1440.0;
    if (when < 10 && mayLackDate) {
      s.Date = time;  // no date
    } else if (when < 6) {
      s.Date = Jan1st2000 + time;
    } else {
      s.Date = Fri + pick(wideDays) + time;
    }
    s.FlgRecallTransaction = pick(8) == 0;
    // One receipt in eight is a sign-on (1) or a sign-off (2), the two values the other tests use.
    s.IsSupervisorSignOnOff = static_cast<uint8_t>(pick(8) == 0 ? 1 + pick(2) : 0);
    if (pick(10) == 0) s.WarningMsg = Format("Bon #%d wurde abgebrochen", s.CCNo);
    s.IsReset = pick(12) == 0;
  }
  return journal;
}

TEST_F(CompletenessReportTest, AccumulatorMatchesTheWholeListAlgorithm) {
  // A fixed seed, so the journal number in a failure message leads to the same journal in the next
  // run.
  std::mt19937 gen(20210319);
  int reported = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::vector<TReceiptSummary> journal = RandomJournal(gen);
    TCompletenessReport report;
    for (const TReceiptSummary& s : journal)
      report.Add(s);
    const std::string want = Describe(ListReference::Entries(journal));
    const std::string got = Describe(report.Entries());
    // The journal is written out only on a difference, and FAIL ends the test there. The printed
    // fields are all that the report and the reference read.
    if (got != want) {
      std::string fixture;
      for (const TReceiptSummary& s : journal) {
        fixture += Format("{%d, %.4f, recall %d, sign %d, \"%s\", reset %d}\n", s.CCNo, s.Date,
                          s.FlgRecallTransaction ? 1 : 0, s.IsSupervisorSignOnOff, s.WarningMsg,
                          s.IsReset ? 1 : 0);
      }
      FAIL() << "journal " << i << ":\n" << fixture << "want:\n" << want << "got:\n" << got;
    }
    // Counts the journals with any output. Two empty results are equal as well, so without this
    // the comparison could pass while saying nothing.
    reported += want.empty() ? 0 : 1;
  }
  EXPECT_GT(reported, 1000) << "the random journals should mostly report something";
}

}  // namespace
}  // namespace jornavo
