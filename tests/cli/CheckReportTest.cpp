// CheckReportTest -- the receipt numbers of the check report against the journal and the log:
// numbers out of order, counter wraps, receipts that make no CSV row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/RunFixture.h"
#include "support/JournalBuilder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

// A receipt of a small journal: a sale (one CSV row), one that prints no row (a drawer
// opening: the shop's name and the clerk only) or a supervisor's sign-on.
struct Bon {
  uint32_t number;
  bool rows = true;
  bool signOn = false;
};

std::vector<std::string> JournalOf(const std::vector<Bon>& bons) {
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 9, .ccno = bons.front().number}).Line("VERSION").Line("TR-4200 V1.2!");
  for (size_t i = 1; i < bons.size(); ++i) {
    if (bons[i].signOn) {
      j.Receipt({.mode = 1, .ccno = bons[i].number}).Line("+++ 12-CHEF");
      continue;
    }
    j.Receipt({.mode = 0, .ccno = bons[i].number, .clerk = 3})
        .Line("MUSTERLADEN")
        .Line("BED. ANNA");
    if (bons[i].rows) j.Line("BAR                     12,50", 0x1201);
  }
  return j.Records();
}

class CheckReportTest : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    fs::copy_file(JORNAVO_DTD_FILE, Dir.Path("program/gdpdu-01-09-2004.dtd"));
  }
};

// Each journal's first receipt is its version receipt, which prints no row either. The log
// counts what the report counts.
TEST_F(CheckReportTest, NumbersOutOfOrderAreThereOnceAndReceiptsWithoutRowsAreNamed) {
  const struct Case {
    const char* name;
    std::vector<Bon> bons;
    std::vector<std::string> report;  // in this order
    std::vector<std::string> log;     // in this order
    std::vector<std::string> never;   // in neither
  } cases[] = {
      {"numbers that come later or earlier than their place",
       {{1}, {2}, {3}, {6}, {4}, {5}, {7}, {9}},
       {"<th>Bonnummern</th><td>1-3, 6, 4-5, 7, 9</td>",
        "<th>Fehlende Bonnummern</th><td><b>1 fehlen:</b> 8</td>",
        "<th>Au\xC3\x9F"
        "er der Reihe</th><td><b>3 au\xC3\x9F"
        "er der Reihe:</b> 4-6<br>",
        "<th>Bons ohne Zeilen</th><td><b>1 Bon(s) ohne Zeilen im CSV:</b> 1<br>"},
       {"Die Bonnummern sind unvollst\xE4ndig: Es fehlen 1 Bon(s)", "Fehlende Bonnummern:8\r\n"},
       {"4 fehlen", "Es fehlen 4 Bon(s)"}},
      {"a wrap with numbers out of order on both sides of it",
       {{9994}, {9995}, {9997}, {9999}, {9996}, {1}, {2}, {9998}, {4}},
       {"<th>Bonnummern</th><td>9994-9995, 9997, 9999, 9996, 1-2, 9998, 4</td>",
        "<th>Fehlende Bonnummern</th><td><b>1 fehlen:</b> 3</td>",
        "<b>2 au\xC3\x9F"
        "er der Reihe:</b> 9996, 9998<br>"},
       {"Die Bonnummern sind unvollst\xE4ndig: Es fehlen 1 Bon(s)", "Fehlende Bonnummern:3\r\n"},
       {"Es fehlen 9997 Bon(s)", "Es fehlen 3 Bon(s)"}},
      {"receipts without rows, named as runs",
       {{1}, {2}, {3, false}, {4}, {5, false}, {6, false}, {7, false}, {8}, {10}},
       {"<th>Fehlende Bonnummern</th><td><b>1 fehlen:</b> 9</td>",
        "<th>Bons ohne Zeilen</th><td><b>5 Bon(s) ohne Zeilen im CSV:</b> 1, 3, 5-7<br>"},
       {"Fehlende Bonnummern:9\r\n"},
       {"au\xC3\x9F"
        "er der Reihe"}},
      {"a gap beside a sign-on, which is not counted as missing, named apart",
       {{1}, {2}, {3}, {7, false, true}, {8}, {10}},
       {"<th>Fehlende Bonnummern</th><td><b>1 fehlen:</b> 9</td>",
        "<th>Nicht als fehlend gez\xC3\xA4hlt</th><td><b>3 neben zur\xC3\xBC"
        "ckgerufenem Bon oder An-/Abmeldung:</b> 4-6<br>"},
       {"Es fehlen 1 Bon(s)", "Fehlende Bonnummern:9\r\n"},
       {"Es fehlen 4 Bon(s)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string card = Dir.Path(std::string("cards/") + std::to_string(&c - cases));
    WriteJournal(card + "/KORAX/EJ/EJFILE.SDA", JournalOf(c.bons));
    const std::string exportDir = card + "-export";
    ASSERT_EQ(Cli({"convert", "--output", exportDir, "--extract-mode", card}), 0) << Err << Out;
    const std::string report = ReadFile(exportDir + "/pruefprotokoll.html");
    const std::string log = ReadFile(exportDir + "/gobdlog.txt");
    EXPECT_TRUE(InOrder(report, c.report));
    EXPECT_TRUE(InOrder(log, c.log));
    for (const std::string& text : c.never) {
      EXPECT_EQ(report.find(text), std::string::npos) << text;
      EXPECT_EQ(log.find(text), std::string::npos) << text;
    }
    // What the report names as without rows is what the CSV lacks: every other number has a
    // row there (the receipt number is the sixth column).
    const std::string csv = ReadFile(exportDir + "/EJ20210323_0000.csv");
    for (const Bon& b : c.bons) {
      const bool inCsv =
          csv.find(";" + std::to_string(b.number) + ";0;\"REG\"") != std::string::npos;
      EXPECT_EQ(inCsv, b.rows && &b != &c.bons.front()) << b.number;
    }
  }
  // The same in English, through the dictionary.
  const std::string card = Dir.Path("cards/0");
  ASSERT_EQ(Cli({"convert", "--output", Dir.Path("en"), "--language", "en", card}), 0) << Err;
  EXPECT_TRUE(InOrder(ReadFile(Dir.Path("en/pruefprotokoll.html")),
                      {"<th>Missing receipt numbers</th><td><b>1 missing:</b> 8</td>",
                       "<th>Out of order</th><td><b>3 out of order:</b> 4-6<br>",
                       "<th>Receipts without rows</th><td><b>1 receipt(s) without rows in the "
                       "CSV:</b> 1<br>"}));
}

}  // namespace
}  // namespace jornavo::test
