// LineBufferTest -- a print line on its own: construction, printability, supervisor number,
// and the text and number extractions line analysis is built on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "receipt/UnitLineBuffer.h"
#include "receipt/UnitLineText.h"
#include "receipt/UnitReceipt.h"
#include "support/JournalBuilder.h"
#include "support/TestOwner.h"

namespace jornavo {
namespace {

using test::HeaderRecord;
using test::PrintRecord;
using test::TestOwner;

// Text right-aligned so that it ends at position 30.
std::string RightAligned(const std::string& left, const std::string& right) {
  std::string text = left;
  // Pads the left text with blanks, or shortens it, so that both parts make exactly 30 characters:
  // for "3,00" the left part gets 26. The right part must not exceed 30 characters, or the
  // unsigned subtraction wraps and resize() throws.
  text.resize(30 - right.size(), ' ');
  return text + right;
}

TEST(LineBuffer, ConstructionReadsCodeAndKeepsBytes) {
  // The literal is split before "B" because a hex escape takes in all hex digits that follow;
  // "\xFFB" would be read as one oversized character. The record is 30 bytes of text followed by
  // the two code bytes.
  const std::string record = PrintRecord(
      "A\x99\xFF"
      "B",
      0x7071);
  // A line can be built without a receipt. The code bytes go to datacode(), while Itemcode stays 0
  // until analysis, so the two must not be used in place of each other.
  TLineBuffer line(nullptr, record);
  EXPECT_EQ(line.datacode(), 0x7071);
  EXPECT_EQ(line.LineData(), record) << "bytes 0-255 survive unchanged";
  EXPECT_EQ(line.PrintLineData(), record.substr(0, 30));
  EXPECT_EQ(line.HexLine().substr(0, 8), "4199FF42");
  // Two hex digits for each of the 32 bytes, code bytes included.
  EXPECT_EQ(line.HexLine().size(), 64u);
  EXPECT_EQ(line.Itemcode, 0) << "the item code waits for line analysis";
  EXPECT_FALSE(line.Analyzed());

  EXPECT_EQ(TLineBuffer(nullptr, "\x12").datacode(), 0x12) << "a one-byte record";
  // An empty record is refused by an exception, whereas a single byte is accepted and becomes the
  // code.
  EXPECT_THROW(TLineBuffer(nullptr, ""), std::runtime_error);
}

TEST(LineBuffer, IsPrintable) {
  struct Case {
    const char* name;
    uint8_t mode;
    int lineIndex;  // 0-based; LineNumber = index + 1
    int itemcode;
    const char* itemName;
    bool suppressed;
    bool expected;
  };
  const Case cases[] = {
      {"coded line", 1, 3, 0x0100, "", false, true},
      {"code 0 without text", 1, 3, 0, "", false, false},
      {"code 0 with text", 1, 3, 0, "TEXT", false, true},
      {"REG line 2 without code or text", 0, 1, 0xFFFF, "  ", false, false},
      {"REG line 2 with text", 0, 1, 0xFFFF, "CLERK", false, true},
      {"REG line 3 without code or text", 0, 2, 0xFFFF, "", false, true},
      {"SRV line 3 without code or text", 1, 2, 0xFFFF, "", false, false},
      {"mode 9 no-code line with text", 9, 3, 0xFFFF, "TR-4200", false, false},
      {"suppressed coded line", 0, 3, 0x0100, "X", true, false},
  };
  for (const Case& c : cases) {
    TestOwner owner(mtTR4200);
    TReceipt r(&owner, 1, HeaderRecord(mtTR4200, {.mode = c.mode}));
    // Lines are added up to the wanted index, because the result depends on the line's number
    // within its receipt.
    for (int i = 0; i <= c.lineIndex; ++i)
      r.AddPrintImageLine(PrintRecord("x"), false);
    TLineBuffer& line = *r.LineAt(c.lineIndex);
    // The fields are set by hand after adding, so the result rests on these values and not on what
    // was made of the "x".
    line.Itemcode = c.itemcode;
    line.ItemName = c.itemName;
    line.SuppressItem = c.suppressed;
    EXPECT_EQ(line.IsPrintable(), c.expected) << c.name;
  }
}

TEST(LineBuffer, EveryLineOfASignOnOrResetReceiptIsPrintable) {
  TestOwner owner(mtTR4200);
  // Mode 1 with two records and a text starting with "+++" makes a sign-on; a date of all zeros
  // makes the reset receipt below.
  TReceipt signOn(&owner, 1, HeaderRecord(mtTR4200, {.mode = 1, .recData = 2}));
  signOn.AddPrintImageLine(PrintRecord("+++ 12-CHEF"), false);
  TReceipt reset(&owner, 1, HeaderRecord(mtTR4200, {.year = 0, .month = 0, .day = 0}));
  reset.AddPrintImageLine(PrintRecord(""), false);
  reset.AddPrintImageLine(PrintRecord(""), false);
  for (TReceipt* r : {&signOn, &reset}) {
    for (TLineBuffer& line : r->Items()) {
      // Code 0 without text is the combination that hides a line on an ordinary receipt, so a true
      // result here can come only from the kind of receipt.
      line.Itemcode = 0;
      line.ItemName.clear();
      EXPECT_TRUE(line.IsPrintable());
      line.SuppressItem = true;
      EXPECT_FALSE(line.IsPrintable()) << "suppression still wins";
    }
  }
}

TEST(LineBuffer, GetSupervisorNo) {
  struct Case {
    const char* codeName;
    int expected;
  };
  // The number is read as an integer text: leading blanks are allowed, a blank after it is not.
  const Case cases[] = {{"12-CHEF", 12}, {" 7-MUELLER", 7}, {"7 - MUELLER", 0},
                        {"-3", 0},       {"CHEF", 0},       {"AB-CHEF", 0},
                        {"", 0}};
  TestOwner owner(mtTR4200);
  TReceipt signOn(&owner, 1, HeaderRecord(mtTR4200, {.mode = 1, .recData = 2}));
  signOn.AddPrintImageLine(PrintRecord("+++"), false);
  ASSERT_EQ(signOn.IsSupervisorSignOnOff, 1);
  TLineBuffer& line = *signOn.LineAt(0);
  for (const Case& c : cases) {
    line.CodeName = c.codeName;
    EXPECT_EQ(line.GetSupervisorNo(), c.expected) << c.codeName;
  }
  // With the flag cleared, the same text that gave 12 above gives 0, so the receipt is checked as
  // well as the name.
  signOn.IsSupervisorSignOnOff = 0;
  line.CodeName = "12-CHEF";
  EXPECT_EQ(line.GetSupervisorNo(), 0) << "an ordinary receipt has no supervisor";
}

TEST(LineText, ColumnsAndCuts) {
  const std::string total = PrintRecord("TOTAL");
  EXPECT_EQ(RightColumnText(total), "   ") << "stops as soon as three blanks are collected";
  // The scan runs from position 30 to the left and ends at the first two blanks after the text;
  // these two stay in the result.
  EXPECT_EQ(RightColumnText(RightAligned("SUMME", "12,50")), "  12,50");
  // Fifteen letters, each with one blank, fill all 30 positions without two blanks together, so
  // the scan reaches the start. The two bytes added behind them are not part of the result.
  const std::string packed = "A B C D E F G H I J K L M N O ";
  EXPECT_EQ(RightColumnText(packed + "\xFF\xFF"), packed) << "never two blanks: positions 1-30";

  // The argument counts back from position 30, so 3 starts at position 27 and returns four
  // characters.
  EXPECT_EQ(TailText(RightAligned("ABC", "WXYZ"), 3), "WXYZ");
  EXPECT_EQ(TailText("SHORT", 3), "") << "positions that do not exist";

  // Digits, sign, point and comma are kept wherever they stand, so the 7 of "x7" sticks to the
  // number. A caller has to cut out the column first.
  EXPECT_EQ(NumericChars("EUR -1.234,50 x7"), "-1.234,507");

  // 0x3132 puts the digits "12" into bytes 31-32. They are not considered in the search for the
  // last digit, so the cut falls after "AB 12"; without a digit in the text the record comes back
  // whole.
  EXPECT_EQ(CutAfterLastDigit(PrintRecord("AB 12 CD", 0x3132)), "AB 12");
  const std::string noDigit = PrintRecord("TOTAL", 0x3132);  // digits only in bytes 31-32
  EXPECT_EQ(CutAfterLastDigit(noDigit), noDigit);

  // The first separator splits the text, so a later "-" stays in the right part. If there is none,
  // the left part is empty.
  EXPECT_EQ(TextAroundSeparator("12-CHEF-X", "-", true), "12");
  EXPECT_EQ(TextAroundSeparator("12-CHEF-X", "-", false), "CHEF-X");
  EXPECT_EQ(TextAroundSeparator("12 CHEF", "-", true), "");
}

TEST(LineText, TakeRightColumnValue) {
  struct Case {
    const char* name;
    std::string record;
    TColumnOptions options;
    double amount, quantity, price;
    bool isVoid, refund, isReturn, bottle;
  };
  // Columns are separated by two blanks unless singleSpace is set: "PGM 12 345" gives 345 with it
  // and nothing without it. A marker counts only inside the column, so "V  -1,50" is negative but
  // not void. "RT" contains an "R" and sets both flags, and a "Q" sends the number to Quantity
  // without toQuantity. Fields left out of a case are false.
  const Case cases[] = {
      {"amount", PrintRecord(RightAligned("ABC     1,50", "3,00")), {}, 3, 0, 0},
      {"amount and price",
       PrintRecord(RightAligned("ABC     1,50", "3,00")),
       {.withPrice = true},
       3,
       0,
       1.5},
      {"price at position 1 has no separator before it",
       PrintRecord("1,50  3,00"),
       {.withPrice = true},
       3,
       0,
       0},
      {"void marker inside the column",
       PrintRecord(RightAligned("ABC", "V-1,50")),
       {.markers = true},
       -1.5,
       0,
       0,
       true},
      {"void marker beyond two blanks",
       PrintRecord(RightAligned("ABC", "V  -1,50")),
       {.markers = true},
       -1.5,
       0,
       0,
       false},
      {"markers off", PrintRecord(RightAligned("ABC", "V-1,50")), {}, -1.5, 0, 0, false},
      {"return sets refund too",
       PrintRecord(RightAligned("ABC", "RT 2,00")),
       {.markers = true},
       2,
       0,
       0,
       false,
       true,
       true},
      {"refund",
       PrintRecord(RightAligned("ABC", "R -2,00")),
       {.markers = true},
       -2,
       0,
       0,
       false,
       true},
      {"bottle return",
       PrintRecord(RightAligned("ABC", "BTTL 0,25")),
       {.markers = true},
       0.25,
       0,
       0,
       false,
       false,
       false,
       true},
      {"Q column is a quantity", PrintRecord(RightAligned("ART", "Q 5")), {}, 0, 5, 0},
      {"to quantity", PrintRecord(RightAligned("GAESTE", "4")), {.toQuantity = true}, 0, 4, 0},
      {"single blank separator", PrintRecord("PGM 12 345"), {.singleSpace = true}, 345, 0, 0},
      {"no separator at all", PrintRecord("PGM 12 345"), {}, 0, 0, 0},
      {"emphasis bytes are skipped",
       PrintRecord(RightAligned("ART",
                                "\xFF"
                                "2\xFF,\xFF"
                                "5\xFF"
                                "0")),
       {},
       2.5,
       0,
       0},
      {"no digit in 1-30: bytes 31-32 are read", PrintRecord("TOTAL", 0x3132), {}, 12, 0, 0},
  };
  for (const Case& c : cases) {
    TLineBuffer line(nullptr, c.record);
    // The whole record is passed, code bytes included, because the last case reads its 12 from
    // bytes 31-32 when the printed text has no digit.
    TakeRightColumnValue(line, line.LineData(), c.options);
    EXPECT_DOUBLE_EQ(line.Amount, c.amount) << c.name;
    EXPECT_DOUBLE_EQ(line.Quantity, c.quantity) << c.name;
    EXPECT_DOUBLE_EQ(line.PriceOrRate, c.price) << c.name;
    EXPECT_EQ(line.Void, c.isVoid) << c.name;
    EXPECT_EQ(line.Refund, c.refund) << c.name;
    EXPECT_EQ(line.Return, c.isReturn) << c.name;
    EXPECT_EQ(line.BottleReturn, c.bottle) << c.name;
  }
}

TEST(LineText, TakeRightColumnValueOnlyEverSetsFields) {
  TLineBuffer line(nullptr, PrintRecord(RightAligned("ABC", "2,00")));
  // Preset values show what a call leaves alone: Void stays although no marker is printed, and
  // Quantity keeps 7 because the column goes to Amount. Values from an earlier reading thus remain
  // unless the caller clears them.
  line.Void = true;
  line.Amount = 9;
  line.Quantity = 7;
  TakeRightColumnValue(line, line.LineData(), {.markers = true});
  EXPECT_TRUE(line.Void) << "markers never clear a flag";
  EXPECT_DOUBLE_EQ(line.Amount, 2);
  EXPECT_DOUBLE_EQ(line.Quantity, 7);

  // Thirty blanks hold no number, so the old amount of 9 stays and is not reset to 0.
  TLineBuffer blank(nullptr, std::string(30, ' '));
  blank.Amount = 9;
  TakeRightColumnValue(blank, blank.LineData(), {});
  EXPECT_DOUBLE_EQ(blank.Amount, 9) << "a blank text sets nothing";
}

}  // namespace
}  // namespace jornavo
