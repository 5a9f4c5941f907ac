// QuarnToolsNumbersTest -- tolerant number and date reading, hex form and the printable filter.
#include <gtest/gtest.h>

#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"

namespace jornavo {
namespace {

// Pins down readers that answer 0 for text they cannot read, so a bad value and a real zero look
// alike to a caller. The float and amount tables run through a parameterized fixture, once with
// ',' and once with '.' as the locale's decimal separator, and must give the same values both
// times. Locale formats and UILanguage are shared by the whole process, so the tests that change
// them set a fixed or saved value again at their end.
TEST(QuarnToolsNumbers, StrToIntOrZero) {
  // Blanks are skipped before the number but not after it: "  -17" reads as -17, "42 " as 0. A
  // leading tab is refused as well. 2147483648 is one above the int32_t maximum and gives 0
  // instead of wrapping to a negative number.
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"042", 42},       {"  -17", -17},
      {"+5", 5},         {"42 ", 0},
      {"", 0},           {"-", 0},
      {"1a", 0},         {"$1F", 0},
      {"0x10", 0},       {"2147483647", 2147483647},
      {"2147483648", 0}, {"-2147483648", INT32_MIN},
      {"4.5", 0},        {"\t1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrToIntOrZero(c.text), c.expected) << '"' << c.text << '"';
}

// The result must not depend on which decimal separator the user's locale has.
class StrToFloatBySeparator : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", GetParam()); }
  // Sets ',' whichever parameter ran, so a '.' does not leak into later tests.
  void TearDown() override { platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ','); }
};

TEST_P(StrToFloatBySeparator, SameValueEitherWay) {
  // Either mark is taken as the decimal point, but a text holding both gives 0. Unlike
  // StrToIntOrZero, blanks and tabs after the number are accepted.
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"12.50", 12.5},  {"12,50", 12.5}, {"  12.50 ", 12.5}, {" 12,50\t", 12.5},
      {"-0,25", -0.25}, {"+3", 3},       {"1.234,50", 0},    {"1,234.50", 0},
      {"", 0},          {"   ", 0},      {"abc", 0},         {"1e3", 1000},
      {"inf", 0},       {"nan", 0},      {"+-1", 0},         {"12.5.0", 0},
  };
  for (const auto& c : cases) {
    // A NaN result would fail here, since NaN equals nothing, not even itself.
    EXPECT_DOUBLE_EQ(StrToFloatOrZero(c.text), c.expected)
        << '"' << c.text << "\" with separator " << GetParam();
  }
}

// Covers the TEST_P further down too: GoogleTest instantiates a suite's tests wherever they are
// defined.
INSTANTIATE_TEST_SUITE_P(Separators, StrToFloatBySeparator, ::testing::Values(',', '.'));

// Amounts as registers print them; the German grouped form is read whatever the locale.
TEST_P(StrToFloatBySeparator, AmountsAlsoInTheGermanGroupedForm) {
  // A grouped amount needs a comma with digits after it and exactly three digits in each group
  // after the first: "12.345.678,9" loses its dots and reads as 12345678.9. Without a comma a dot
  // is the decimal point, so "1.234" is 1.234 and not 1234.
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1.234,50", 1234.5},
      {" -1.234,50 ", -1234.5},
      {"+1.000,00", 1000},
      {"12.345.678,9", 12345678.9},
      {"999.999,99", 999999.99},
      {"12,50", 12.5},  // as StrToFloatOrZero
      {"12.50", 12.5},
      {"1.234", 1.234},
      {"", 0},
      {"1.23,50", 0},  // groups of three only
      {"1234.567,00", 0},
      {".234,50", 0},
      {"1.234,", 0},
      {"1.234,5a", 0},
      {"1.234.50", 0},
      {"1,234.50", 0},
      {"--1.234,50", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(StrToAmountOrZero(c.text), c.expected)
        << '"' << c.text << "\" with separator " << GetParam();
  }
  EXPECT_DOUBLE_EQ(StrToFloatOrZero("1.234,50"), 0) << "StrToFloatOrZero stays as it is";
}

TEST(QuarnToolsNumbers, NormalizeDecimalSeparator) {
  platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
  EXPECT_EQ(NormalizeDecimalSeparator("12.50"), "12,50");
  EXPECT_EQ(NormalizeDecimalSeparator("12,50"), "12,50");
  // With both marks present the text stays as it is; swapping the dot would give "1,234,50".
  EXPECT_EQ(NormalizeDecimalSeparator("1.234,50"), "1.234,50");
  EXPECT_EQ(NormalizeDecimalSeparator("  "), "  ");
  // The separator is looked up on each call, so the change takes effect at once.
  platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", '.');
  EXPECT_EQ(NormalizeDecimalSeparator("12,50"), "12.50");
  platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
}

TEST(QuarnToolsNumbers, DateFromYYYYMMDD) {
  EXPECT_EQ(DateFromYYYYMMDD("20210323"), EncodeDate(2021, 3, 23));
  EXPECT_EQ(DateFromYYYYMMDD("20240229"), EncodeDate(2024, 2, 29));
  // Eight digits are not enough: 30 February, month 13 and day 00 are refused too. The 0 returned
  // is also the serial of 1899-12-30, so that date cannot be told from a failure.
  const char* invalid[] = {"20210230", "20230229", "202103",  "2021AB23",
                           "",         "20211301", "20210300"};
  for (const char* text : invalid)
    EXPECT_EQ(DateFromYYYYMMDD(text), 0) << text;
  EXPECT_EQ(DateFromYYYYMMDD("20210323xyz"), EncodeDate(2021, 3, 23)) << "only 8 characters count";
}

TEST(QuarnToolsNumbers, HexForms) {
  EXPECT_EQ(StringToHex(std::string("\xAD", 1)), "AD");
  // The length is needed because a string built from the bare literal would end at the leading
  // NUL.
  EXPECT_EQ(StringToHex(std::string("\x00\x01\xFF", 3)), "0001FF");
  EXPECT_EQ(StringToHex(""), "");
  EXPECT_EQ(StringToHex(std::string(32, '\x7A')).size(), 64u);
  EXPECT_EQ(WordToHex(4660), "1234");
  EXPECT_EQ(WordToHex(0xFFFF), "FFFF");
  EXPECT_EQ(WordToHex(0x00AB), "00AB");
  // Shifts right, then masks: 0xB4 is 1011 0100, and four places down leaves 1011, which is 0x0B.
  EXPECT_EQ(BitField(0xB4, 4, 0x0F), 0x0B);
  EXPECT_EQ(BitField(0xB4, 2, 0x01), 1);
}

TEST(QuarnToolsNumbers, FilterPrintable) {
  const int saved = UILanguage;
  // Twelve bytes, of which the filter drops the last two, 0x01 and 0xFF.
  const std::string text = std::string("M\x81sli\x84\x8E\x94\x99\x9A\x01\xFF", 12);
  // The register's German letters stay in every interface language: they are data.
  for (int language : {1, 2}) {
    UILanguage = language;
    EXPECT_EQ(FilterPrintable(text, 1, false), std::string("M\x81sli\x84\x8E\x94\x99\x9A", 10))
        << language;
  }
  // With the last argument true, the text is cut at a run of three blanks; two blanks, as in "ABC
  // DEF" below, stay.
  EXPECT_EQ(FilterPrintable("ABC   DEF", 1, true), "ABC");
  // Leading blanks centre a title: the cut comes at the run after the text. An amount alone at
  // the right has no text before its column.
  EXPECT_EQ(FilterPrintable("       BAECKEREI       ", 1, true), "       BAECKEREI");
  EXPECT_EQ(FilterPrintable("   X1   BERICHT   ", 1, true), "   X1");
  EXPECT_EQ(FilterPrintable("                 20,00", 1, true), "");
  // Here the inner run of three blanks survives and only the wide gap before the price column ends
  // the name; FilterPrintable with the cut on would stop after "BROT".
  EXPECT_EQ(NameBeforePriceColumn("BROT   VOLLKORN" + std::string(15, ' ') + "\xFF\xFF"),
            "BROT   VOLLKORN");
  EXPECT_EQ(FilterPrintable("ABC  DEF", 1, true), "ABC  DEF");
  EXPECT_EQ(FilterPrintable("ABC   DEF", 1, false), "ABC   DEF");
  // The start position counts from 1, so 3 skips "XX"; a start past the end gives an empty text.
  EXPECT_EQ(FilterPrintable("XXABC", 3, false), "ABC");
  EXPECT_EQ(FilterPrintable("ABC", 4, false), "");
  EXPECT_EQ(FilterPrintable("ABC", 99, true), "");
  // The filter runs before the cut: dropped bytes can join blanks into a run.
  EXPECT_EQ(FilterPrintable(std::string("A \x01  B", 6), 1, true), "A");
  EXPECT_EQ(FilterPrintable(std::string("\x7F\x80 ", 3), 1, false), "\x7F ");
  UILanguage = saved;
}

}  // namespace
}  // namespace jornavo
