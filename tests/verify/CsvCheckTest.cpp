// CsvCheckTest -- the value rules of the verification: numbers with their accuracy, dates in
// their format, records split at delimiters outside the text encapsulator.
#include <gtest/gtest.h>

#include "verify/UnitCsvCheck.h"

namespace jornavo::test {
namespace {

// A table of a text, a date and an amount column, valid from `from` to `to` (YYYYMMDD).
TIndexTable TextDateAmountTable(const char* from, const char* to) {
  TIndexTable table;
  table.DecimalSymbol = '.';
  table.TextEncapsulator = '"';
  table.ValidFrom = from;
  table.ValidTo = to;
  table.ValidityFormat = "YYYYMMDD";
  table.Columns = {{"Text", TColumnKind::AlphaNumeric},
                   {"Datum", TColumnKind::Date, 0, "YYYYMMDD"},
                   {"Betrag", TColumnKind::Numeric, 2}};
  return table;
}

TEST(CsvCheck, NumbersFollowTheirDeclaredAccuracyAndSymbols) {
  const struct {
    const char* value;
    int accuracy;
    bool ok;
  } cases[] = {
      {"0", 0, true},        {"-17", 0, true},      {"4001234567890", 0, true},
      {"", 0, false},        {"-", 0, false},       {"1.5", 0, false},
      {"12.50", 2, true},    {"-0.01", 2, true},    {"12.5", 2, false},
      {"12", 2, false},      {"12,50", 2, false},   {"1.000", 3, true},
      {"1,234.50", 2, true}, {"1,23.50", 2, false}, {",123.50", 2, false},
      {"12.50 ", 2, false},  {"1e3", 0, false},     {"12.5a", 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNumericValue(c.value, c.accuracy, '.', ','), c.ok)
        << '"' << c.value << "\" accuracy " << c.accuracy;
  }
}

TEST(CsvCheck, DatesFollowTheirFormatAndTheCalendar) {
  const struct {
    const char* value;
    const char* format;
    int32_t date;
  } cases[] = {
      {"20210323", "YYYYMMDD", 20210323},
      {"20240229", "YYYYMMDD", 20240229},
      {"20230229", "YYYYMMDD", 0},
      {"20211301", "YYYYMMDD", 0},
      {"00000000", "YYYYMMDD", 0},
      {"2021032", "YYYYMMDD", 0},
      {"23.03.2021", "DD.MM.YYYY", 20210323},
      {"23-03-2021", "DD.MM.YYYY", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDateValue(c.value, c.format), c.date) << c.value << " as " << c.format;
  }
}

TEST(CsvCheck, RecordsAcrossPiecesAndZeroDatesCountedApart) {
  TIndexTable table = TextDateAmountTable("20210322", "20210323");
  TVerifyFindings findings;
  TCsvTableCheck check(table, "t.csv", findings);
  // A quoted ";" and doubled quotes stay inside their field; the line end straddles pieces.
  const std::string text =
      "\"a;b\";20210322;1.00\r\n\"say \"\"hi\"\"\";00000000;2.00\r\nc;20210323;3.00\r\n";
  for (const char c : text)
    check.Feed(std::string_view(&c, 1));
  check.Finish();
  EXPECT_TRUE(findings.Clean()) << (findings.Listed().empty() ? "" : findings.Listed()[0].Text);
  EXPECT_EQ(check.Records(), 3);
  EXPECT_EQ(check.ZeroDates(), 1);
  ASSERT_EQ(findings.Notes().size(), 1u);

  // The same rows against a Validity that ends before the last row, and a broken quote.
  table.ValidTo = "20210322";
  TVerifyFindings more;
  TCsvTableCheck second(table, "t.csv", more);
  second.Feed(text + "\"open;20210323;1.00\r\n");
  second.Finish();
  ASSERT_EQ(more.Count(), 2u);
  EXPECT_NE(more.Listed()[0].Text.find("Zeile 4"), std::string::npos);
  EXPECT_NE(more.Listed()[1].Text.find("2021-03-22 bis 2021-03-23"), std::string::npos);
}

TEST(CsvCheck, EachOddRowIsReportedOnceAndOnlyWellFormedRowsCountTheirDates) {
  TIndexTable table = TextDateAmountTable("20210301", "20210331");
  TVerifyFindings findings;
  TCsvTableCheck check(table, "t.csv", findings);
  check.Feed(
      "a;20210310;1.00\r\n"
      "b;20210301;1.00;\r\n"          // one field too many: its date does not count
      "c;20210331\r\n"                // one field too few: neither does this one
      "d;20210305;x\r\n"              // a bad number: the row's date still counts
      "\"e\"x;20210320;1.00\r\n"      // text after the closing quote
      "\"f\"\"g\";20210315;2.00\r\n"  // doubled quotes, a sound row
      "h;2021031;3.00\r\n");          // a date one digit short
  check.Finish();
  std::vector<std::string> texts;
  for (const TVerifyFinding& finding : findings.Listed())
    texts.push_back(finding.Text);
  const std::vector<std::string> expected = {
      "Zeile 2 hat 4 Felder statt 3",
      "Zeile 3 hat 2 Felder statt 3",
      "Zeile 4, Spalte Betrag: \"x\" ist kein Wert vom Typ Numeric(2)",
      "Zeile 5: Textbegrenzer nicht richtig geschlossen",
      "Zeile 7, Spalte Datum: \"2021031\" ist kein Wert vom Typ Date(YYYYMMDD)",
  };
  EXPECT_EQ(texts, expected);
  // A range wider than the rows may come from receipts without rows: a note, no finding.
  ASSERT_EQ(findings.Notes().size(), 1u);
  EXPECT_EQ(findings.Notes()[0].Text,
            "G\xfcltigkeitszeitraum in index.xml 20210301 bis 20210331 reicht \xfc"
            "ber die Zeilen hinaus (2021-03-05 bis 2021-03-15)");
  EXPECT_EQ(check.Records(), 6);
  EXPECT_EQ(check.MinDate(), 20210305);
  EXPECT_EQ(check.MaxDate(), 20210315);
}

// Every row must lie within the range, and the range must be one.
TEST(CsvCheck, ValidityMustHoldEveryRow) {
  const struct {
    const char* from;
    const char* to;
    bool finding;
    bool note;
  } cases[] = {
      {"20210305", "20210315", false, false}, {"20210301", "20210315", false, true},
      {"20210305", "20210320", false, true},  {"20210306", "20210315", true, false},
      {"20210305", "20210314", true, false},  {"20210316", "20210301", true, false},
      {"2021031", "20210315", true, false},
  };
  for (const auto& c : cases) {
    const TIndexTable table = TextDateAmountTable(c.from, c.to);
    TVerifyFindings findings;
    TCsvTableCheck check(table, "t.csv", findings);
    check.Feed("a;20210310;1.00\r\nb;20210305;1.00\r\nc;20210315;1.00\r\n");
    check.Finish();
    EXPECT_EQ(findings.Count(), c.finding ? 1u : 0u) << c.from << "-" << c.to;
    EXPECT_EQ(findings.Notes().size(), c.note ? 1u : 0u) << c.from << "-" << c.to;
  }
}

TEST(CsvCheck, ManyFindingsOfOneFileAreCountedNotAllListed) {
  TIndexTable table;
  table.Columns = {{"N", TColumnKind::Numeric}};
  TVerifyFindings findings;
  TCsvTableCheck check(table, "t.csv", findings);
  for (int i = 0; i < 100; ++i)
    check.Feed("x\r\n");
  check.Finish();
  findings.CloseSubjects();
  EXPECT_EQ(findings.Count(), 100u);
  ASSERT_EQ(findings.Listed().size(), TVerifyFindings::kPerSubjectLimit + 1);
  EXPECT_NE(findings.Listed().back().Text.find("80 weitere"), std::string::npos);
}

}  // namespace
}  // namespace jornavo::test
