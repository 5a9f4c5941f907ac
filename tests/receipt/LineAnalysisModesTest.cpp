// LineAnalysisModesTest -- lines of service, programming, report and SD-card receipts.
#include <gtest/gtest.h>

#include <string>

#include "receipt/LineAnalysisFixture.h"
#include "receipt/UnitLineAnalysis.h"
#include "receipt/UnitLineOps.h"

namespace jornavo::test {
namespace {

// Mode bytes for the receipt header, passed to Receipt as its second argument. kProgramReport is
// decimal 12, a programming mode of its own: on the ZB-F241 the same code 0x0001 is named from the
// table under mode 12 but keeps its printed text under mode 2. The manager tests write their modes
// in hex instead, for instance 0x43, which is kReport with bit 0x40 added.
constexpr uint8_t kService = 1;
constexpr uint8_t kProgram = 2;
constexpr uint8_t kProgramReport = 12;
constexpr uint8_t kReport = 3;
constexpr uint8_t kSdCard = 6;

// A receipt of `mode` whose lines 3, 4, ... are `lines` (after a title and a clerk line).
ReceiptFixture Receipt(TModelType model, uint8_t mode, std::vector<PrintLine> lines) {
  // The object has to be returned as an unnamed temporary. The fixture's TReceipt holds the
  // address of the fixture's own Owner member, and direct construction in the caller keeps that
  // address valid; a named local that got moved out would leave the receipt pointing at a dead
  // Owner. The constructor feeds each line as it runs, so the result is already analysed when a
  // test gets it.
  return ReceiptFixture(model, {.mode = mode}, WithOpening(std::move(lines)));
}

// --- service modes ---

TEST(ServiceLines, FileJobCarriesItsCodeToTheStarLines) {
  struct Case {
    TModelType model;
    int64_t code;
    double quantity;
    std::string codeName;
  };
  const Case cases[] = {
      {mtTR4200, 4, 12, "DEPT TEXT"},
      {mtTR4215, 4, 12, "DEPT TEXT"},
      {mtKMC190, 4, 12, ""},  // the PGM file names are the TR-4200/4215 ones
      {mtTR610, 0, 0, ""},    // no star lines on this model
  };
  for (const Case& c : cases) {
    ReceiptFixture f =
        Receipt(c.model, kService, {{"FILE", 0x0105}, {"*0004      12"}, {"*0019  3"}});
    const std::string name = ModelTypeName(c.model);
    EXPECT_EQ(f.Line(4).LastSRVCode, 0x105) << name;
    EXPECT_EQ(f.Line(5).LastSRVCode, 0x105) << name << ": carried over two no-code lines";
    EXPECT_EQ(f.Line(4).Code, c.code) << name;
    EXPECT_DOUBLE_EQ(f.Line(4).Quantity, c.quantity) << name;
    EXPECT_EQ(f.Line(4).CodeName, c.codeName) << name;
  }
  ReceiptFixture f =
      Receipt(mtTR4200, kService, {{"FILE", 0x0105}, {"*0004      12"}, {"*0019  3"}});
  // The digits after the star are decimal: "*0019" is 19, where a hex reading would give 25.
  EXPECT_EQ(f.Line(5).Code, 19);
  EXPECT_EQ(f.Line(5).CodeName, "PLU PRICE");
  // The text is 13 characters long, so 17 blanks fill it to the full 30 columns. The name is kept
  // whole although the run of six blanks in it would otherwise end it.
  EXPECT_EQ(f.Line(4).ItemName, "*0004      12" + std::string(17, ' ')) << "not cut";
}

TEST(ServiceLines, ModelSpecificTexts) {
  ReceiptFixture blank = Receipt(mtTR4200, kService, {{"", 0x0107}});
  EXPECT_EQ(blank.Line(3).ItemName, "GT/Z COUNTER") << "a blank line is named from the SRV codes";

  // The blanks between the pieces are dropped, so "AB CD   EF" becomes "ABCDEF".
  ReceiptFixture hash = Receipt(mtTR4200, kService, {{"123# AB CD   EF", 0x0110}});
  EXPECT_EQ(hash.Line(3).CodeName, "ABCDEF");

  // The "#" stands in the third position here, not the fourth, and no name results. TextAfterHash
  // by itself does return text for a "12#" start, as the LineOps test shows.
  ReceiptFixture noHash = Receipt(mtTR4200, kService, {{"12# AB CD", 0x0110}});
  EXPECT_EQ(noHash.Line(3).CodeName, "");

  // The first line is there to set service code 0x010C, under which the no-code line after it
  // keeps its full width: 22 characters and 8 blanks make 30.
  ReceiptFixture job = Receipt(mtTR4200, kService, {{"", 0x010C}, {"EURO   KURS    1,95583"}});
  EXPECT_EQ(job.Line(4).ItemName, "EURO   KURS    1,95583" + std::string(8, ' '));

  // Under the same code a ZB-F281 line yields its right-hand column as CodeName. Row puts 19
  // blanks between "WAEHRUNG" and "EUR", and two of them stay in front of the text, as in the
  // other CodeName columns checked in these tests.
  ReceiptFixture zb = Receipt(mtZBF281, kService, {{"", 0x010C}, {Row("WAEHRUNG", "EUR")}});
  EXPECT_EQ(zb.Line(4).CodeName, "  EUR");
  EXPECT_EQ(zb.Line(4).LastSRVCode, 0x10C);
}

// --- programming modes ---

TEST(ProgramLines, DepartmentNumberPrintedAsEmphasisedDigits) {
  struct Case {
    const char* name;
    TModelType model;
    std::string text;
    int dept;
    std::string itemName;
    double amount;
  };
  // Each emphasised digit has a 0xFF byte before it, which is gone from the item name. The
  // literals are split because a hex escape takes in as many hex digits as follow: "\xFF1" in one
  // piece would be a single escape too large for a char. Row counts the 0xFF bytes in its 30, so
  // the first text is 28 characters long without them.
  const Case cases[] = {
      {"blank and (", mtKMC190,
       Row("BROT (\xFF"
           "1\xFF"
           "2",
           "1,50"),
       12, "BROT (12", 1.5},
      {"dot", mtTR4200,
       Row("DEPT.\xFF"
           "0\xFF"
           "5",
           "2,00"),
       5, "DEPT.05", 2},
      {"TAX in the name", mtKMC190,
       Row("TAX 1 (\xFF"
           "0\xFF"
           "7",
           "1,00"),
       0, "TAX 1 (07", 1},
      {"not a number", mtZBF411,
       Row("BROT (\xFF"
           "A\xFF"
           "2",
           "1,00"),
       0, "BROT (A2", 1},
      // "#(" marks an article number: the name is cut at "#" and the value column not read.
      {"hash and (", mtZBF311321,
       Row("ART #(\xFF"
           "0\xFF"
           "5",
           "1,50"),
       5, "ART ", 0},
  };
  // A refused department number does not stop the rest of the line from being read: "TAX 1 (07"
  // leaves DeptNo 0 but still gives the name and the amount 1.
  for (const Case& c : cases) {
    ReceiptFixture f = Receipt(c.model, kProgram, {{c.text, 0x0001}});
    EXPECT_EQ(f.Line(3).DeptNo, c.dept) << c.name;
    EXPECT_EQ(f.Line(3).ItemName, c.itemName) << c.name;
    EXPECT_DOUBLE_EQ(f.Line(3).Amount, c.amount) << c.name;
  }
}

TEST(ProgramLines, TaxMarksAndWhereTheyGo) {
  struct Case {
    const char* name;
    TModelType model;
    std::string text;
    std::string previousTax;  // the line before, which had "X"
    std::string ownTax;
  };
  // A digit counts when its value equals its place after "T", and that place picks the letter:
  // "T02" has 2 in second place and gives B, "T003" gives C, "T000006" gives F. "T9" fits the
  // pattern but matches no place, so the mark is cleared. A text that misses the pattern, by one
  // blank too few or no leading 0xFF, leaves the old mark alone.
  const Case cases[] = {
      {"KM-C first digit", mtKMC190, "STEUER  T1", "A", ""},
      {"KM-C second digit", mtKMC520_530, "STEUER  T02", "B", ""},
      {"KM-C no digit matches: cleared", mtKMC190, "STEUER  T9", "", ""},
      {"KM-C no pattern", mtKMC190, "STEUER T1", "X", ""},
      {"TR-4200 third of six", mtTR4200, "\xFF STEUER  T003", "C", ""},
      {"TR-4215 sixth of six", mtTR4215, "\xFF STEUER  T000006", "F", ""},
      {"TR-4200 without leading 0xFF", mtTR4200, "STEUER  T1", "X", ""},
      {"ZB-F stays on the line", mtZBF311321, "STEUER   T0030", "X", "C"},
      {"ZB-F needs three blanks", mtZBF411, "STEUER  T1", "X", ""},
  };
  for (const Case& c : cases) {
    ReceiptFixture f = Receipt(c.model, kProgram, {{Row("BROT", "1,50"), 0x0001}});
    f.Line(3).TaxChar = "X";
    f.Add(c.text, 0x0001);
    EXPECT_EQ(f.Line(3).TaxChar, c.previousTax) << c.name;
    EXPECT_EQ(f.Line(4).TaxChar, c.ownTax) << c.name;
  }
}

TEST(ProgramLines, CodeNameFromTheRightColumn) {
  // "ci signal" and "EIN" have 18 blanks between them, and CodeName keeps the last two.
  ReceiptFixture lower = Receipt(mtKMC520_530, kProgram, {{Row("ci signal", "EIN"), 0x0050}});
  EXPECT_EQ(lower.Line(3).CodeName, "  EIN") << "the record is upper-cased for the search";
  ReceiptFixture other = Receipt(mtKMC190, kProgram, {{Row("CI SIGNAL", "EIN"), 0x0050}});
  EXPECT_EQ(other.Line(3).CodeName, "");

  ReceiptFixture zb60 = Receipt(mtZBF281, kProgram, {{Row("LOGO", "AN"), 60}});
  EXPECT_EQ(zb60.Line(3).CodeName, "  AN");
  ReceiptFixture zb68 =
      Receipt(mtZBF281, kProgram, {{Row("KOPF", "AN"), 68}, {Row("ZEILE 1", "AUS")}});
  EXPECT_EQ(zb68.Line(3).CodeName, "") << "code 68 only names its no-code lines";
  EXPECT_EQ(zb68.Line(4).CodeName, "  AUS");
}

TEST(ProgramLines, UncutTextUnderTheirProgrammingCode) {
  // The text is 19 characters, so 11 blanks make up the 30 columns. Cut at its first run of three
  // blanks it would be "COLA", which is the other outcome in the table.
  const std::string text = "COLA   0,33L   1,50";
  const std::string uncut = text + std::string(11, ' ');
  struct Case {
    const char* name;
    TModelType model;
    uint16_t code;
    bool uncutName;
  };
  const Case cases[] = {
      {"TR-4200 code 2", mtTR4200, 2, true},      {"TR-4215 code 109", mtTR4215, 109, true},
      {"TR-4200 code 3", mtTR4200, 3, false},     {"KM-C190 code 3", mtKMC190, 3, true},
      {"KM-C520 code 3", mtKMC520_530, 3, false},
  };
  for (const Case& c : cases) {
    // The "PLU" line is there to set the programming code; the line under test has none and is
    // treated by the LastPGMCode it inherits. The same code therefore acts differently on its own
    // line, as the 109 check after the loop shows.
    ReceiptFixture f = Receipt(c.model, kProgram, {{"PLU", c.code}, {text}});
    EXPECT_EQ(f.Line(4).LastPGMCode, c.code) << c.name;
    EXPECT_EQ(f.Line(4).ItemName, c.uncutName ? uncut : "COLA") << c.name;
  }
  ReceiptFixture own = Receipt(mtTR4200, kProgram, {{text, 109}});
  EXPECT_EQ(own.Line(3).ItemName, "COLA") << "the 109 line itself stays cut";
}

TEST(ProgramLines, ValueColumnIsSeparatedByOneBlank) {
  // One blank is enough to set the value off from the text here, whereas an item name survives
  // single blanks and is cut at wider gaps.
  ReceiptFixture f = Receipt(mtTR4200, kProgram, {{"PREIS 2,50", 0x0010}});
  EXPECT_DOUBLE_EQ(f.Line(3).Amount, 2.5);
}

TEST(ProgramLines, ZBF241NamesFromItsProgramLineTable) {
  struct Case {
    const char* name;
    uint8_t mode;
    uint16_t code;
    std::string text;
    std::string itemName;
  };
  // The same printed text and code give different names depending on the mode, and under code
  // 0x0018 the name depends on whether the text is a "#" number.
  const Case cases[] = {
      {"flag set in mode 12", kProgramReport, 0x0001, "BERICHT", "PGM DATA REPORT1: FUNCTIONS"},
      {"no flag in mode 2: printed text kept", kProgram, 0x0001, "BERICHT", "BERICHT"},
      {"hash number", kProgram, 0x0018, "#13", "CURRENCY EXCHANGE DATE(LOCAL/EURO)"},
      {"no hash number", kProgram, 0x0018, "LOGO", "LOGO PRINTING"},
  };
  for (const Case& c : cases) {
    ReceiptFixture f = Receipt(mtZBF241, c.mode, {{c.text, c.code}});
    EXPECT_EQ(f.Line(3).ItemName, c.itemName) << c.name;
  }
}

TEST(ProgramLines, ZBF241RateLineKeepsTheWholeNumberAsText) {
  struct Case {
    std::string column;
    std::string codeName;
  };
  // The fraction is dropped toward zero: 7,50 gives 7 rather than 8, and -7,50 gives -7 rather
  // than -8. The twenty nines become 1 followed by twenty zeros because a double cannot hold them
  // exactly and the nearest one is 10 to the 20th, which is above the 64-bit limit of about 1.8
  // times 10 to the 19th.
  const Case cases[] = {
      {"7,50", "7"},
      {"-7,50", "-7"},
      // Beyond 64 bits: the text of the value, not a wrapped-around number.
      {"99999999999999999999", "100000000000000000000"},
  };
  for (const Case& c : cases) {
    ReceiptFixture rate = Receipt(mtZBF241, kProgram, {{Row("SATZ", c.column), 0x12}});
    EXPECT_EQ(rate.Line(3).CodeName, c.codeName) << c.column;
    // The value lives on as text in CodeName, so Amount has to stay 0 and the rate is not counted
    // as money.
    EXPECT_DOUBLE_EQ(rate.Line(3).Amount, 0) << c.column;
  }
}

TEST(ProgramLines, TR610NamesBlankLinesOnly) {
  // Both lines carry the same code, so the printed text alone decides: the table name fills in for
  // a blank line and does not replace "MEINE TASTE".
  ReceiptFixture f = Receipt(mtTR610, kProgram, {{"", 0x000E}, {"MEINE TASTE", 0x000E}});
  EXPECT_EQ(f.Line(3).ItemName, "DIRECT KEY");
  EXPECT_EQ(f.Line(4).ItemName, "MEINE TASTE");
}

TEST(ProgramLines, SecondLineOfAnEntryCompletesTheFirst) {
  // The setting's line (4th of the receipt) is named from the tails of the next two records.
  struct Case {
    TModelType model;
    uint16_t settingCode;
  };
  // Each model has its own code for the setting, and the outcome is the same for all three.
  for (const Case& c : {Case{mtTR4200, 0x2A}, Case{mtKMC190, 0x20}, Case{mtZBF311321, 0x19}}) {
    ReceiptFixture f =
        Receipt(c.model, kProgram, {{Row("X", "1"), 0x0010}, {Row("DATUM", "7"), c.settingCode}});
    f.Owner.NextSrcLine = PrintRecord(Row("", "10:30"));
    f.Add(Row("", "12.03.2021"));
    const std::string name = ModelTypeName(c.model);
    EXPECT_DOUBLE_EQ(f.Line(4).Amount, 0) << name;
    EXPECT_EQ(f.Line(4).CodeName, "12.03.2021 10:30") << name;
  }
  // Elsewhere than on line 4 only the amount goes.
  ReceiptFixture late =
      Receipt(mtTR4200, kProgram,
              {{"A", 0x10}, {"B", 0x10}, {Row("DATUM", "7"), 0x2A}, {Row("", "12.03.2021")}});
  EXPECT_DOUBLE_EQ(late.Line(5).Amount, 0);
  EXPECT_EQ(late.Line(5).CodeName, "");
}

TEST(ProgramLines, SettingNamedFromItsOwnNextRecordWhenTheModelIsFoundLate) {
  // The lines wait for the model; when a later line names it, the setting's name still comes
  // from the record after the completing line, not from wherever the file's cursor stands.
  ReceiptFixture f(mtTR4200, {.mode = kProgram, .recData = 7}, {}, /*modelKnown=*/false);
  f.Owner.NextSrcLine = PrintRecord(Row("", "99:99"));
  f.Add("   KORAX").Add("     X").Add(Row("X", "1"), 0x0010).Add(Row("DATUM", "7"), 0x2A);
  f.Add(Row("", "12.03.2021")).Add(Row("", "10:30")).Add("KORAX TR-4200");
  ASSERT_EQ(f.R->ModelType(), mtTR4200);
  EXPECT_DOUBLE_EQ(f.Line(4).Amount, 0);
  EXPECT_EQ(f.Line(4).CodeName, "12.03.2021 10:30");
}

TEST(ProgramLines, TRCodeOneTakesTheAmountOfTheLineAfterTheNext) {
  ReceiptFixture f =
      Receipt(mtTR4200, kProgram,
              {{Row("ABT 1", "1,00"), 0x0001}, {Row("BROT", "2,50")}, {Row("X", "3,00")}});
  EXPECT_DOUBLE_EQ(f.Line(3).Amount, 0);
  EXPECT_EQ(f.Line(4).ItemName, Row("BROT", "2,50"));
  EXPECT_EQ(f.Line(4).RefersToCode, 1);
  EXPECT_DOUBLE_EQ(f.Line(4).Amount, 2.5);
  EXPECT_DOUBLE_EQ(f.Line(5).Amount, 0);
}

TEST(ProgramLines, ZBFGroupAmountsAndSplitLines) {
  ReceiptFixture zero =
      Receipt(mtZBF311321, kProgram, {{Row("SKIP", "5"), 0x33}, {Row("SKIP", "5"), 0x34}});
  // Neighbouring codes with the same text: 0x33 discards the printed 5, 0x34 keeps it.
  EXPECT_DOUBLE_EQ(zero.Line(3).Amount, 0);
  EXPECT_DOUBLE_EQ(zero.Line(4).Amount, 5);

  ReceiptFixture marker = Receipt(
      mtZBF411, kProgram, {{Row("X", "1"), 12}, {"WERT  L12,5", 0x40}, {"WERT 12,5", 0x40}});
  EXPECT_DOUBLE_EQ(marker.Line(4).Amount, 12.5) << "after a code 12 line";
  EXPECT_DOUBLE_EQ(marker.Line(5).Amount, 12.5) << "the line before has code 0x40: its value stays";

  ReceiptFixture noMarker = Receipt(mtZBF411, kProgram, {{Row("X", "1"), 12}, {"WERT 12,5", 0x40}});
  EXPECT_DOUBLE_EQ(noMarker.Line(4).Amount, 0);

  ReceiptFixture split = Receipt(mtZBF281, kProgram, {{"STEUER", 0x0400}, {"MWST    X19 PROZENT"}});
  // Under 0x0400 the one line is split: the name ends at the blanks, and CodeName starts behind
  // the "X". The 19 must not be read as an amount.
  EXPECT_EQ(split.Line(4).ItemName, "MWST");
  EXPECT_EQ(split.Line(4).CodeName, "19 PROZENT");
  EXPECT_DOUBLE_EQ(split.Line(4).Amount, 0);

  ReceiptFixture tax = Receipt(mtZBF281, kProgram, {{"STEUER", 0x0301}, {"MWST    X19 PROZENT"}});
  // Under 0x0301 the same text is not split. The line takes its name from the coded line above and
  // keeps its whole text as CodeName.
  EXPECT_EQ(tax.Line(4).ItemName, "STEUER");
  EXPECT_EQ(tax.Line(4).CodeName, "MWST    X19 PROZENT");
}

// --- report modes ---

TEST(ReportLines, BlankLinesAreNamedFromTheReportThenTheTransactionCodes) {
  ReceiptFixture f =
      Receipt(mtTR4200, kReport, {{"", 0x0003}, {"", 0x0301}, {"UMSATZ", 0x0301}, {"", 0x0800}});
  EXPECT_EQ(f.Line(3).ItemName, "DEPT ALL");
  EXPECT_EQ(f.Line(4).ItemName, "GT1");
  EXPECT_EQ(f.Line(5).ItemName, "UMSATZ");
  // The blank line with code 0x0800 sets this flag. The same line in manager mode 0x43 leaves it
  // unset, see the last ManagerModes test.
  EXPECT_TRUE(f.R->ReportCancelled());
}

TEST(ReportLines, TRValues) {
  struct Case {
    const char* name;
    TModelType model;
    uint16_t code;
    std::string text;
    double amount, quantity, price;
  };
  // A count-only code stores its number nowhere: the 12 under 0x03FE reaches neither Amount nor
  // Quantity. The code set depends on the model, since the TR-610 reads 0x03FE as an amount and
  // treats 0x5000 as count-only.
  const Case cases[] = {
      {"plain", mtTR4200, 0x0401, Row("DEPT01", "12,00"), 12, 0, 0},
      {"spaced Q quantity", mtTR4200, 0x0401, Row("DEPT01  5 Q", "12,00"), 12, 5, 0},
      {"percent is a rate", mtTR4215, 0x2101, Row("MWST", "19,00%"), 0, 0, 19},
      {"count-only 0x3FE", mtTR4200, 0x03FE, Row("GAESTE", "12"), 0, 0, 0},
      {"0x3FE counts on TR-610", mtTR610, 0x03FE, Row("GAESTE", "12"), 12, 0, 0},
      {"count-only 0x5000 on TR-610", mtTR610, 0x5000, Row("KUNDEN", "12"), 0, 0, 0},
  };
  for (const Case& c : cases) {
    ReceiptFixture f = Receipt(c.model, kReport, {{c.text, c.code}});
    EXPECT_DOUBLE_EQ(f.Line(3).Amount, c.amount) << c.name;
    EXPECT_DOUBLE_EQ(f.Line(3).Quantity, c.quantity) << c.name;
    EXPECT_DOUBLE_EQ(f.Line(3).PriceOrRate, c.price) << c.name;
  }
}

TEST(ReportLines, AmountsWithAThousandsPointAreRead) {
  // A point is a thousands separator when a decimal comma follows, so "1.234,50" is 1234.5 and
  // "1.200" is 1.2. The same code 0x7001 puts the value in Amount on the TR-4200 and in Quantity
  // on the ZB-F241.
  ReceiptFixture tr = Receipt(mtTR4200, kReport, {{Row("BAR", "1.234,50"), 0x7001}});
  EXPECT_DOUBLE_EQ(tr.Line(3).Amount, 1234.5);
  ReceiptFixture count = Receipt(mtZBF241, kReport, {{Row("BAR", "1.234,50"), 0x7001}});
  EXPECT_DOUBLE_EQ(count.Line(3).Quantity, 1234.5);
  ReceiptFixture kmc = Receipt(mtKMC190, kReport, {{Row("ARTIKEL", "1.200Q"), 0x0401}});
  EXPECT_DOUBLE_EQ(kmc.Line(3).Quantity, 1.2) << "a point without a decimal comma is one";
  ReceiptFixture marker = Receipt(mtZBF311321, kProgram,
                                  {{Row("LIMIT", ""), 0x000C}, {"KREDIT  L1.500,00  EUR", 0x0001}});
  EXPECT_DOUBLE_EQ(marker.Line(4).Amount, 1500);
}

TEST(ReportLines, TRSecondLineFillsTheFirst) {
  ReceiptFixture f = Receipt(mtTR4200, kReport, {{"DEPT01", 0x0401}, {Row("  3 Q", "15,00")}});
  EXPECT_DOUBLE_EQ(f.Line(3).Amount, 15);
  EXPECT_DOUBLE_EQ(f.Line(3).Quantity, 3);

  ReceiptFixture kept =
      Receipt(mtTR4200, kReport, {{Row("DEPT01", "9,00"), 0x0401}, {Row("", "15,00")}});
  EXPECT_DOUBLE_EQ(kept.Line(3).Amount, 9) << "only values that are 0";

  // A second line under the department total that disagrees with it is marked.
  ReceiptFixture differs =
      Receipt(mtTR4200, kReport, {{Row("*DEPT TL", "20,00"), 0x03FD}, {Row("", "15,00")}});
  // Under 0x03FD the second line is compared with the total above it: 15 against 20 leaves a lone
  // 0xFF as its name, and equal values leave the name empty.
  EXPECT_EQ(differs.Line(4).ItemName, "\xFF");
  ReceiptFixture agrees =
      Receipt(mtTR4200, kReport, {{Row("*DEPT TL", "20,00"), 0x03FD}, {Row("", "20,00")}});
  EXPECT_EQ(agrees.Line(4).ItemName, "");
}

TEST(ReportLines, OtherFamiliesTakeAQuantityWhenTheColumnEndsWithQ) {
  ReceiptFixture f = Receipt(mtKMC190, kReport,
                             {{Row("ARTIKEL", "12Q"), 0x0401}, {Row("ARTIKEL", "12,00"), 0x0401}});
  // The trailing "Q" sends the number to Quantity and keeps it out of Amount; without it, the same
  // code gives an amount.
  EXPECT_DOUBLE_EQ(f.Line(3).Quantity, 12);
  EXPECT_DOUBLE_EQ(f.Line(3).Amount, 0);
  EXPECT_DOUBLE_EQ(f.Line(4).Amount, 12);
}

TEST(ReportLines, ZBF241And281ByCode) {
  struct Case {
    const char* name;
    TModelType model;
    uint16_t code;
    std::string text;
    double amount, quantity;
  };
  // The pairs differ by as little as one in the code: 0x3200 drops the quantity that 0x3201 keeps.
  // Under 0x0040 the ZB-F281 drops its value while the ZB-F411 keeps it.
  const Case cases[] = {
      {"0x5000 counts", mtZBF241, 0x5000, Row("GAESTE", "7"), 0, 7},
      {"0x3200 has no quantity", mtZBF241, 0x3200, Row("BEZAHLT", "5Q"), 0, 0},
      {"0x3201 keeps its quantity", mtZBF241, 0x3201, Row("BEZAHLT", "5Q"), 0, 5},
      {"0x40 (up to 0xB0) has no values", mtZBF281, 0x0040, Row("X", "5,00"), 0, 0},
      {"0x1234 keeps its values", mtZBF281, 0x1234, Row("X", "5,00"), 5, 0},
      {"other ZB-F models keep them", mtZBF411, 0x0040, Row("X", "5,00"), 5, 0},
  };
  for (const Case& c : cases) {
    ReceiptFixture f = Receipt(c.model, kReport, {{c.text, c.code}});
    EXPECT_DOUBLE_EQ(f.Line(3).Amount, c.amount) << c.name;
    EXPECT_DOUBLE_EQ(f.Line(3).Quantity, c.quantity) << c.name;
  }

  ReceiptFixture join =
      Receipt(mtZBF241, kReport, {{Row("PRUEF", "1"), 0x03FC}, {Row("ID 77", "9,00")}});
  // The second line is folded into the first: the names are joined with a hyphen, the 9 replaces
  // the 1, and the second line is suppressed so that the entry does not appear twice.
  EXPECT_EQ(join.Line(3).ItemName, "PRUEF-ID 77");
  EXPECT_DOUBLE_EQ(join.Line(3).Amount, 9);
  EXPECT_TRUE(join.Line(4).SuppressItem);

  ReceiptFixture rate =
      Receipt(mtZBF281, kReport, {{"DEPT1", 0x0401}, {"A"}, {Row("RABATT", "10%")}});
  EXPECT_DOUBLE_EQ(rate.Line(4).PriceOrRate, 10);
  EXPECT_FALSE(rate.Line(4).SuppressItem);
}

// --- SD-card modes ---

TEST(SdCardLines, ZBF241HashNumbersAreMappedToLineCodes) {
  struct Case {
    std::string text;
    std::string itemName;
    int32_t itemcode;
  };
  // The digits are hex and lead to a line code, which is stored in Itemcode. A "#" number that
  // leads nowhere loses its printed text as well, unlike plain text such as "SICHERN". "#10000" is
  // 0x10000, which would turn into 0 if it were cut to 16 bits.
  const Case cases[] = {
      {"#0998", "LOAD SSR DATA", 0x0602},
      {"#0999", "", 0},
      {"#10000", "", 0},  // above 16 bits: names nothing
      {"SICHERN", "SICHERN", 0x0000},
  };
  for (const Case& c : cases) {
    ReceiptFixture f = Receipt(mtZBF241, kSdCard, {{c.text, 0x0000}});
    EXPECT_EQ(f.Line(3).ItemName, c.itemName) << c.text;
    EXPECT_EQ(f.Line(3).Itemcode, c.itemcode) << c.text;
  }
}

TEST(SdCardLines, NamesAndTheFileColumn) {
  ReceiptFixture f = Receipt(mtTR610, kSdCard, {{"", 0x0101}, {Row("DATEI", "EJ0001")}});
  EXPECT_EQ(f.Line(3).ItemName, "SAVE ONLY SALES DATA DAILY");
  EXPECT_EQ(f.Line(4).CodeName, "");

  ReceiptFixture file =
      Receipt(mtTR4200, kSdCard, {{"SPEICHERN", 0x0501}, {Row("DATEI", "EJ0001")}});
  EXPECT_EQ(file.Line(4).CodeName, "  EJ0001");
}

// --- manager variants ---

// What line analysis leaves in a line, for comparing two receipts line by line.
std::string Fields(const TLineBuffer& l) {
  // The bars keep neighbouring fields from running together, so a value that moves to another
  // field shows up as a difference. std::to_string prints doubles with six decimals, and smaller
  // differences stay hidden. RefersToCode is not compared; a field added to the line buffer has to
  // be added here to count.
  return l.ItemName + "|" + l.CodeName + "|" + std::to_string(l.Itemcode) + "|" +
         std::to_string(l.Code) + "|" + std::to_string(l.DeptNo) + "|" +
         std::to_string(l.Quantity) + "|" + std::to_string(l.Amount) + "|" +
         std::to_string(l.PriceOrRate) + "|" + l.TaxChar + "|" + std::to_string(l.LastSRVCode) +
         "|" + std::to_string(l.LastPGMCode) + "|" + std::to_string(l.SuppressItem);
}

// A manager's receipt (bit 0x40) of a service, programming, report or SD-card mode has the lines
// of its base mode and is analysed as that mode.
TEST(ManagerModes, AreAnalysedAsTheirBaseMode) {
  const std::vector<PrintLine> report = {{"", 0x0003}, {Row("DEPT01", "12,00"), 0x0401}};
  const std::vector<PrintLine> service = {{"FILE", 0x0105}, {"*0004      12"}};
  const std::vector<PrintLine> program = {{Row("BROT (\xFF"
                                               "1\xFF"
                                               "2",
                                               "1,50"),
                                           0x0001}};
  const std::vector<PrintLine> sdCard = {{"", 0x0101}};
  struct Case {
    uint8_t manager;
    uint8_t base;
    TModelType model;
    // A reference to one of the vectors above, which must outlive the table.
    const std::vector<PrintLine>& lines;
    // What the base mode makes of line 3 or 4.
    int line;
    std::string itemName;
    double amount;
  };
  // In each row the manager mode is the base mode plus 0x40, for example 0x43 = 0x40 + 0x03 and
  // 0xC3 = 0x40 + 0x83.
  const Case cases[] = {
      {0x43, 0x03, mtTR4200, report, 4, "DEPT01", 12},  // MGR OPXZ
      {0x43, 0x03, mtTR4200, report, 3, "DEPT ALL", 0},
      {0x4D, 0x0D, mtTR4200, report, 4, "DEPT01", 12},  // MGR HELPMESSAGE
      {0x53, 0x13, mtTR4200, report, 4, "DEPT01", 12},  // MGR X1, listed itself
      {0x63, 0x23, mtTR4200, report, 4, "DEPT01", 12},  // MGR X2
      {0xC3, 0x83, mtTR4200, report, 4, "DEPT01", 12},  // MGR OPXZ/RESETTING
      {0xD3, 0x93, mtTR4200, report, 4, "DEPT01", 12},
      {0xE3, 0xA3, mtTR4200, report, 4, "DEPT01", 12},
      {0x41, 0x01, mtTR4200, service, 4, "*0004      12" + std::string(17, ' '), 0},  // MGR SRV
      {0xC1, 0x81, mtTR4200, service, 4, "*0004      12" + std::string(17, ' '), 0},
      {0x42, 0x02, mtKMC190, program, 3, "BROT (12", 1.5},  // MGR PGM1
      {0x52, 0x12, mtKMC190, program, 3, "BROT (12", 1.5},  // MGR PGM2, listed itself
      {0x62, 0x22, mtKMC190, program, 3, "BROT (12", 1.5},
      {0xC2, 0x82, mtKMC190, program, 3, "BROT (12", 1.5},
      {0xD2, 0x92, mtKMC190, program, 3, "BROT (12", 1.5},
      {0xE2, 0xA2, mtKMC190, program, 3, "BROT (12", 1.5},
      {0x46, 0x06, mtTR610, sdCard, 3, "SAVE ONLY SALES DATA DAILY", 0},  // MGR SDCARD/MENU
      {0xC6, 0x86, mtTR610, sdCard, 3, "SAVE ONLY SALES DATA DAILY", 0},
  };
  for (const Case& c : cases) {
    const std::string name = TReceipt::HeaderModeString(c.manager);
    ReceiptFixture base = Receipt(c.model, c.base, c.lines);
    ReceiptFixture manager = Receipt(c.model, c.manager, c.lines);
    ASSERT_TRUE(manager.R->IsValidHeader) << name;
    // The base receipt is checked against fixed values first. Without this, two receipts that were
    // both left unanalysed would compare equal and the loop below would pass.
    EXPECT_EQ(base.Line(c.line).ItemName, c.itemName) << name;
    EXPECT_DOUBLE_EQ(base.Line(c.line).Amount, c.amount) << name;
    for (int n = 1; n <= base.R->LineCount(); ++n) {
      EXPECT_EQ(Fields(manager.Line(n)), Fields(base.Line(n))) << name << ", line " << n;
    }
  }
}

TEST(ManagerModes, OtherModesAndTheModeClassesStayAsTheyAre) {
  // MGR AUTOKEY: its base mode has no treatment of its own, so nothing but the text is taken.
  ReceiptFixture autokey = Receipt(mtTR4200, 0x44, {{Row("DEPT01", "12,00"), 0x0401}});
  ASSERT_TRUE(autokey.R->IsValidHeader);
  // The printed 12,00 is not read as an amount, although a report mode would do so with this line
  // and code.
  EXPECT_DOUBLE_EQ(autokey.Line(3).Amount, 0);
  EXPECT_EQ(autokey.Line(3).ItemName, "DEPT01");

  ReceiptFixture opxz = Receipt(mtTR4200, 0x43, {{"", 0x0800}});
  EXPECT_EQ(opxz.R->ModeName(), "MGR OPXZ");
  // Analysis and classification differ on purpose in this check: mode 0x43 is analysed as 0x03,
  // yet the receipt does not count as a report.
  EXPECT_FALSE(opxz.R->IsReportMode());
  EXPECT_FALSE(opxz.R->ReportCancelled()) << "the cancelled flag stays with the listed modes";
  // Bit 0x40 is removed only when the rest is a mode with line treatment of its own. 0x40, 0xC0
  // and 0x49 would leave 0x00, 0x80 and 0x09, so they come back unchanged, and 0x83 has no such
  // bit to remove.
  EXPECT_EQ(AnalysisMode(0x43), 0x03);
  EXPECT_EQ(AnalysisMode(0x40), 0x40);
  EXPECT_EQ(AnalysisMode(0xC0), 0xC0);
  EXPECT_EQ(AnalysisMode(0x49), 0x49);
  EXPECT_EQ(AnalysisMode(0x83), 0x83);
}

// --- text operations ---

TEST(LineOps, TextReaders) {
  // The "#" must come first and everything up to the cut must be hex: "#12G" gives 0, not 0x12.
  // Nine hex digits need more than 32 bits and give 0 too, so callers see 0 whenever no number
  // could be read.
  EXPECT_EQ(ParseHashHexNumber("#1A"), 0x1A);
  EXPECT_EQ(ParseHashHexNumber("#0998    LOAD"), 0x998) << "cut at three blanks";
  EXPECT_EQ(ParseHashHexNumber("#12G"), 0);
  EXPECT_EQ(ParseHashHexNumber(" #12"), 0);
  EXPECT_EQ(ParseHashHexNumber("#"), 0);
  EXPECT_EQ(ParseHashHexNumber("#123456789"), 0) << "too large";

  // Reading stops at the first character that cannot belong to the number, here the "X". The
  // marker includes its two blanks, so "ABC L1,5" with one blank does not contain it.
  EXPECT_DOUBLE_EQ(NumberAfterMarker("ABC  L-1,5X", "  L"), -1.5);
  EXPECT_DOUBLE_EQ(NumberAfterMarker("ABC  LX", "  L"), 0);
  EXPECT_DOUBLE_EQ(NumberAfterMarker("ABC L1,5", "  L"), 0);

  // Row puts the "q" at position 30; the 0xFF bytes after it are ignored and lower case counts.
  EXPECT_TRUE(RightHalfEndsWithQ(Row("X", "5q") + "\xFF\xFF"));
  EXPECT_FALSE(RightHalfEndsWithQ("QQQQQQQQQQQQQ" + std::string(17, ' ')));
  EXPECT_FALSE(RightHalfHasPercent("10%" + std::string(27, ' ')));
  // The "%" is at position 15, which already belongs to the right half; the one before it, at
  // position 3, does not.
  EXPECT_TRUE(RightHalfHasPercent(std::string(14, ' ') + "%"));

  // Seven characters and 23 blanks fill the 30 positions, so the second "#" and its "C" fall
  // outside.
  EXPECT_EQ(TextAfterHash("12# A B" + std::string(23, ' ') + "#C"), "AB") << "positions 1-30 only";
  EXPECT_TRUE(IsCountOnlyReportLine(0x6000, mtTR610));
  EXPECT_FALSE(IsCountOnlyReportLine(0x03FE, mtTR610));
}

}  // namespace
}  // namespace jornavo::test
