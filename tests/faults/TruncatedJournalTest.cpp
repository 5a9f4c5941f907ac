// TruncatedJournalTest -- a journal cut at every byte offset converts or fails exactly as the
// walk's rules say: a count running past the end is no error; a header that is itself the last
// record and counts 2 or more is skipped as damaged; without any record the file is not fiscal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "analyzer/UnitFileAnalyzer.h"
#include "app/UnitGlobals.h"
#include "support/JournalBuilder.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kRecordBytes = 34;

// The fixture's receipts: where each header stands, what it counts, how many of its lines are
// printable rows. No line changes the one before it, so a cut receipt keeps its rows' values.
struct ReceiptShape {
  size_t header;
  size_t recData;
  bool registration;  // lines 3 and later of a REG receipt are rows
};

std::vector<std::string> Fixture(std::vector<ReceiptShape>& shapes) {
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 9, .ccno = 1}).Line("VERSION").Line("INFO").Line("TR-4200 V1.2");
  j.Receipt({.mode = 0, .ccno = 2})
      .Line("MUSTERLADEN")
      .Line("BED. ANNA")
      .Line("                    2,50 A", 0x0100)
      .Line("BAR                  2,50", 0x1201)
      .Line("DANKE");
  j.Receipt({.mode = 0, .ccno = 3});  // a header alone (count 1)
  j.Receipt({.mode = 0, .ccno = 4})
      .Line("MUSTERLADEN")
      .Line("BED. BERND")
      .Line("BAR                  9,99", 0x1201);
  shapes = {{0, 4, false}, {4, 6, true}, {10, 1, true}, {11, 4, true}};
  return j.Records();
}

std::vector<std::string> CsvRows(const std::string& csv) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2)
    rows.push_back(csv.substr(start, end - start));
  return rows;
}

struct Outcome {
  int result = 0;
  std::string log;
  size_t receipts = 0;
  std::vector<std::string> rows;  // without the header row; empty when no CSV was written
  bool csv = false;
  bool damaged = false;
  bool accounted = false;
};

Outcome Convert(const TempFolder& tmp, const std::string& bytes) {
  const std::string journal = tmp.Path("EJFILE.SDA");
  const fs::path out = tmp.Path("out");
  fs::remove_all(out);
  tmp.WriteFile("EJFILE.SDA", bytes);
  Outcome o;
  LogCapture log;
  TSelectedParams params;
  params.DestPath = out.string();
  params.SrcFiles = {journal};
  TFileAnalyzer analyzer(journal, 0, params);
  o.result = analyzer.Execute();
  o.receipts = analyzer.ReceiptCount();
  o.damaged = analyzer.Damaged();
  o.accounted = analyzer.Account().AddsUp();
  o.log = log.Text();
  const auto csv = ReadBytes(analyzer.DestFileName());
  o.csv = csv.has_value();
  if (csv) {
    o.rows = CsvRows(*csv);
    if (!o.rows.empty()) o.rows.erase(o.rows.begin());
  }
  for (const std::string& file : FilesBelow(out)) {
    EXPECT_NE(fs::path(file).extension(), ".part") << "left behind: " << file;
  }
  EXPECT_EQ(ReadBytes(journal), bytes) << "the source changed";
  return o;
}

TEST(TruncatedJournal, EveryCutConvertsOrFailsAsTheWalkRulesSay) {
  InitGlobals();
  ExtractMode = true;
  TempFolder tmp;
  std::vector<ReceiptShape> shapes;
  const std::string whole = JournalBytes(Fixture(shapes));
  const Outcome full = Convert(tmp, whole);
  ASSERT_EQ(full.result, 0) << full.log;
  ASSERT_EQ(full.rows.size(), 4u) << full.log;

  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    const Outcome o = Convert(tmp, whole.substr(0, cut));
    const size_t records = cut / kRecordBytes;  // a record counts once its CR LF is there

    if (records == 0) {
      EXPECT_EQ(o.result, -1);
      EXPECT_NE(o.log.find("nicht im deutschen Fiskalmodus"), std::string::npos) << o.log;
    } else if (records < 4) {  // the model line is the version receipt's third line
      EXPECT_EQ(o.result, -1);
      EXPECT_NE(o.log.find("Kassenmodell"), std::string::npos) << o.log;
    } else {
      size_t receipts = 0, rows = 0;
      bool headerCutOff = false;
      for (const ReceiptShape& s : shapes) {
        if (s.header >= records) break;
        ++receipts;
        const size_t lines = std::min(s.recData - 1, records - s.header - 1);
        if (s.registration && lines > 2) rows += lines - 2;
        headerCutOff = s.header == records - 1 && s.recData >= 2;
      }
      EXPECT_EQ(o.result, 0) << o.log;
      EXPECT_TRUE(o.accounted) << o.log;
      EXPECT_EQ(o.log.find("Bytes ohne Zeilenende") != std::string::npos, cut % kRecordBytes != 0)
          << o.log;
      EXPECT_EQ(o.damaged, headerCutOff) << o.log;
      if (headerCutOff) {
        // The lone header is skipped as damaged; the receipts before it are written.
        EXPECT_NE(o.log.find("Besch\xE4"
                             "digte Datens\xE4tze " +
                             std::to_string(records - 1) + " bis " + std::to_string(records - 1)),
                  std::string::npos)
            << o.log;
        EXPECT_EQ(o.receipts, receipts - 1);
        ASSERT_TRUE(o.csv);
        EXPECT_EQ(o.rows.size(), rows);
      } else {
        EXPECT_EQ(o.receipts, receipts);
        ASSERT_TRUE(o.csv);
        ASSERT_EQ(o.rows.size(), rows);
        EXPECT_TRUE(std::equal(o.rows.begin(), o.rows.end(), full.rows.begin()))
            << "the rows of a cut journal are the first rows of the whole one";
      }
    }
  }
}

}  // namespace
}  // namespace jornavo::test
