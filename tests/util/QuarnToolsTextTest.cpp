// QuarnToolsTextTest -- the trimming, quoting, padding and zero-stripping rules.
#include <gtest/gtest.h>

#include "util/QuarnTools.h"

namespace jornavo {
namespace {

// Fixes the edge cases of the string helpers, above all what remains of empty, blank or fully
// stripped input. Helpers that take one string share a signature, so a table of these rows calls
// them through a function pointer and the name labels a failing row. Helpers with more arguments
// are called directly. The tests share no state and can run in any order.
struct TextCase {
  const char* name;
  std::string (*fn)(const std::string&);
  std::string input;
  std::string expected;
};

TEST(QuarnToolsText, OneArgumentRules) {
  // StripQuotes drops the outer blanks and tabs first, then at most one quote at each end, whether
  // or not the other end has one. StripLeadingZeros empties a text of blanks only, yet "00 " keeps
  // its blank once the zeros are gone.
  const TextCase cases[] = {
      {"StripQuotes both", StripQuotes, " \"/EXTRACT#MODE\"\t", "/EXTRACT#MODE"},
      {"StripQuotes leading only", StripQuotes, "\"abc", "abc"},
      {"StripQuotes trailing only", StripQuotes, "abc\"", "abc"},
      {"StripQuotes one pair only", StripQuotes, "\"\"a\"\"", "\"a\""},
      {"StripQuotes lone quote", StripQuotes, "\"", ""},
      {"RemoveBlanks inner", RemoveBlanks, " 1 234 ,5 ", "1234,5"},
      {"RemoveBlanks blank only", RemoveBlanks, "   ", ""},
      {"RemoveBlanks keeps tabs", RemoveBlanks, "a\tb c", "a\tbc"},
      {"StripLeadingZeros", StripLeadingZeros, "000120", "120"},
      {"StripLeadingZeros all zeros", StripLeadingZeros, "000", ""},
      {"StripLeadingZeros stops at a blank", StripLeadingZeros, " 007", " 007"},
      {"StripLeadingZeros keeps trailing blanks", StripLeadingZeros, "00 ", " "},
      {"StripLeadingZeros blank only", StripLeadingZeros, "  ", ""},
      {"Trim controls", Trim, "\r\n ab c\t", "ab c"},
      {"UpperCase ASCII only", UpperCase, "abc\xE4z", "ABC\xE4Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.fn(c.input), c.expected) << c.name;
}

TEST(QuarnToolsText, RemoveTrailingChar) {
  EXPECT_EQ(RemoveTrailingChar("1,2,3,", ','), "1,2,3");
  EXPECT_EQ(RemoveTrailingChar("1,2,3", ','), "1,2,3");
  EXPECT_EQ(RemoveTrailingChar("a,,", ','), "a,") << "only one character goes";
  // A text of blanks only comes back empty, although taking one blank off would leave two.
  EXPECT_EQ(RemoveTrailingChar("   ", ' '), "");
  EXPECT_EQ(RemoveTrailingChar("", ','), "");
}

TEST(QuarnToolsText, PadAndRepeat) {
  // The width is a minimum: 4 - 1 = 3 zeros are added here, while a longer text is returned whole
  // and not cut.
  EXPECT_EQ(PadLeft("7", 4, '0'), "0007");
  EXPECT_EQ(PadLeft("12345", 4, '0'), "12345");
  EXPECT_EQ(PadLeft("", 2, ' '), "  ");
  // A negative width must not reach an unsigned length, where -1 would become a huge fill count.
  EXPECT_EQ(PadLeft("ab", -1, ' '), "ab");
  EXPECT_EQ(RepeatString("ab", 3), "ababab");
  EXPECT_EQ(RepeatString("ab", 0), "");
  EXPECT_EQ(RepeatString("ab", -2), "");
}

TEST(QuarnToolsText, IsDigitsOnlyAndSameText) {
  // Empty text passes, so a caller that needs a number has to test for emptiness itself.
  EXPECT_TRUE(IsDigitsOnly(""));
  EXPECT_TRUE(IsDigitsOnly("20210323"));
  EXPECT_FALSE(IsDigitsOnly("2021-03-23"));
  EXPECT_FALSE(IsDigitsOnly(" 1"));
  EXPECT_TRUE(SameText("Params", "PARAMS"));
  EXPECT_FALSE(SameText("PARAM", "PARAMS"));
}

TEST(QuarnToolsText, ReplaceAllIgnoreCase) {
  EXPECT_EQ(ReplaceAllIgnoreCase("a.B.c.b", "b", "x"), "a.x.c.x");
  // The dot is searched for literally and does not stand for any character.
  EXPECT_EQ(ReplaceAllIgnoreCase("12.50", ".", ","), "12,50");
  // Old and new equal but for case: nothing to do (and no endless loop).
  EXPECT_EQ(ReplaceAllIgnoreCase("abab", "B", "b"), "abab");
  // An empty search text would match at every position, so the input is returned unchanged.
  EXPECT_EQ(ReplaceAllIgnoreCase("abab", "", "x"), "abab");
  // The replacement is not searched again.
  EXPECT_EQ(ReplaceAllIgnoreCase("aa", "a", "aa"), "aaaa");
}

}  // namespace
}  // namespace jornavo
