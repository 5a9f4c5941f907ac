// CsvJournalTest -- the CSV journal's rows, byte for byte: header row, value forms, variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/UnitCsvJournal.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "receipt/UnitReceipt.h"
#include "support/CsvRow.h"
#include "support/JournalBuilder.h"
#include "support/TestOwner.h"

namespace jornavo {
namespace {

// Line fields as line analysis would leave them; the writer only reads them.
struct LineValues {
  // The defaults make a plain line that gets a row of its own, so a test names only the values it
  // is about. Empty texts and zeros are left in place on purpose; how they are written is part of
  // what is tested.
  int32_t lineNumber = 1;
  // Written as 256 in decimal and 0100 in hex.
  int32_t itemcode = 0x0100;
  std::string itemName = "BROT";
  int64_t code = 0;
  std::string codeName;
  int32_t deptNo = 0;
  double quantity = 0;
  double priceOrRate = 0;
  double amount = 0;
  std::string taxChar;
  bool voidFlag = false, returnFlag = false, refund = false, bottle = false;
  // Keeps a line out of the journal although it could be printed.
  bool suppress = false;
};

// A test first makes a receipt, then adds lines to it, then has the rows written. AddLine and Rows
// use the current receipt without checking for one, so MakeReceipt has to come first.
class CsvJournalTest : public ::testing::Test {
 protected:
  // These globals decide the column names, the form of the item codes and the separator in the
  // time, so each test starts from the same values.
  void SetUp() override {
    UILanguage = 1;
    UseHexItemCodes = false;
    platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
  }
  // Undoes what tests change in the item code form and the locale, so that nothing leaks into
  // other tests of the program. A test that switches the language puts it back itself.
  void TearDown() override {
    UseHexItemCodes = false;
    platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
  }

  // Replaces the receipt of an earlier call together with its lines. A reference kept from that
  // call is no longer valid.
  TReceipt& MakeReceipt(const test::HeaderFields& fields) {
    FReceipt = std::make_unique<TReceipt>(&FOwner, 5, test::HeaderRecord(mtTR610, fields));
    // Non-fatal, because the fatal asserts of GoogleTest return without a value and cannot be used
    // in a function that returns something. The same holds for Fields, so its callers check the
    // number of fields themselves.
    EXPECT_TRUE(FReceipt->IsValidHeader);
    return *FReceipt;
  }

  void AddLine(const LineValues& v) {
    // The record only gives the line something to be built from. The fields set below replace the
    // analysis and are what the expected rows refer to.
    TLineBuffer line(FReceipt.get(), test::PrintRecord(v.itemName));
    line.LineNumber = v.lineNumber;
    line.Itemcode = v.itemcode;
    line.ItemName = v.itemName;
    line.Code = v.code;
    line.CodeName = v.codeName;
    line.DeptNo = v.deptNo;
    line.Quantity = v.quantity;
    line.PriceOrRate = v.priceOrRate;
    line.Amount = v.amount;
    line.TaxChar = v.taxChar;
    line.Void = v.voidFlag;
    line.Return = v.returnFlag;
    line.Refund = v.refund;
    line.BottleReturn = v.bottle;
    line.SuppressItem = v.suppress;
    FReceipt->Items().push_back(std::move(line));
  }

  // Uses a new writer for each call. The number given to it appears as the second column, "Kasse".
  std::string Rows(int32_t ecr = 5) {
    TCsvJournalWriter writer(ecr);
    std::string out;
    writer.AppendReceiptRows(*FReceipt, out);
    return out;
  }

  // The fields of a one-row output (no field of these fixtures holds a ";").
  std::vector<std::string> Fields() {
    std::string row = Rows();
    EXPECT_EQ(row.size() >= 2 ? row.substr(row.size() - 2) : row, "\r\n");
    // The first line end must also be the last two bytes, which rules out a second row.
    EXPECT_EQ(row.find("\r\n"), row.size() - 2) << "exactly one row expected";
    row.resize(row.size() - 2);
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t semi; (semi = row.find(';', start)) != std::string::npos; start = semi + 1) {
      fields.push_back(row.substr(start, semi - start));
    }
    // The last field has no semicolon after it. A data row that ended with one, as the header row
    // does, would give 31 fields and fail the count below.
    fields.push_back(row.substr(start));
    EXPECT_EQ(fields.size(), 30u);
    return fields;
  }

  // Declared before the receipt, which holds its address. Members are destroyed in reverse order,
  // so the owner outlives the receipt.
  test::TestOwner FOwner{mtTR610, "TR-610"};
  std::unique_ptr<TReceipt> FReceipt;
};

TEST_F(CsvJournalTest, HeaderRowNamesEveryColumnQuotedAndEndsWithSemicolon) {
  // The text is split after \xFC because the "c" that follows is a hex digit and would otherwise
  // be read as part of the escape.
  EXPECT_EQ(CsvHeaderRow(),
            "\"Folgenummer\";\"Kasse\";\"Maschine\";\"Datum\";\"Uhrzeit\";\"Bonnummer\";"
            "\"Modus\";\"Modusbezeichnung\";\"Bedienercode\";\"Bedienername\";\"GLU-Code\";"
            "\"Zeile\";\"Transaktion\";\"Transaktionsbezeichnung\";\"Code\";\"Codename\";"
            "\"Warengruppe\";\"Menge\";\"Einzelbetrag\";\"Betrag\";\"Steuerkennzeichen\";"
            "\"Postenstorno\";\"Retoure\";\"R\xFC"
            "ckgabe\";\"Flaschenr\xFC"
            "ckgabe\";\"Training\";\"VIP-Verkauf\";\"Bonkopie\";\"Recall\";\"Rechnung\";");
  std::string out;
  TCsvJournalWriter(1).AppendHeaderRow(out);
  EXPECT_EQ(out, CsvHeaderRow() + "\r\n");

  // Only a difference is checked for the other language, not its wording. The language is set back
  // before the expectations, so a failing one cannot leave it changed.
  UILanguage = 2;
  const std::string english = CsvHeaderRow();
  UILanguage = 1;
  EXPECT_NE(english, CsvHeaderRow());
  EXPECT_EQ(english.substr(0, 1), "\"");
  EXPECT_EQ(english.back(), ';');
}

TEST_F(CsvJournalTest, RegistrationRowByteForByte) {
  // Flag1 bits 6 training, 5 copy, 14 recall, 4 guest check; Flag2 bit 11 VIP.
  TReceipt& r = MakeReceipt({.mode = 0,
                             .machine = 42,
                             .ccno = 123,
                             .clerk = 7,
                             .glu = 15,
                             .flag1 = (1u << 6) | (1u << 5) | (1u << 14) | (1u << 4),
                             .flag2 = 1u << 11,
                             .recData = 3});
  // Set afterwards, since the fixture's header fields carry only the clerk's number.
  r.Header.ClerkName = "ANNA";
  AddLine({.lineNumber = 1,
           .itemcode = 0x0100,
           .itemName = "BROT",
           .code = 4711,
           .codeName = "",
           .deptNo = 3,
           .quantity = 2,
           .priceOrRate = 1.25,
           .amount = 2.5,
           .taxChar = "A",
           .voidFlag = true,
           .refund = true});
  // Not printable (no code, no text on line 2): no row.
  AddLine({.lineNumber = 2, .itemcode = 0xFFFF, .itemName = "   "});
  // Printable, but suppressed by line analysis: no row.
  AddLine({.lineNumber = 3, .itemcode = 0x0200, .itemName = "PFAND", .suppress = true});
  // Shows how blanks are treated: the item name keeps its outer spaces, while a code name of
  // spaces only and an empty tax character are both written as one space in quotes.
  AddLine({.lineNumber = 4,
           .itemcode = 0x0201,
           .itemName = "  MILCH ",
           .code = -2,
           .codeName = "  ",
           .quantity = -1,
           .amount = -0.99,
           .returnFlag = true,
           .bottle = true});

  // Taken from the receipt instead of being spelled out; this test fixes only its length and its
  // place at the start of the row.
  const std::string seq = r.SeqNo();
  ASSERT_EQ(seq.size(), 16u);
  // These eleven columns describe the receipt and are repeated on each of its rows; nineteen more
  // follow for the line. The last five of those are receipt flags again, which is why both rows
  // end in 1;1;1;1;1.
  const std::string receiptColumns = seq + ";5;42;20210323;10:30;123;0;\"REG\";7;\"ANNA\";15;";
  // The rows carry line numbers 1 and 4, so lines left out do not cause the rest to be renumbered.
  EXPECT_EQ(Rows(),
            receiptColumns +
                "1;256;\"BROT\";4711;\" \";3;2.000;1.25;2.50;\"A\";1;0;1;0;1;1;1;1;1\r\n" +
                receiptColumns +
                "4;513;\"  MILCH \";-2;\" \";0;-1.000;0.00;-0.99;\" \";0;1;0;1;1;1;1;1;1\r\n");
}

// Rounding follows the decimal value: 2.675 is stored slightly below that but must give 2.68, and
// the exact tie 0.125 gives 0.13. A value that rounds to zero loses its sign, so -0.004 is "0.00"
// with two digits and "-0.004" with three. The largest case is the last double that can still hold
// a half, and that half must survive.
TEST_F(CsvJournalTest, NumbersUseADotAndRoundHalfAwayFromZero) {
  // A decimal comma is in force here, so a dot in the output shows that the numbers do not follow
  // the locale.
  platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
  struct Case {
    double value;
    const char* two;    // Einzelbetrag / Betrag
    const char* three;  // Menge
  } cases[] = {
      {0, "0.00", "0.000"},
      {12.5, "12.50", "12.500"},
      {-3.99, "-3.99", "-3.990"},
      {1234567.5, "1234567.50", "1234567.500"},
      {0.25, "0.25", "0.250"},
      {0.125, "0.13", "0.125"},
      {2.675, "2.68", "2.675"},
      {0.0005, "0.00", "0.001"},
      {-0.004, "0.00", "-0.004"},
      {-0.0004, "0.00", "0.000"},
      {999.995, "1000.00", "999.995"},
      {9.9996, "10.00", "10.000"},
      {1e15, "1000000000000000.00", "1000000000000000.000"},
      {-0.0, "0.00", "0.000"},
      {0.1, "0.10", "0.100"},
      {0.001, "0.00", "0.001"},
      {-12.345, "-12.35", "-12.345"},
      {123456.789, "123456.79", "123456.789"},
      {999999999.99, "999999999.99", "999999999.990"},
      {-999999999.5, "-999999999.50", "-999999999.500"},
      {1000000000.5, "1000000000.50", "1000000000.500"},
      {4503599627370495.5, "4503599627370495.50", "4503599627370495.500"},
  };
  for (const Case& c : cases) {
    // A new receipt for each value, since AddLine only appends and Fields accepts a single row.
    MakeReceipt({.recData = 2});
    AddLine({.quantity = c.value, .priceOrRate = c.value, .amount = c.value});
    const std::vector<std::string> f = Fields();
    ASSERT_EQ(f.size(), 30u);
    EXPECT_EQ(f[17], c.three) << "Menge of " << c.value;
    EXPECT_EQ(f[18], c.two) << "Einzelbetrag of " << c.value;
    EXPECT_EQ(f[19], c.two) << "Betrag of " << c.value;
  }
}

TEST_F(CsvJournalTest, TimeUsesTheLocaleSeparatorAndDateZeroIsEightZeros) {
  platform::SetLocaleFormats("dd.mm.yyyy", "hh.nn.ss", ',');
  MakeReceipt({.mode = 1, .year = 0, .month = 0, .day = 0, .hour = 7, .minute = 5, .recData = 2});
  AddLine({});
  const std::vector<std::string> f = Fields();
  // A date of zero is written as zeros in its own column, while the sequence number is built from
  // the calendar date that day 0 stands for.
  EXPECT_EQ(f[3], "00000000");
  EXPECT_EQ(f[4], "07.05");
  EXPECT_EQ(f[0].substr(0, 6), "991230") << "the sequence number keeps the date part of day 0";
}

// The reset case has mode 0 and no date: number, clerk, name and GLU code are emptied in the row
// only. For a sign-on or sign-off the clerk number comes from the leading digits of the code name,
// "0012-ABC" giving 12 and "ABC" giving 0, and the item text is replaced.
TEST_F(CsvJournalTest, ReceiptVariantsOverrideNumberClerkAndGuestCheck) {
  struct Case {
    const char* name;
    test::HeaderFields header;
    uint8_t signOnOff;
    const char* codeName;
    // Bonnummer, Bedienernummer, Bedienername, GLU_Code, Transaktionsbezeichnung
    const char* expected[5];
    // Writing can change the receipt: a sign-on or sign-off leaves the number it found in the
    // header, a reset leaves the header as it was. Code that reads the clerk after writing sees
    // this value.
    int32_t clerkAfter;
  } cases[] = {
      {"reset",
       {.mode = 0, .year = 0, .month = 0, .day = 0, .ccno = 55, .clerk = 7, .glu = 9},
       0,
       "X",
       {"0", "0", "\"\"", "0", "\"BROT\""},
       7},
      {"sign-on",
       {.mode = 1, .ccno = 56, .clerk = 7, .glu = 9},
       1,
       "0012-ABC",
       {"56", "12", "\"\"", "0", "\"SIGNON\""},
       12},
      {"sign-off without a number",
       {.mode = 1, .ccno = 57, .clerk = 7, .glu = 9},
       2,
       "ABC",
       {"57", "0", "\"\"", "0", "\"SIGNOFF\""},
       0},
      {"ordinary",
       {.mode = 1, .ccno = 58, .clerk = 7, .glu = 9},
       0,
       "0012-ABC",
       {"58", "7", "\"ANNA\"", "9", "\"BROT\""},
       7},
  };
  for (const Case& c : cases) {
    test::HeaderFields h = c.header;
    h.recData = 2;
    TReceipt& r = MakeReceipt(h);
    r.Header.ClerkName = "ANNA";
    r.IsSupervisorSignOnOff = c.signOnOff;
    AddLine({.codeName = c.codeName});
    const std::vector<std::string> f = Fields();
    ASSERT_EQ(f.size(), 30u) << c.name;
    EXPECT_EQ(f[5], c.expected[0]) << c.name;
    EXPECT_EQ(f[8], c.expected[1]) << c.name;
    EXPECT_EQ(f[9], c.expected[2]) << c.name;
    EXPECT_EQ(f[10], c.expected[3]) << c.name;
    EXPECT_EQ(f[13], c.expected[4]) << c.name;
    // Has to follow Fields(), because it is the writing that changes the clerk code.
    EXPECT_EQ(r.Header.ClerkCode, c.clerkAfter) << c.name << ": clerk code left on the receipt";
  }
}

// The number is worked out again for each line, not once for the receipt. The header ends up with
// that of the last line written, 34.
TEST_F(CsvJournalTest, SignOnRowsShowTheSupervisorOfTheirOwnLine) {
  TReceipt& r = MakeReceipt({.mode = 1, .clerk = 7, .recData = 3});
  r.IsSupervisorSignOnOff = 1;
  AddLine({.lineNumber = 1, .codeName = "0012-ABC"});
  AddLine({.lineNumber = 2, .codeName = "0034-DEF"});
  const std::string rows = Rows();
  // Start of the second row. Searching from here makes sure that 34 is found there and not in the
  // first.
  const size_t second = rows.find("\r\n") + 2;
  // Clerk, empty name, GLU code 0 and line number together, so the number is tied to its own line.
  EXPECT_NE(rows.find(";12;\"\";0;1;"), std::string::npos) << rows;
  EXPECT_NE(rows.find(";34;\"\";0;2;", second), std::string::npos) << rows;
  EXPECT_EQ(r.Header.ClerkCode, 34);
}

// One character is cut from the end whatever it is. "X" becomes empty that way and is then written
// as one space, just like a text that was empty from the start.
TEST_F(CsvJournalTest, ModeNineDropsTheClosingCharacter) {
  struct Case {
    const char* itemName;
    const char* written;
  } cases[] = {{"TR-610 V1.2!", "\"TR-610 V1.2\""}, {"", "\" \""}, {"X", "\" \""}};
  for (const Case& c : cases) {
    TReceipt& r = MakeReceipt({.mode = 9, .recData = 2});
    r.IsSupervisorSignOnOff = 1;  // mode 9 wins: no SIGNON text, clerk kept
    AddLine({.itemcode = 0x0300, .itemName = c.itemName});
    const std::vector<std::string> f = Fields();
    ASSERT_EQ(f.size(), 30u) << c.itemName;
    EXPECT_EQ(f[13], c.written) << c.itemName;
    EXPECT_EQ(r.Header.ClerkCode, 1) << c.itemName;
  }
}

// The hex form has exactly four digits: 258 is filled up to 0102, and 0x1ABCD loses its upper part
// and gives ABCD. The decimal form keeps the whole value, 109517.
TEST_F(CsvJournalTest, ItemCodesDecimalOrFourHexDigits) {
  struct Case {
    int32_t code;
    const char* decimal;
    const char* hex;
  } cases[] = {{65535, "65535", "FFFF"}, {258, "258", "0102"}, {0x1ABCD, "109517", "ABCD"}};
  for (const Case& c : cases) {
    for (const bool hex : {false, true}) {
      // Set before the row is written, as the form is chosen at that time.
      UseHexItemCodes = hex;
      MakeReceipt({.recData = 2});
      AddLine({.lineNumber = 3, .itemcode = c.code, .itemName = "TEXT"});
      const std::vector<std::string> f = Fields();
      ASSERT_EQ(f.size(), 30u) << c.code;
      EXPECT_EQ(f[12], hex ? c.hex : c.decimal) << c.code << (hex ? " hex" : " decimal");
    }
  }
}

// Six byte values are replaced, for example 0x99 by 0xD6, in the clerk name as well as in the item
// name. Others above ASCII, here 0x90, 0x9D and 0xFF, pass through unchanged.
TEST_F(CsvJournalTest, TextsKeepTheirBytesExceptTheRegistersGermanLetters) {
  TReceipt& r = MakeReceipt({.recData = 2});
  r.Header.ClerkName = "J\x99RG";
  AddLine({.itemName = "M\x81HLE \x84\x8E\x94\x99\x9A \x90\x9D\xFF",
           .codeName = "12\" ZOLL",
           .taxChar = "B"});
  const std::vector<std::string> f = Fields();
  EXPECT_EQ(f[9], "\"J\xD6RG\"");
  EXPECT_EQ(f[13], "\"M\xFCHLE \xE4\xC4\xF6\xD6\xDC \x90\x9D\xFF\"");
  EXPECT_EQ(f[15], "\"12\"\" ZOLL\"") << "a quote inside the text is written doubled";
  EXPECT_EQ(f[20], "\"B\"");
}

TEST_F(CsvJournalTest, QuotesInATextAreDoubledSoTheRowKeepsItsFields) {
  TReceipt& r = MakeReceipt({.mode = 0, .ccno = 9, .clerk = 2, .recData = 2});
  r.Header.ClerkName = "O\"NEIL";
  // Contains semicolons, at which Fields would cut, so this test splits the row with a reader that
  // understands quotes.
  const std::string text = "TEXT \"A\";\"B\" FREI";
  AddLine({.itemcode = 0x0100, .itemName = text, .codeName = "\"\"", .taxChar = "\""});
  std::string row = Rows();
  ASSERT_EQ(row.substr(row.size() - 2), "\r\n");
  row.resize(row.size() - 2);
  // The code name of two quotes becomes four by doubling and six with the enclosing pair.
  EXPECT_NE(row.find(";\"TEXT \"\"A\"\";\"\"B\"\" FREI\";0;\"\"\"\"\"\";"), std::string::npos)
      << row;

  // Reading the row back must return the original texts, which shows that doubling loses nothing
  // and shifts no column.
  const std::vector<std::string> fields = test::SplitCsvRow(row);
  ASSERT_EQ(fields.size(), 30u) << row;
  EXPECT_EQ(fields[9], "O\"NEIL");
  EXPECT_EQ(fields[13], text);
  EXPECT_EQ(fields[15], "\"\"");
  EXPECT_EQ(fields[20], "\"");
}

// Earlier content stays in front, and the same writer gives the same row twice, so it carries
// nothing over from one receipt to the next in this case.
TEST_F(CsvJournalTest, WriterOnlyAppends) {
  MakeReceipt({.recData = 2});
  AddLine({});
  std::string out = "EARLIER\r\n";
  TCsvJournalWriter writer(5);
  writer.AppendReceiptRows(*FReceipt, out);
  writer.AppendReceiptRows(*FReceipt, out);
  // Comes from a new writer with the same number 5, for an independent copy of the row.
  const std::string row = Rows();
  EXPECT_EQ(out, "EARLIER\r\n" + row + row);
}

}  // namespace
}  // namespace jornavo
