// BigReceiptTest -- a damaged count that sends the search for a receipt's end over the rest of
// the file: the receipt is cut at 65,535 records with a warning naming it, the walk goes on with
// the next header, and the conversion's memory stays bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// A version receipt, then sales receipt #2 whose count (5) is damaged: its fifth record is no
// header, so the search for its end runs on to the mode-11 header `reach` records after it. In
// between stand print records only (`receiptEvery` 0), or whole receipts of `receiptEvery`
// records whose numbers do not continue the journal's. A last receipt of three records follows.
// Written as it is made, so the test process stays small. Returns the number of records.
size_t WriteJournalWithDamagedCount(const std::string& path, size_t reach, size_t receiptEvery) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  size_t records = 0;
  const auto put = [&](const std::string& record) {
    out << record << "\r\n";
    ++records;
  };
  put(HeaderRecord(mtTR4200, {.mode = 9, .ccno = 1, .recData = 2, .lineDataCount = 0}));
  put(PrintRecord("TR-4200 V1.2"));
  put(HeaderRecord(mtTR4200, {.mode = 0, .ccno = 2, .recData = 5, .lineDataCount = 0}));
  uint32_t ccno = 3;
  for (size_t k = 1; k < reach; ++k) {
    if (receiptEvery > 0 && (k - 1) % receiptEvery == 0) {
      const auto count = static_cast<uint16_t>(receiptEvery);
      // Out of the journal's sequence of numbers, so the search passes them.
      put(HeaderRecord(mtTR4200, {.mode = 0, .ccno = 5000, .recData = count, .lineDataCount = 0}));
    } else {
      put(PrintRecord("ZEILE " + std::to_string(k)));
    }
  }
  put(HeaderRecord(mtTR4200, {.mode = 11, .ccno = ccno++, .recData = 1, .lineDataCount = 0}));
  put(HeaderRecord(mtTR4200, {.mode = 0, .ccno = ccno, .recData = 3, .lineDataCount = 0}));
  put(PrintRecord("BED. ANNA"));
  put(PrintRecord("DANKE"));
  return records;
}

struct CutCase {
  const char* name;
  size_t receiptEvery;
  size_t cutAt;     // records the cut receipt keeps
  size_t receipts;  // in the whole journal
  size_t skipped;   // records between the cut and the next header
};

TEST(BigReceipt, IsCutAtTheLimitWithAWarningAndTheWalkGoesOnWithTheNextHeader) {
  InitGlobals();
  constexpr size_t kReach = 70001;
  const CutCase cases[] = {
      // Cut at the last header within 65,535 records (65,531 = 1 + 10 * 6,553): no record lost.
      {"whole receipts in between", 10, 65531, 1 + 1 + 447 + 1 + 1, 0},
      // No header within reach: cut at the limit, the records up to the mode-11 header skipped.
      {"print records only", 0, 65535, 4, kReach - 65535},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder tmp;
    const std::string journal = tmp.Path("EJFILE.SDA");
    const size_t total = WriteJournalWithDamagedCount(journal, kReach, c.receiptEvery);
    LogCapture log;
    TSelectedParams params;
    params.DestPath = tmp.Path("out");
    TFileAnalyzer analyzer(journal, 0, params);
    std::vector<size_t> held;
    std::vector<std::string> warnings;
    analyzer.SetReceiptConsumer([&](std::unique_ptr<TReceipt> r, TReceiptSummary& s) {
      held.push_back(static_cast<size_t>(r->LineCount()) + 1);
      warnings.push_back(s.WarningMsg);
    });
    ASSERT_EQ(analyzer.Execute(), 0) << log.Text();
    ASSERT_EQ(held.size(), c.receipts);
    EXPECT_EQ(held[1], c.cutAt);
    size_t sum = 0;
    for (const size_t n : held)
      sum += n;
    EXPECT_EQ(sum + c.skipped, total) << "every record is in a receipt, or counted as skipped";
    const std::string cut = "Bon #2 ";
    EXPECT_EQ(warnings[1].rfind(cut, 0), 0u) << warnings[1];
    EXPECT_NE(warnings[1].find("abgeschnitten"), std::string::npos) << warnings[1];
    EXPECT_EQ(warnings[1].find("ausgelassen") != std::string::npos, c.skipped > 0) << warnings[1];
    if (c.skipped > 0) {
      EXPECT_NE(warnings[1].find("; " + std::to_string(c.skipped) + " Datens"), std::string::npos)
          << warnings[1];
    }
    for (size_t i = 0; i < held.size(); ++i)
      EXPECT_LE(held[i], 65535u) << "receipt " << i;
  }
}

// One receipt reaching over a million records: the peak memory of the whole conversion stays
// below 64 MB (it grew by about 650 bytes a record: 1 million records, 650 MB), in archive mode
// and in extraction mode, each with its table checked beside the conversion.
TEST(BigReceipt, AMillionRecordReceiptConvertsInBoundedMemory) {
  TempFolder tmp;
  const std::string journal = tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA");
  WriteJournalWithDamagedCount(journal, 1000000, 0);
  // The journal is compared with a second copy after the run, not held here: the forked child
  // starts with this process's memory, which counts in its peak.
  WriteJournalWithDamagedCount(tmp.Path("ref/EJFILE.SDA"), 1000000, 0);
  const auto others = FilesWithBytes(tmp.Path(), {"out", "data", "card", "ref"});
  const fs::path out = tmp.Path("out");
  for (const bool extractMode : {false, true}) {
    SCOPED_TRACE(extractMode ? "extraction mode" : "archive mode");
    fs::remove_all(out);
    fs::remove_all(tmp.Path("data"));
    std::vector<std::string> args = {"convert", "--data-dir", tmp.Path("data"), "--output",
                                     out.string()};
    if (extractMode) args.push_back("--extract-mode");
    args.push_back(journal);
    const ChildRun run = RunCli(args);
    EXPECT_EQ(run.signal, 0) << run.output;
    // The records skipped after the cut leave the file unclean; what is intact is exported.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Bon #2 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("abgeschnitten"), std::string::npos) << run.output;
    const std::vector<std::string> files = FilesBelow(out);
    const std::string table = extractMode ? "_0000.csv" : "_0000.dtu";
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [&table](const std::string& f) { return f.ends_with(table); }),
              1);
    EXPECT_EQ(FilesWithBytes(tmp.Path(), {"out", "data", "card", "ref"}), others);
    EXPECT_TRUE(ReadBytes(journal) == ReadBytes(tmp.Path("ref/EJFILE.SDA")))
        << "the source changed";
    EXPECT_EQ(FilesBelow(tmp.Path("card")), std::vector<std::string>{"KORAX/EJ/ECR001/EJFILE.SDA"});
    std::cout << "peak RSS of the conversion ("
              << (extractMode ? "extraction mode" : "archive mode") << "): " << run.peakRssKb / 1024
              << " MB\n";
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own shadow memory and quarantine make the figure meaningless here.
#else
    EXPECT_LT(run.peakRssKb, 64 * 1024) << "KB";
#endif
  }
}

}  // namespace
}  // namespace jornavo::test
