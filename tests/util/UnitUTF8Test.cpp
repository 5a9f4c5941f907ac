// UnitUTF8Test -- Windows-1252 conversions and the register's umlaut bytes.
#include <gtest/gtest.h>

#include "util/UnitUTF8.h"

namespace jornavo {
namespace {

// Checks the conversions between Windows-1252, UTF-8 and the register's own letter bytes,
// beginning with all 256 byte values going to UTF-8 and back unchanged.
TEST(UnitUTF8, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(UnitUTF8, KnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(Cp1252ToUtf8("gel\xF6scht"), "gelöscht");
  EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xC2\x81") << "undefined bytes stay C1 controls";
  // The literal is split because "e" is a hex digit and would otherwise join the \xDF escape.
  EXPECT_EQ(Utf8ToCp1252("Grüße €"),
            "Gr\xFC\xDF"
            "e \x80");
  EXPECT_EQ(Utf8ToCp1252("\u2026\u0178"), "\x85\x9F");
}

TEST(UnitUTF8, WhatHasNoWindows1252FormBecomesAQuestionMark) {
  EXPECT_EQ(Utf8ToCp1252("a\u4E2Db"), "a?b");
  // A valid four-byte character gives one mark, not four.
  EXPECT_EQ(Utf8ToCp1252("\U0001F600"), "?");
  // Broken sequences: one mark per bad byte, the rest of the text intact.
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
  // The sequence lacks its third byte, so both bytes present are marked and "z" survives.
  EXPECT_EQ(Utf8ToCp1252("a\xE2\x82z"), "a??z");
  EXPECT_EQ(Utf8ToCp1252("\xFF"
                         "ok"),
            "?ok");
}

TEST(UnitUTF8, RegisterLettersBecomeWindows1252Letters) {
  // Only the six umlaut bytes change; 0x80 and 0x85 pass through.
  const std::string reg(
      "\x81\x84\x8E\x94\x99\x9A\x80\x85"
      "A",
      9);
  EXPECT_EQ(RegisterToCp1252(reg), std::string("\xFC\xE4\xC4\xF6\xD6\xDC\x80\x85"
                                               "A",
                                               9));
  EXPECT_EQ(RegisterToCp1252(std::string("\x00z", 2)), std::string("\x00z", 2));
}

}  // namespace
}  // namespace jornavo
