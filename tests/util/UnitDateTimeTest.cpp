// UnitDateTimeTest -- day serials, their decoding and the pattern formats.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "util/UnitDateTime.h"

namespace jornavo {
namespace {

// Checks dates kept as one number: the whole part counts days from 1899-12-30 and the fraction is
// the time of day, so a date and a time are joined by adding them. The tests encode, decode and
// format such values, with 0 as the answer to an impossible date or time. The fixed clock and the
// locale formats outlive a test, so each test that sets them resets them at its end.
TEST(UnitDateTime, FixedClock) {
  const TDateTime fixed = EncodeDate(2021, 3, 23) + EncodeTime(14, 25, 1, 123);
  SetFixedNow(fixed);
  EXPECT_EQ(Now(), fixed);
  SetFixedNow(std::nullopt);
  // A clock still fixed in 2021 would fail this bound.
  EXPECT_GT(Now(), EncodeDate(2024, 1, 1));
}

TEST(UnitDateTime, KnownSerials) {
  // Day zero is a valid date with the same value as the error result, so callers cannot tell the
  // two apart.
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2021, 3, 23), 44278);
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
  EXPECT_EQ(EncodeDate(2021, 2, 29), 0);
  EXPECT_EQ(EncodeDate(1900, 2, 29), 0) << "1900 was no leap year";
  EXPECT_EQ(EncodeDate(2021, 13, 1), 0);
  // Hour 24 is refused and gives 0, not 1.0, so it does not carry into the next day.
  EXPECT_EQ(EncodeTime(24, 0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
}

TEST(UnitDateTime, RoundTripKeepsEveryField) {
  const int dates[][3] = {
      {1899, 12, 30}, {1970, 1, 1}, {2000, 2, 29}, {2021, 12, 31}, {2099, 3, 1}};
  for (const auto& d : dates) {
    int y = 0, m = 0, day = 0;
    DecodeDate(EncodeDate(d[0], d[1], d[2]), y, m, day);
    // Packs the date into one number, such as 20211231, so that a single comparison covers year,
    // month and day.
    EXPECT_EQ(y * 10000 + m * 100 + day, d[0] * 10000 + d[1] * 100 + d[2]);
  }
  // Milliseconds survive the floating-point fraction, also at the end of a day.
  const int times[][4] = {{14, 25, 1, 123}, {0, 0, 0, 1}, {23, 59, 59, 999}, {9, 5, 7, 0}};
  for (const auto& t : times) {
    int h = 0, n = 0, s = 0, ms = 0;
    // A millisecond is about 1.2e-8 of a day and the sum is rarely exact in binary, so cutting off
    // instead of rounding could turn 123 into 122.
    DecodeTime(EncodeDate(2021, 3, 23) + EncodeTime(t[0], t[1], t[2], t[3]), h, n, s, ms);
    EXPECT_EQ((h * 100 + n) * 100 + s, (t[0] * 100 + t[1]) * 100 + t[2]);
    EXPECT_EQ(ms, t[3]);
  }
}

TEST(UnitDateTime, DayOfWeek) {
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2021, 3, 21)), 1);   // Sunday
  // A late hour must not round up to the next day: 23 March 2021 stays a Tuesday, 3 when Sunday is
  // 1.
  EXPECT_EQ(DayOfWeek(EncodeDate(2021, 3, 23) + 0.9), 3);
}

TEST(UnitDateTime, FormatPatterns) {
  // Month, day, hour, minute and second have one digit each, so a missing leading zero shows.
  const TDateTime dt = EncodeDate(2021, 3, 4) + EncodeTime(7, 5, 9, 42);
  // Minutes are "nn" because "mm" is the month; letters that form no field, such as "EJ" and "_x",
  // are copied.
  const struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"yymmdd", "210304"},         {"hhnn", "0705"},
      {"yyyymmdd", "20210304"},     {"hhnnss", "070509"},
      {"hhnnsszzz", "070509042"},   {"hh:nn:ss", "07:05:09"},
      {"dd.mm.yyyy", "04.03.2021"}, {"EJ yyyymmdd_x", "EJ 20210304_x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateTime(c.pattern, dt), c.expected) << c.pattern;
  // Zeros and short values are padded to the field's width.
  EXPECT_EQ(FormatDateTime("yyyymmdd hhnnsszzz yy", EncodeDate(5, 1, 2)), "00050102 000000000 05");
  EXPECT_EQ(FormatDateTime("yymmdd", EncodeDate(2000, 10, 31)), "001031");
}

TEST(UnitDateTime, UserFormatsComeFromThePlatform) {
  const TDateTime dt = EncodeDate(2021, 3, 23) + EncodeTime(14, 25, 1, 0);
  platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
  EXPECT_EQ(ShortDateString(dt), "23.03.2021");
  EXPECT_EQ(LongTimeString(dt), "14:25:01");
  // Another order, other separators and no seconds: the patterns are read on each call, and the
  // time string shows only what its pattern names.
  platform::SetLocaleFormats("yyyy-mm-dd", "hh.nn", '.');
  EXPECT_EQ(ShortDateString(dt), "2021-03-23");
  EXPECT_EQ(LongTimeString(dt), "14.25");
  platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
}

}  // namespace
}  // namespace jornavo
