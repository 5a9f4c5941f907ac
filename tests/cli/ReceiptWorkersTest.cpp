// ReceiptWorkersTest -- a journal's receipts analysed on several threads give exactly what one
// thread gives: every file of the export, the check report and the log, damaged journals too.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "JournalGenerator.h"
#include "analyzer/UnitArchive.h"
#include "cli/ExportSnapshot.h"
#include "run/RunFixture.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"
#include "support/ThreadLimit.h"
#include "util/UnitFormat.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Generated(TModelType model, int receipts, uint32_t seed,
                                   std::vector<size_t>* headers = nullptr) {
  return bench::GenerateJournal({.model = model, .receipts = receipts, .seed = seed}, headers);
}

// A busy journal with the faults the walk must step over, spread so that they fall at many
// places of the batches the workers get: damaged headers, garbage between receipts, a header
// with an impossible time, line data that do not fit, a receipt of thousands of lines, a header
// as the last record and an unfinished record after it.
std::string DamagedJournal(int receipts) {
  std::vector<size_t> headers;
  std::vector<std::string> records = Generated(mtTR4200, receipts, 7, &headers);
  std::vector<std::pair<size_t, std::vector<std::string>>> inserts;
  for (size_t k = 40; k + 1 < headers.size(); k += 157) {
    const size_t at = headers[k];
    switch ((k / 157) % 5) {
      case 0:  // the header itself is damaged
        records[at] = std::string(32, '\xEE');
        break;
      case 1:  // garbage from a power cut before the header
        inserts.push_back({at, std::vector<std::string>(6, std::string(32, '\x01'))});
        break;
      case 2:
        inserts.push_back({at, {HeaderRecord(mtTR4200, {.hour = 25, .ccno = 7})}});
        break;
      case 3:  // nine line-data records announced, none written
        inserts.push_back({at,
                           {HeaderRecord(mtTR4200, {.mode = 0,
                                                    .ccno = 9000 + static_cast<uint32_t>(k),
                                                    .recData = 3,
                                                    .lineDataCount = 9}),
                            PrintRecord("BED. ANNA"), PrintRecord("BAR      1,00", 0x1201)}});
        break;
      default: {  // a report of many lines, more than a worker takes ahead
        std::vector<std::string> report = {HeaderRecord(
            mtTR4200, {.mode = 3, .ccno = 8000 + static_cast<uint32_t>(k), .recData = 5001})};
        for (int line = 0; line < 5000; ++line)
          report.push_back(PrintRecord("POSTEN " + std::to_string(line), 0x0100));
        inserts.push_back({at, report});
        break;
      }
    }
  }
  for (auto it = inserts.rbegin(); it != inserts.rend(); ++it)
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(it->first), it->second.begin(),
                   it->second.end());
  records.push_back(HeaderRecord(mtTR4200, {.mode = 0, .ccno = 99, .recData = 4}));
  return JournalBytes(records) + "UNFERTIG";
}

class ReceiptWorkersTest : public CliRunTest {
 protected:
  using Run = SeenRun;

  Run Convert(const std::string& card, const char* jobs, const char* workers, bool extract) {
    fs::remove_all(Export);
    fs::remove_all(Dir.Path("data"));
    std::vector<std::string> args = {"convert", "--jobs",   jobs,  "--receipt-workers",
                                     workers,   "--output", Export};
    if (extract) args.push_back("--extract-mode");
    args.push_back(card);
    if (MakeHook) platform::SetFileFaultHook(MakeHook());
    const int status = Cli(args);
    platform::SetFileFaultHook(nullptr);
    return Seen(status, Export, Dir.Path("data"), Dir.Path(""));
  }

  // Every combination gives what one journal after the other on one thread gives.
  // Gives the log of the extraction-mode run, and that of the archive-mode run in `archiveLog`.
  std::vector<std::string> CompareRuns(const std::string& card,
                                       std::vector<std::string>* archiveLog = nullptr) {
    std::vector<std::string> log;
    for (const bool extract : {false, true}) {
      SCOPED_TRACE(extract ? "extraction mode" : "archive mode");
      const Run one = Convert(card, "1", "1", extract);
      EXPECT_FALSE(one.contents.empty());
      const struct {
        const char* jobs;
        const char* workers;
      } settings[] = {{"1", "2"}, {"1", "7"}, {"4", "1"}, {"4", "3"}};
      for (const auto& s : settings) {
        SCOPED_TRACE(std::string("--jobs ") + s.jobs + " --receipt-workers " + s.workers);
        const Run other = Convert(card, s.jobs, s.workers, extract);
        EXPECT_EQ(other.status, one.status);
        EXPECT_EQ(other.contents.size(), one.contents.size());
        for (const auto& [name, bytes] : one.contents) {
          const auto it = other.contents.find(name);
          EXPECT_TRUE(it != other.contents.end() && it->second == bytes) << name;
        }
        EXPECT_EQ(other.log, one.log);
      }
      if (!extract && archiveLog != nullptr) *archiveLog = one.log;
      log = one.log;
    }
    return log;
  }

  static bool Has(const std::vector<std::string>& log, const std::string& text) {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  const std::string Export = Dir.Path("export");
  // Each run's file hook, made fresh for it (none when empty).
  std::function<platform::FileFaultHook()> MakeHook;
};

TEST_F(ReceiptWorkersTest, CardOfSeveralJournalsGivesTheSameExport) {
  const std::string card = Dir.Path("multi/KORAX/EJ/ECRXXX");
  WriteJournal(card + "/1/EJFILE.SDA", Generated(mtTR4200, 2000, 1));
  WriteJournal(card + "/2/EJFILE.SDA", Generated(mtKMC190, 1500, 2));
  // An empty record deep inside: the journal fails at that record, nothing of it is written.
  std::vector<size_t> headers;
  std::vector<std::string> broken = Generated(mtTR4200, 1500, 3, &headers);
  broken.insert(broken.begin() + static_cast<std::ptrdiff_t>(headers[1100] + 1), "");
  WriteJournal(card + "/3/EJFILE.SDA", broken);
  WriteJournal(card + "/4/EJFILE.SDA", Generated(mtTR4200, 1000, 4));
  const std::vector<std::string> log = CompareRuns(Dir.Path("multi"));
  EXPECT_TRUE(Has(log, "Hinweis f\xFCr Zeile")) << "the broken journal failed";
  EXPECT_TRUE(Has(log, Native("ECRXXX/4/EJFILE.SDA"))) << "the journal after it was converted";
}

TEST_F(ReceiptWorkersTest, LargeJournalWithDamagedSpansGivesTheSameExport) {
  const std::string journal = Dir.Path("card/KORAX/EJ/ECR001/EJFILE.SDA");
  fs::create_directories(fs::path(journal).parent_path());
  std::ofstream(journal, std::ios::binary) << DamagedJournal(5000);
  const std::vector<std::string> log = CompareRuns(Dir.Path("card"));
  // The faults were met, each where the walk met it.
  EXPECT_TRUE(Has(log,
                  "Besch\xE4"
                  "digte Datens\xE4tze"));
  EXPECT_TRUE(Has(log, "Uhrzeit"));
  EXPECT_TRUE(Has(log, "Zeilendaten unvollst\xE4ndig"));
  EXPECT_TRUE(Has(log, "ohne Zeilenende"));
}

// A table changed just before the run first reads it back (a row's clerk name in the middle,
// the row still valid): the proof converts the table's copy again and names that row and its
// receipt, on one thread as on several, with one journal at a time as with four at once.
TEST_F(ReceiptWorkersTest, ATableChangedBeforeItsProofIsNamedAlike) {
  // A whole installation: nothing but the change fails the proof.
  fs::copy_file(JORNAVO_DTD_FILE, Dir.Path("program/gdpdu-01-09-2004.dtd"));
  const std::string card = Dir.Path("multi/KORAX/EJ/ECRXXX");
  WriteJournal(card + "/1/EJFILE.SDA", Generated(mtKMC190, 1500, 6));
  WriteJournal(card + "/2/EJFILE.SDA", Generated(mtTR4200, 2000, 5));
  WriteJournal(card + "/3/EJFILE.SDA", Generated(mtTR4200, 1500, 8));
  const std::string table = "EJ20210323_0001";
  // What the finding must begin with, from the rows before the change.
  auto expected = std::make_shared<std::map<std::string, std::string>>();
  MakeHook = [this, table, expected] {
    // Every reader of the table waits until the change is made: all of them read it changed
    // (the change reads the archive itself, on the same thread).
    auto lock = std::make_shared<std::recursive_mutex>();
    auto done = std::make_shared<bool>(false);
    return [this, table, expected, lock, done](platform::FileOp op, const std::string& path) {
      const bool archive = path == table + ".dtu";
      if (op != platform::FileOp::Read || !(archive || path == table + ".csv")) return false;
      std::lock_guard<std::recursive_mutex> guard(*lock);
      if (*done) return false;
      *done = true;
      const std::string file = Export + "/" + path;
      std::string csv = archive ? ArchiveEntryBytes(file, table + ".csv", DefaultArchivePassword)
                                      .value_or(std::string())
                                : ReadFile(file);
      std::vector<std::string> rows = CrLfLines(csv);
      const size_t k = rows.size() / 2;
      size_t at = 0;  // the clerk's name, the tenth field
      for (int field = 0; field < 9; ++field)
        at = rows[k].find(';', at) + 1;
      size_t number = 0;  // the receipt's number, the sixth field
      for (int field = 0; field < 5; ++field)
        number = rows[k].find(';', number) + 1;
      // A plain journal's header row is its first line: the rows count from 1 in either mode.
      (*expected)[path] = Format("%s: Zeile %d (Bon %s) stimmt nicht mit den Quelldaten", path,
                                 static_cast<int>(k) + 1,
                                 rows[k].substr(number, rows[k].find(';', number) - number));
      rows[k][at + 1] = rows[k][at + 1] == 'X' ? 'Y' : 'X';
      csv.clear();
      for (const std::string& row : rows)
        csv += row + "\r\n";
      if (archive) {
        TArchiveStream stream(file, table + ".csv", DefaultArchivePassword);
        stream.Write(csv);
        stream.Finish();
      } else {
        EXPECT_TRUE(platform::WriteWholeFile(file, csv));
      }
      return false;
    };
  };
  std::vector<std::string> archiveLog;
  std::vector<std::string> extractLog = CompareRuns(Dir.Path("multi"), &archiveLog);
  MakeHook = nullptr;
  for (const auto& [log, file] :
       {std::pair{&archiveLog, table + ".dtu"}, std::pair{&extractLog, table + ".csv"}}) {
    ASSERT_TRUE(expected->count(file)) << file << " was not read back";
    EXPECT_TRUE(Has(*log, expected->at(file))) << expected->at(file);
    EXPECT_FALSE(Has(*log,
                     "Pr\xFC"
                     "fung bestanden"));
  }
}

// Receipt workers that cannot start mean fewer of them, down to the walk on one thread; the export
// is the same.
TEST_F(ReceiptWorkersTest, WorkersThatCannotStartGiveTheSameExport) {
  const std::string journal = Dir.Path("card/KORAX/EJ/ECR001/EJFILE.SDA");
  fs::create_directories(fs::path(journal).parent_path());
  std::ofstream(journal, std::ios::binary) << DamagedJournal(2000);
  const Run one = Convert(Dir.Path("card"), "1", "1", false);
  for (const int allowed : {0, 1, 3}) {
    SCOPED_TRACE(std::to_string(allowed) + " threads allowed");
    Run limited;
    {
      ThreadLimit limit(allowed);
      limited = Convert(Dir.Path("card"), "1", "6", false);
      EXPECT_GT(limit.Refused(), 0) << "no thread was refused";
    }
    EXPECT_EQ(limited.status, one.status);
    EXPECT_TRUE(limited.contents == one.contents);
    EXPECT_EQ(limited.log, one.log);
  }
}

}  // namespace
}  // namespace jornavo::test
