// LineAnalysisTest -- the entry of line analysis and the lines of registration receipts.
#include <gtest/gtest.h>

#include <string>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "receipt/LineAnalysisFixture.h"
#include "receipt/UnitLineOps.h"
#include "support/LogCapture.h"

namespace jornavo::test {
namespace {

// Scope guard for two global switches: the constructor stores their present values and the
// destructor puts them back, so a test that stops at a failed ASSERT or an exception does not pass
// its settings on to the next one. It has to be a named local; an unnamed temporary would restore
// the old values at the end of its own statement.
class UnhandledLogging {
 public:
  // The initialiser list copies both globals before the body overwrites them. DebugMode is turned
  // off whatever the argument is; the argument sets the itemcode switch alone.
  explicit UnhandledLogging(bool on) : FSaved(LogUnhandledItemcodes), FSavedDebug(DebugMode) {
    LogUnhandledItemcodes = on;
    DebugMode = false;
  }
  ~UnhandledLogging() {
    LogUnhandledItemcodes = FSaved;
    DebugMode = FSavedDebug;
  }

 private:
  bool FSaved;
  bool FSavedDebug;
};

// Counts overlapping matches as well, because the search resumes one character after the start of
// the last hit: "AA" is found twice in "AAA". An empty part would match at each position and
// return text.size() + 1.
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// --- first line and clerk line ---

TEST(LineAnalysisEntry, ClerkNameFromTheSecondLine) {
  struct Case {
    const char* name;
    TModelType model;
    std::string clerkLine;
    std::string clerk;
  };
  // Positions count from 1. "1234 MUELLER" has five characters before the name, so reading starts
  // at position 6; "01 MAIER #12" has three, so ZB-F starts at position 4. What follows the name
  // is dropped, be it a "#" number or text after a gap, as with "KASSE 2".
  const Case cases[] = {
      {"TR from position 6", mtTR4200, "1234 MUELLER", "MUELLER"},
      {"TR number cut off", mtTR4200, "     MUELLER #3", "MUELLER"},
      {"TR *PGM2* is no clerk", mtTR4200, "     *PGM2*", ""},
      {"KM-C from position 6", mtKMC190, "     SCHMIDT   KASSE 2", "SCHMIDT"},
      {"ZB-F from position 4", mtZBF311321, "01 MAIER #12", "MAIER"},
  };
  for (const Case& c : cases) {
    // Mode 0 is registration. The three lines are title, clerk line and one coded sale; the sale
    // shows that ordinary analysis resumes straight after the clerk line.
    ReceiptFixture f(c.model, {.mode = 0},
                     {{"   KORAX"}, {c.clerkLine}, {Row("BROT", "1,00"), 0x100}});
    EXPECT_EQ(f.R->Header.ClerkName, c.clerk) << c.name;
    // 0xFFFF marks a line printed without an item code. A title line that is skipped keeps 0
    // instead, as the next test expects.
    EXPECT_EQ(f.Line(2).Itemcode, 0xFFFF) << c.name;
    EXPECT_EQ(f.Line(2).ItemName, "") << c.name << ": the clerk line gets no further analysis";
    EXPECT_EQ(f.Line(3).ItemName, "DEPT") << c.name;
  }
}

// A no-code first line (the shop's title) is not analysed; one with an item code is a line like
// any other, so a receipt that begins with a sale keeps it.
TEST(LineAnalysisEntry, FirstLineIsAnalysedOnlyWithAnItemCode) {
  ReceiptFixture title(mtTR4200, {.mode = 0}, {{"  KORAX   TR-4200"}});
  EXPECT_EQ(title.Line(1).Itemcode, 0);
  EXPECT_EQ(title.Line(1).ItemName, "");
  // Analyzed() tells that the line has been dealt with, not that anything was taken from it: code
  // and name are still at their initial values here.
  EXPECT_TRUE(title.Line(1).Analyzed());

  ReceiptFixture sale(mtTR4200, {.mode = 0},
                      {{Row("1 x 3,00", "3,00 A"), 0x0100}, {"     MUELLER #1"}});
  EXPECT_EQ(sale.Line(1).Itemcode, 0x0100);
  EXPECT_EQ(sale.Line(1).ItemName, "DEPT");
  EXPECT_DOUBLE_EQ(sale.Line(1).Amount, 3);
  EXPECT_EQ(sale.R->Header.ClerkName, "MUELLER") << "the second line is still the clerk line";

  // In mode 9 the printed text becomes the name uncut. "ZB-F241   V1.02" has 15 characters, and 15
  // blanks fill it up to the 30 printed positions.
  ReceiptFixture zb(mtZBF241, {.mode = 9}, {{"ZB-F241   V1.02", 0x0101}});
  EXPECT_EQ(zb.Line(1).Itemcode, 0x0101);
  EXPECT_EQ(zb.Line(1).ItemName, "ZB-F241   V1.02" + std::string(15, ' '));

  // A KM-C first line without an item code still gets its text as name here, unlike the TR title
  // above. The 18 characters are padded with 12 blanks to 30.
  ReceiptFixture km(mtKMC190, {.mode = 0}, {{"   PRG.RESET    OK"}});
  EXPECT_EQ(km.Line(1).ItemName, "   PRG.RESET    OK" + std::string(12, ' '));
}

TEST(LineAnalysisEntry, SupervisorTextOnTheOnlyLineOfASignOn) {
  ReceiptFixture f(mtTR4200, {.mode = 0}, {{"+++12-CHEF     +++"}});
  // This has to hold before the number is checked, since GetSupervisorNo() returns 0 on a receipt
  // that is not a sign-on or sign-off.
  ASSERT_EQ(f.R->IsSupervisorSignOnOff, 1);
  // The plus signs and the blanks before the closing ones are stripped, which leaves "12-CHEF";
  // the number 12 is then read from the part before the "-".
  EXPECT_EQ(f.Line(1).CodeName, "12-CHEF");
  EXPECT_EQ(f.Line(1).GetSupervisorNo(), 12);
}

TEST(LineAnalysisEntry, VersionAndTaxModes) {
  ReceiptFixture version(mtTR4200, {.mode = 9},
                         {{"   KORAX"}, {"     X"}, {"TR-4200   V2.0    BUILD 7"}});
  // A version line names the model unless a name is known; it is not cut at three blanks.
  EXPECT_EQ(version.R->ModelName(), "TR-4200   V2.0    BUILD 7" + std::string(5, ' '));
  // The owner takes over the same padded text, so both names must be compared with their trailing
  // blanks.
  EXPECT_EQ(version.Owner.Name, version.R->ModelName());

  // Mode 11 keeps the whole printed line too: 13 characters and 17 blanks, with the run of four
  // blanks inside left alone.
  ReceiptFixture tax(mtTR4200, {.mode = 11}, {{"   KORAX"}, {"     X"}, {"MWST A    19%"}});
  EXPECT_EQ(tax.Line(3).ItemName, "MWST A    19%" + std::string(17, ' '));

  // Mode 4 cuts the text at the wide gap, so "KEY" is lost. Code 0x100 would give "DEPT" and an
  // amount in mode 0; here neither the code's name nor the 1,00 is used.
  ReceiptFixture other(mtTR4200, {.mode = 4},
                       {{"   KORAX"}, {"     X"}, {Row("AUTO    KEY", "1,00"), 0x100}});
  EXPECT_EQ(other.Line(3).ItemName, "AUTO") << "other modes: the printed text, cut";
  EXPECT_EQ(other.Line(3).Amount, 0);
}

// --- registration lines ---

TEST(RegistrationLines, DeptLineWithQuantityPriceTaxAndAmount) {
  // WithOpening puts two lines ahead of the given ones, so the first line under test is Line(3).
  // The text splits into quantity 2, unit price 1,50, amount 3,00 and tax letter A, with the comma
  // as decimal sign.
  ReceiptFixture f(mtTR4200, {.mode = 0},
                   WithOpening({{"2 x 1,50" + std::string(9, ' ') + "3,00 A", 0x0100}}));
  const TLineBuffer& l = f.Line(3);
  EXPECT_EQ(l.Itemcode, 0x0100);
  EXPECT_EQ(l.ItemName, "DEPT");
  EXPECT_DOUBLE_EQ(l.Quantity, 2);
  EXPECT_DOUBLE_EQ(l.PriceOrRate, 1.5);
  EXPECT_EQ(l.TaxChar, "A");
  EXPECT_DOUBLE_EQ(l.Amount, 3);
  EXPECT_FALSE(l.Void || l.Refund || l.Return || l.BottleReturn);
}

TEST(RegistrationLines, ItemLineMarkersAndTaxLetter) {
  struct Case {
    const char* name;
    uint16_t code;
    std::string text;
    double amount;
    std::string tax;
    bool isVoid, refund, isReturn, bottle;
  };
  // The texts with a marker print their own minus sign, and the amounts keep it. "RT" sets Return
  // and leaves Refund false on these lines, although TakeRightColumnValue() by itself sets both.
  // The last case has a code above 0x0264, where the printed "A" is not stored as tax letter.
  const Case cases[] = {
      {"void", 0x0100, Row("BROT", "V-3,00 B"), -3, "B", true, false, false, false},
      {"refund", 0x0201, Row("BROT", "R-3,00 A"), -3, "A", false, true, false, false},
      {"RF refund", 0x0201, Row("BROT", "RF-3,00 A"), -3, "A", false, true, false, false},
      {"return", 0x0100, Row("BROT", "RT-3,00 C"), -3, "C", false, false, true, false},
      {"bottle return", 0x0100, Row("PFAND", "BTTL-0,25 A"), -0.25, "A", false, false, false, true},
      {"no tax letter above 0x0264", 0x0280, Row("KAFFEE", "2,00 A"), 2, "", false, false, false,
       false},
  };
  for (const Case& c : cases) {
    ReceiptFixture f(mtTR4200, {.mode = 0}, WithOpening({{c.text, c.code}}));
    const TLineBuffer& l = f.Line(3);
    EXPECT_DOUBLE_EQ(l.Amount, c.amount) << c.name;
    EXPECT_EQ(l.TaxChar, c.tax) << c.name;
    EXPECT_EQ(l.Void, c.isVoid) << c.name;
    EXPECT_EQ(l.Refund, c.refund) << c.name;
    EXPECT_EQ(l.Return, c.isReturn) << c.name;
    EXPECT_EQ(l.BottleReturn, c.bottle) << c.name;
  }
}

// The name line is cut only before a price column at its right; blanks inside a name stay.
TEST(RegistrationLines, PluLineCompletedByTheNextLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"0,33L FLASCHE   MEHRWEG", "0,33L FLASCHE   MEHRWEG"},
      {"BROT   VOLLKORN", "BROT   VOLLKORN"},
      {"BROT   VOLLKORN      2,10", "BROT   VOLLKORN"},
      {"BROT                 2,10", "BROT"},
      {"3 BROETCHEN", "3 BROETCHEN"},
  };
  for (const auto& [text, name] : cases) {
    ReceiptFixture f(mtTR4200, {.mode = 0}, WithOpening({{Row("COLA", "1,50 A"), 0x0201}, {text}}));
    EXPECT_EQ(f.Line(3).ItemName, "PLU/EAN") << text;
    EXPECT_DOUBLE_EQ(f.Line(3).Amount, 1.5) << text;
    EXPECT_EQ(f.Line(3).CodeName, name) << text;
    EXPECT_TRUE(f.Line(4).SuppressItem) << text;
    EXPECT_FALSE(f.Line(3).SuppressItem) << text;
  }
}

TEST(RegistrationLines, PaymentOverTwoLinesSwapsAmountAndPrice) {
  ReceiptFixture f(mtTR4200, {.mode = 0},
                   WithOpening({{Row("BAR", "5,00"), 0x1801}, {Row("", "4,00")}}));
  EXPECT_DOUBLE_EQ(f.Line(3).Amount, 4);
  EXPECT_DOUBLE_EQ(f.Line(3).PriceOrRate, 5);
  EXPECT_TRUE(f.Line(4).SuppressItem);
  EXPECT_TRUE(f.R->FinaliationWritten());
}

TEST(RegistrationLines, TwoLineEntriesTakeNameAndAmountFromTheSecondLine) {
  // 0x3064 has no entry of its own, but the whole 0x3001-0x3563 block is completed.
  for (uint16_t code : {0x3001, 0x3064, 0x3563, 0x7011, 0x7214, 0x7624}) {
    // Name and amount of the coded line are provisional: "PROVISION" and 1,00 give way to "KELLNER
    // 4" and 7,25 from the line below, which is then suppressed.
    ReceiptFixture f(mtTR4200, {.mode = 0},
                     WithOpening({{Row("PROVISION", "1,00"), code}, {Row("KELLNER 4", "7,25")}}));
    EXPECT_EQ(f.Line(3).ItemName, "KELLNER 4") << std::hex << code;
    EXPECT_DOUBLE_EQ(f.Line(3).Amount, 7.25) << std::hex << code;
    EXPECT_TRUE(f.Line(4).SuppressItem) << std::hex << code;
  }
  // Codes outside the completed ranges, such as 0x3000 directly below 0x3001, leave the following
  // line printable on its own.
  for (uint16_t code : {0x3000, 0x7013, 0x7413}) {
    ReceiptFixture f(mtTR4200, {.mode = 0},
                     WithOpening({{Row("X", "1,00"), code}, {Row("KELLNER 4", "7,25")}}));
    EXPECT_FALSE(f.Line(4).SuppressItem) << std::hex << code;
  }
}

TEST(RegistrationLines, QuantityBeforeQByModel) {
  const std::string text = Row("COLA 12Q", "3,00");
  // On these models the digits before the "Q" are the quantity. "COLA 12Q" gives 12, the name is
  // cut where the number starts and so keeps its trailing blank, and the 3,00 at the right is not
  // read as an amount.
  for (TModelType m : {mtZBF241, mtKMC520_530, mtZBF281}) {
    ReceiptFixture f(m, {.mode = 0}, WithOpening({{text, 0x1101}}));
    EXPECT_DOUBLE_EQ(f.Line(3).Quantity, 12) << ModelTypeName(m);
    EXPECT_EQ(f.Line(3).ItemName, "COLA ") << ModelTypeName(m);
    EXPECT_DOUBLE_EQ(f.Line(3).Amount, 0) << ModelTypeName(m);
  }
  // The other group reads the right column as an amount and takes no quantity from "12Q".
  for (TModelType m : {mtTR4200, mtKMC190, mtZBF311321}) {
    ReceiptFixture f(m, {.mode = 0}, WithOpening({{text, 0x1100}}));
    EXPECT_DOUBLE_EQ(f.Line(3).Quantity, 0) << ModelTypeName(m);
    EXPECT_DOUBLE_EQ(f.Line(3).Amount, 3) << ModelTypeName(m);
  }
}

TEST(RegistrationLines, ValueColumnsByCode) {
  struct Case {
    const char* name;
    uint16_t code;
    std::string text;
    double amount, quantity, price;
    bool isVoid;
  };
  // The code decides which field a printed number goes to. With 0x00FF the right column is the
  // amount and the next one to the left the price, so "2,50     5,00" gives price 2.5 and amount
  // 5. With 0x1E20 the same right column is a quantity, and with 0x1B00 the printed 8,40 is
  // ignored although the code is known.
  const Case cases[] = {
      {"0x00FF with price", 0x00FF, "ZWISCHEN     2,50     5,00", 5, 0, 2.5, false},
      {"0x0301 markers and price", 0x0301, "RABATT       2,50   V-5,00", -5, 0, 2.5, true},
      {"0x1E20 to quantity", 0x1E20, Row("GAESTE", "4"), 0, 4, 0, false},
      {"0x0700 plain", 0x0700, Row("NETTO", "8,40"), 8.4, 0, 0, false},
      {"0x1B00 known, nothing taken", 0x1B00, Row("KOPIE", "8,40"), 0, 0, 0, false},
      {"0x0000 alone takes nothing", 0x0000, Row("", "8,40"), 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    ReceiptFixture f(mtTR4200, {.mode = 0}, WithOpening({{c.text, c.code}}));
    const TLineBuffer& l = f.Line(3);
    EXPECT_DOUBLE_EQ(l.Amount, c.amount) << c.name;
    EXPECT_DOUBLE_EQ(l.Quantity, c.quantity) << c.name;
    EXPECT_DOUBLE_EQ(l.PriceOrRate, c.price) << c.name;
    EXPECT_EQ(l.Void, c.isVoid) << c.name;
  }

  // Code 0x0000 depends on the line before it. The table above shows it taking nothing by itself;
  // after a 0x5101 line its 8,40 is read, so the order of analysis matters.
  ReceiptFixture after(mtTR4200, {.mode = 0},
                       WithOpening({{Row("SUMME", "9,00"), 0x5101}, {Row("", "8,40"), 0x0000}}));
  EXPECT_DOUBLE_EQ(after.Line(4).Amount, 8.4) << "0x0000 after a 0x5101 line";
}

// Registers print amounts of a thousand and more with a "." between the groups of digits.
TEST(RegistrationLines, AmountsWithAThousandsPointAreRead) {
  struct Case {
    const char* name;
    uint16_t code;
    std::string text;
    double amount, quantity, price;
  };
  // Points count as separators when a decimal comma follows and they split the digits in threes:
  // "1.234,50" is 1234.5. Without a comma the point is the decimal sign, so "1.234" is 1.234.
  // "1.23,50" fits neither form and leaves the amount at 0.
  const Case cases[] = {
      {"department line", 0x0100, "2 x 617,25      1.234,50 A", 1234.5, 2, 617.25},
      {"value with price", 0x00FF, "ZWISCHEN  1.000,00  2.000,00", 2000, 0, 1000},
      {"marked value", 0x0301, Row("RABATT", "V-1.234,50"), -1234.5, 0, 0},
      {"total", 0x1201, Row("BAR", "12.345.678,90"), 12345678.9, 0, 0},
      {"quantity column", 0x1E20, Row("GEWICHT", "1.000,5"), 0, 1000.5, 0},
      {"no thousands grouping", 0x0700, Row("NETTO", "1234,50"), 1234.5, 0, 0},
      {"point without a decimal comma", 0x0700, Row("NETTO", "1.234"), 1.234, 0, 0},
      {"groups not of three", 0x0700, Row("NETTO", "1.23,50"), 0, 0, 0},
  };
  for (const Case& c : cases) {
    ReceiptFixture f(mtTR4200, {.mode = 0}, WithOpening({{c.text, c.code}}));
    const TLineBuffer& l = f.Line(3);
    EXPECT_DOUBLE_EQ(l.Amount, c.amount) << c.name;
    EXPECT_DOUBLE_EQ(l.Quantity, c.quantity) << c.name;
    EXPECT_DOUBLE_EQ(l.PriceOrRate, c.price) << c.name;
  }

  // A guest check's closing line: the last word of the record.
  ReceiptFixture gc(mtTR4200, {.mode = 0, .flag1 = 0x10},
                    WithOpening({{Row("BAR", "5,00"), 0x1201}, {Row("RECHNUNG", "1.012,30")}}));
  EXPECT_DOUBLE_EQ(gc.Line(4).Amount, 1012.3);
}

TEST(RegistrationLines, Ex1PrintByModel) {
  const std::string text = Row("USD", "12,50");
  // The KM-C path stores the left part of the line as CodeName: 3 letters and 22 blanks, which
  // together with the 5 characters of "12,50" make 30.
  ReceiptFixture km(mtKMC520_530, {.mode = 0}, WithOpening({{text, 0x2A00}}));
  EXPECT_EQ(km.Line(3).ItemName, "EX1 (PRINT)");
  EXPECT_EQ(km.Line(3).CodeName, "USD" + std::string(22, ' '));
  EXPECT_DOUBLE_EQ(km.Line(3).Amount, 12.5);

  // The TR path stores the right column instead, including the two blanks that end the search to
  // the left. The amount is the same on both models.
  ReceiptFixture tr(mtTR4200, {.mode = 0}, WithOpening({{text, 0x2A00}}));
  EXPECT_EQ(tr.Line(3).ItemName, "EX1 (PRINT)");
  EXPECT_EQ(tr.Line(3).CodeName, "  12,50");
  EXPECT_DOUBLE_EQ(tr.Line(3).Amount, 12.5);
}

TEST(RegistrationLines, TrainingLineMarksTheWholeReceipt) {
  ReceiptFixture plain(mtTR4200, {.mode = 0}, WithOpening({{Row("BROT", "1,00"), 0x0100}}));
  EXPECT_FALSE(plain.R->FlgTraining());

  // One 0x3B00 line sets a flag in the receipt header, so the mark also covers the sale after it.
  // The training line's own 1,00 is not taken as an amount.
  ReceiptFixture f(mtTR4200, {.mode = 0},
                   WithOpening({{Row("TRAINING", "1,00"), 0x3B00}, {Row("BROT", "1,00"), 0x0100}}));
  EXPECT_TRUE(f.R->Header.TrainingItem);
  EXPECT_TRUE(f.R->FlgTraining());
  EXPECT_DOUBLE_EQ(f.Line(3).Amount, 0);
}

TEST(RegistrationLines, GuestCheckAfterFinalisationTakesTheLastWord) {
  // Flag1 bit 4 marks a guest-check receipt in the TR family.
  ReceiptFixture f(mtTR4200, {.mode = 0, .flag1 = 0x10},
                   WithOpening({{Row("BAR", "5,00"), 0x1201}, {Row("TISCH 4 RECHNUNG", "12,30")}}));
  ASSERT_TRUE(f.R->FlgGCRcpt());
  EXPECT_DOUBLE_EQ(f.Line(4).Amount, 12.3);

  // The same two lines without the flag: the closing line keeps amount 0, which ties the reading
  // to the guest-check flag and not to the text.
  ReceiptFixture notGc(
      mtTR4200, {.mode = 0},
      WithOpening({{Row("BAR", "5,00"), 0x1201}, {Row("TISCH 4 RECHNUNG", "12,30")}}));
  EXPECT_DOUBLE_EQ(notGc.Line(4).Amount, 0);
}

TEST(RegistrationLines, TableNumbersGetABlankOnGuestCheckReceipts) {
  struct Case {
    const char* name;
    uint64_t glu;
    std::string text;
    std::string name_after;
  };
  // An upper-case "TISCH" has to be present to start the replacement; once started, it matches any
  // case and writes capitals, so "tisch3" beside "TISCH12" becomes "TISCH 3" but alone stays as
  // printed. A glu of 0 means no guest check.
  const Case cases[] = {
      {"no guest check", 0, "TISCH12", "TISCH12"},
      {"TISCH in any case", 7, "TISCH12 tisch3", "TISCH 12 TISCH 3"},
      {"lower case alone is left", 7, "tisch3", "tisch3"},
      {"TABLE", 7, "TABLE5", "TABLE 5"},
  };
  for (const Case& c : cases) {
    ReceiptFixture f(mtKMC520_530, {.mode = 0, .glu = c.glu},
                     WithOpening({{"BEDIENUNG"}, {c.text}}));
    EXPECT_EQ(f.Line(4).ItemName, c.name_after) << c.name;
  }
  // A TR receipt with the same glu keeps "TISCH12" unchanged.
  ReceiptFixture tr(mtTR4200, {.mode = 0, .glu = 7}, WithOpening({{"BEDIENUNG"}, {"TISCH12"}}));
  EXPECT_EQ(tr.Line(4).ItemName, "TISCH12") << "only KM-C520/530 receipts";
}

TEST(RegistrationLines, UnhandledCodesAreLoggedWhenAskedFor) {
  // 0x0B00 has no entry (0x1234 lies in the handled 0x1201-0x1263 block).
  const std::string expected = Translate("Unhandled itemcode") + " 0B00  (Mode: REG, Rcpt#:57)";
  {
    UnhandledLogging on(true);
    // The capture must exist before the fixture, because lines are analysed while the fixture is
    // being built and their warnings would be missed otherwise.
    LogCapture log;
    ReceiptFixture f(mtTR610, {.mode = 0, .ccno = 57},
                     WithOpening({{Row("WAS", "1,00"), 0x0B00}, {Row("AUCH", "1,00"), 0x3064}}));
    EXPECT_EQ(Occurrences(log.Text(), expected), 1) << log.Text();
    // Both codes are reported: 0x0B00, and 0x3064, which has no entry of its own even though its
    // block is completed by a following line.
    EXPECT_EQ(log.WarningCount(), 2);
    EXPECT_EQ(f.Line(3).ItemName, "WAS") << "keeps its printed text";
    EXPECT_DOUBLE_EQ(f.Line(3).Amount, 0) << "and no values";
  }
  {
    UnhandledLogging off(false);
    LogCapture log;
    ReceiptFixture f(mtTR610, {.mode = 0, .ccno = 57}, WithOpening({{Row("WAS", "1,00"), 0x0B00}}));
    EXPECT_EQ(log.WarningCount(), 0);
  }
}

TEST(RegistrationLines, TR42xxCodesAfterThePrintedBodyAreNotLogged) {
  UnhandledLogging on(true);
  struct Case {
    const char* name;
    TModelType model;
    uint8_t mode;
    int lineIndex;  // 0-based place of the unknown line
    int warnings;
  };
  // Six records, one of them line data: the printed body is lines 0-3 (RecData - LDC - 1 = 4).
  const Case cases[] = {
      {"TR-4200 body", mtTR4200, 0, 3, 1},
      {"TR-4200 after the body", mtTR4200, 0, 4, 0},
      {"TR-4215 after the body", mtTR4215, 0, 4, 0},
      {"TR-4200 MGR after the body", mtTR4200, 64, 4, 1},
      {"TR-610 after the body", mtTR610, 0, 4, 1},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // The fixture starts without lines, so that the loop can put the unknown code at the wanted
    // index. The other lines carry the known code 0x0700 and add no warnings to the count.
    ReceiptFixture f(c.model, {.mode = c.mode, .recData = 6, .lineDataCount = 1});
    for (int i = 0; i < 5; ++i) {
      f.Add(i == 0 ? "   KORAX" : Row("X", "1,00"), i == c.lineIndex ? 0x0B00 : 0x0700);
    }
    EXPECT_EQ(log.WarningCount(), c.warnings) << c.name;
  }
}

// --- model found late ---

TEST(LineAnalysisModelChange, EarlierLinesAreAnalysedWhenTheModelIsFound) {
  ReceiptFixture f(mtTR4200, {.mode = 0, .recData = 6}, {}, /*modelKnown=*/false);
  // These lines are stored while the model is unknown, so the COLA line has neither name nor
  // amount yet. The state has to be checked before the next Add(), which changes it.
  f.Add("   KORAX").Add("     MUELLER #2").Add(Row("COLA", "1,50"), 0x0201).Add("0,33L");
  EXPECT_FALSE(f.R->IsValidHeader);
  EXPECT_EQ(f.Line(3).ItemName, "");
  EXPECT_FALSE(f.Line(3).Analyzed()) << "without a model the line waits";

  f.Add("KORAX TR-4200 V1.0");  // the model name printed on the receipt
  EXPECT_EQ(f.R->ModelType(), mtTR4200);
  EXPECT_EQ(f.Owner.Model, mtTR4200);
  EXPECT_TRUE(f.R->IsValidHeader);
  EXPECT_TRUE(f.R->IsRegmode());
  EXPECT_EQ(f.R->Header.ClerkName, "MUELLER");
  EXPECT_EQ(f.Line(3).ItemName, "PLU/EAN");
  EXPECT_DOUBLE_EQ(f.Line(3).Amount, 1.5);
  // The continuation, analysed again while later lines exist, still completes the line before it.
  EXPECT_EQ(f.Line(3).CodeName, "0,33L");
  EXPECT_TRUE(f.Line(4).SuppressItem);
  // The line that revealed the model stays an entry of its own and is not swallowed as a further
  // continuation of the PLU line.
  EXPECT_EQ(f.Line(5).ItemName, "KORAX TR-4200 V1.0");
  EXPECT_FALSE(f.Line(5).SuppressItem);
}

TEST(LineAnalysisModelChange, AnalysingAgainDoesNotCompleteALineTwice) {
  ReceiptFixture f(mtTR4200, {.mode = 0},
                   WithOpening({{Row("BAR", "5,00"), 0x1801}, {Row("", "4,00")}}));
  // Setting the model it already has is enough to start the second pass. The first pass left
  // amount 4 and price 5; another swap would turn them into 5 and 4.
  f.R->SetModelType(mtTR4200);  // analyses every listed line again
  EXPECT_DOUBLE_EQ(f.Line(3).Amount, 4) << "amount and price are not swapped back";
  EXPECT_DOUBLE_EQ(f.Line(3).PriceOrRate, 5);
}

}  // namespace
}  // namespace jornavo::test
