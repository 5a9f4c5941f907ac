// ReceiptBoundsTest -- where receipts begin and end: plausible headers, damaged records, the
// account of every record, and the receipts found in many generated journals.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <random>
#include <set>

#include "JournalGenerator.h"
#include "analyzer/AnalyzerFixture.h"
#include "support/CsvRow.h"
#include "support/SampleCard.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo::test {
namespace {

// `left` from position 1, `right` ending at position 30.
std::string Row(const std::string& left, const std::string& right) {
  std::string s(30, ' ');
  s.replace(0, left.size(), left);
  s.replace(30 - right.size(), right.size(), right);
  return s;
}

// A sale of one department line paid in cash: title, clerk, sale, cash (five records).
void Sale(JournalBuilder& j, uint32_t ccno, const std::string& amount,
          std::optional<uint16_t> recData = {}, uint8_t mode = 0) {
  j.Receipt({.mode = mode, .ccno = ccno, .recData = recData, .lineDataCount = 0})
      .Line("       BAECKEREI")
      .Line("     MUELLER #1")
      .Line(Row("1 x " + amount, (mode == 0x80 ? "V-" : "") + amount + " A"), 0x0100)
      .Line(Row("BAR", amount), 0x1401);
}

struct Seen {
  int32_t ccno;
  int mode;
  size_t header;
  std::string warning;
  bool operator==(const Seen&) const = default;
};

class Bounds : public AnalyzerTest {
 protected:
  // Converts in extraction mode and keeps what the walk closed, and the CSV rows as
  // (receipt number, mode, item code, amount).
  int Run(const std::vector<std::string>& records) {
    ExtractMode = true;
    Got.clear();
    Rows.clear();
    Analyzer = std::make_unique<TFileAnalyzer>(Journal(records), 0, Params());
    Analyzer->SetReceiptObserver([this](const TReceiptSummary& s) {
      Got.push_back({s.CCNo, s.Mode, s.HeaderIndex, s.WarningMsg});
    });
    const int result = Analyzer->Execute();
    if (Exists(Analyzer->DestFileName())) {
      const std::string csv = ReadFile(Analyzer->DestFileName());
      size_t start = csv.find("\r\n") + 2;  // after the header row
      for (size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const auto f = SplitCsvRow(csv.substr(start, end - start));
        Rows.push_back(f[5] + " " + f[6] + " " + f[12] + " " + f[19]);
      }
    }
    return result;
  }

  std::unique_ptr<TFileAnalyzer> Analyzer;
  std::vector<Seen> Got;
  std::vector<std::string> Rows;
};

// A receipt ends at the next header of its journal that continues the numbers and dates; no
// count, however wrong, hands another receipt's records to it.
TEST_F(Bounds, EveryReceiptEndsAtTheNextPlausibleHeader) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
    std::vector<Seen> receipts;
    std::vector<std::string> rows;
  };
  const std::string version = "ECRVERSIONINFO";
  std::vector<Case> cases;
  {
    JournalBuilder j = Tr4200Journal();
    Sale(j, 2, "3,00", 20);  // announces 20 records, has 5
    Sale(j, 3, "7,00");
    j.Receipt({.mode = 9, .ccno = 4}).Line("TR-4200");
    cases.push_back({"a count past the next header",
                     j.Records(),
                     {{1, 9, 0, ""},
                      {2, 0, 2,
                       Utf8ToCp1252("Bon #2 23.03.2021 10:30 wurde abgebrochen (20 Datensätze "
                                    "angekündigt, 5 vorhanden bis Bon #3)")},
                      {3, 0, 7, ""},
                      {4, 9, 12, ""}},
                     {"2 0 256 3.00", "2 0 5121 3.00", "3 0 256 7.00", "3 0 5121 7.00"}});
  }
  {
    JournalBuilder j = Tr4200Journal();
    Sale(j, 2, "3,00", 0);
    Sale(j, 3, "7,00");
    Sale(j, 4, "1,00");
    cases.push_back({"a count of 0",
                     j.Records(),
                     {{1, 9, 0, ""},
                      {2, 0, 2,
                       Utf8ToCp1252("Bon #2 23.03.2021 10:30 wurde abgebrochen (0 Datensätze "
                                    "angekündigt, 5 vorhanden bis Bon #3)")},
                      {3, 0, 7, ""},
                      {4, 0, 12, ""}},
                     {"2 0 256 3.00", "2 0 5121 3.00", "3 0 256 7.00", "3 0 5121 7.00",
                      "4 0 256 1.00", "4 0 5121 1.00"}});
  }
  {
    // The count (15) lands exactly on the header of #5: #3 and the void #4 are receipts of their
    // own, the void keeps its mode.
    JournalBuilder j = Tr4200Journal();
    Sale(j, 2, "3,00", 15);
    Sale(j, 3, "7,00");
    Sale(j, 4, "7,00", {}, 0x80);
    Sale(j, 5, "3,00");
    cases.push_back({"a count landing on a later header",
                     j.Records(),
                     {{1, 9, 0, ""},
                      {2, 0, 2,
                       Utf8ToCp1252("Bon #2 23.03.2021 10:30 wurde abgebrochen (15 Datensätze "
                                    "angekündigt, 5 vorhanden bis Bon #3)")},
                      {3, 0, 7, ""},
                      {4, 0x80, 12, ""},
                      {5, 0, 17, ""}},
                     {"2 0 256 3.00", "2 0 5121 3.00", "3 0 256 7.00", "3 0 5121 7.00",
                      "4 128 256 -7.00", "4 128 5121 7.00", "5 0 256 3.00", "5 0 5121 3.00"}});
  }
  {
    // Announces 3 records, has 5, and no mode-9 or mode-11 header follows: the records after its
    // count are its own, up to the next header.
    JournalBuilder j = Tr4200Journal();
    Sale(j, 2, "3,00");
    Sale(j, 3, "3,00", 3);
    Sale(j, 4, "3,00");
    cases.push_back({"a count short of the next header",
                     j.Records(),
                     {{1, 9, 0, ""},
                      {2, 0, 2, ""},
                      {3, 0, 7,
                       Utf8ToCp1252("Bon #3 23.03.2021 10:30 wurde abgebrochen (3 Datensätze "
                                    "angekündigt, 5 vorhanden bis Bon #4)")},
                      {4, 0, 12, ""}},
                     {"2 0 256 3.00", "2 0 5121 3.00", "3 0 256 3.00", "3 0 5121 3.00",
                      "4 0 256 3.00", "4 0 5121 3.00"}});
  }
  for (const Case& c : cases) {
    ASSERT_EQ(Run(c.records), 0) << c.name;
    EXPECT_EQ(Got, c.receipts) << c.name;
    EXPECT_EQ(Rows, c.rows) << c.name;
    EXPECT_FALSE(Analyzer->Damaged()) << c.name;
    EXPECT_TRUE(Analyzer->Account().AddsUp()) << c.name << ": " << Analyzer->AccountText();
  }
}

// A damaged record where a header is due costs the records up to the next plausible header: the
// rest of the journal is written, the error names the span and the receipts around it, and the
// file is not clean.
TEST_F(Bounds, DamagedRecordsCostOnlyTheirReceipt) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
    std::vector<int32_t> receipts;
    std::string error;
    size_t skipped;
  };
  std::vector<Case> cases;
  {
    JournalBuilder j = Tr4200Journal();
    Sale(j, 2, "3,00");
    j.RawReceipt(HeaderRecord(mtTR4200, {.mode = 0xEE, .ccno = 3, .recData = 3}))
        .Line("       BAECKEREI")
        .Line("     MUELLER #1");
    Sale(j, 4, "3,00");
    cases.push_back({"a header no model can read",
                     j.Records(),
                     {1, 2, 4},
                     "Beschädigte Datensätze 7 bis 9 (Byte 238 bis 339) übersprungen, zwischen "
                     "Bon #2 und Bon #4",
                     3});
  }
  {
    JournalBuilder j = Tr4200Journal();
    Sale(j, 2, "3,00");
    j.RawReceipt(std::string(32, '\x01')).RawReceipt(std::string(5, '\x07'));  // a bad sector
    Sale(j, 3, "3,00");
    cases.push_back({"noise after a receipt",
                     j.Records(),
                     {1, 2, 3},
                     "Beschädigte Datensätze 7 bis 8 (Byte 238 bis 278) übersprungen, zwischen "
                     "Bon #2 und Bon #3",
                     2});
  }
  {
    JournalBuilder j = Tr4200Journal();
    Sale(j, 2, "3,00");
    j.Receipt({.mode = 0, .ccno = 3, .recData = 4});  // the file ends after this header
    cases.push_back({"a header as the last record",
                     j.Records(),
                     {1, 2},
                     "Beschädigte Datensätze 7 bis 7 (Byte 238 bis 271) übersprungen, zwischen "
                     "Bon #2 und Dateiende",
                     1});
  }
  for (const Case& c : cases) {
    const int errorsBefore = Log->ErrorCount();
    ASSERT_EQ(Run(c.records), 0) << c.name;
    std::vector<int32_t> numbers;
    for (const Seen& s : Got)
      numbers.push_back(s.ccno);
    EXPECT_EQ(numbers, c.receipts) << c.name;
    EXPECT_TRUE(Analyzer->Damaged()) << c.name;
    EXPECT_TRUE(HasEntry(Utf8ToCp1252(c.error))) << c.name << "\n" << Log->Text();
    EXPECT_EQ(Log->ErrorCount() - errorsBefore, 1) << c.name;
    EXPECT_EQ(Analyzer->Account().Damaged, c.skipped) << c.name;
    EXPECT_TRUE(Analyzer->Account().AddsUp()) << c.name << ": " << Analyzer->AccountText();
    EXPECT_TRUE(Exists(Analyzer->DestFileName())) << c.name << ": the intact receipts are written";
    for (const std::string& row : Rows)
      EXPECT_TRUE(row.starts_with("2 ") || row.starts_with("3 ") || row.starts_with("4 "))
          << c.name << ": " << row;
  }
}

}  // namespace
}  // namespace jornavo::test
