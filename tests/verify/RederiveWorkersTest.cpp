// RederiveWorkersTest -- the verification converts the RawData copies again on receipt workers:
// for a damaged export it gives the same verdict, the same findings in the same order and the
// same figures on one thread as on several, in either mode.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "JournalGenerator.h"
#include "analyzer/UnitArchive.h"
#include "app/UnitGlobals.h"
#include "platform/PlatformFaults.h"
#include "run/RunFixture.h"
#include "support/ArchiveContents.h"
#include "support/ExportTools.h"
#include "support/JournalBuilder.h"
#include "util/UnitFormat.h"
#include "verify/UnitExportVerifier.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

constexpr char kTable[] = "EJ20210323_0000";
constexpr char kCopy[] = "RawData/ECRXXX/1/EJFILE.SDA";

// A CSV's rows as written: CR LF after each.
std::vector<std::string> Rows(const std::string& csv) {
  return CrLfLines(csv);
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string csv;
  for (const std::string& row : rows)
    csv += row + "\r\n";
  return csv;
}

// Field `n` (0-based) of a row, quotes left on.
std::string Field(const std::string& row, int n) {
  size_t start = 0;
  for (int i = 0; i < n; ++i)
    start = row.find(';', start) + 1;
  return row.substr(start, row.find(';', start) - start);
}

// The number of the receipt a row belongs to (its sixth field, Bonnummer).
int ReceiptOf(const std::string& row) {
  return std::stoi(Field(row, 5));
}

// The receipt number of a TR header record: four BCD digits in bytes 11 and 12.
int HeaderNumber(const std::string& header) {
  const auto digits = [&](size_t at) {
    const auto b = static_cast<unsigned char>(header[at]);
    return (b >> 4) * 10 + (b & 0x0F);
  };
  return digits(10) * 100 + digits(11);
}

// Everything a verification tells, in the order it tells it, as lines to compare.
std::vector<std::string> Told(const TVerifyReport& report) {
  std::vector<std::string> told{VerdictText(report.Findings),
                                report.Cancelled ? "cancelled" : "not cancelled"};
  for (const TVerifyFinding& f : report.Findings.Listed())
    told.push_back("finding " + f.Subject + ": " + f.Text);
  for (const TVerifyFinding& n : report.Findings.Notes())
    told.push_back("note " + n.Subject + ": " + n.Text);
  for (const TVerifiedTable& t : report.Tables) {
    told.push_back(Format("table %s %s: %lld records, %lld without date, %d-%d, source %s", t.Name,
                          t.File, static_cast<long long>(t.Records),
                          static_cast<long long>(t.ZeroDates), t.MinDate, t.MaxDate, t.Source));
    if (!t.Derived) {
      told.push_back("  not converted to its end");
      continue;
    }
    const TJournalFigures& d = *t.Derived;
    const TFileAnalyzer::TRecordAccount& a = d.Account;
    told.push_back(
        Format("  %lld receipts, %lld sales, %lld written, %lld copies skipped",
               static_cast<long long>(d.Receipts), static_cast<long long>(d.SalesReceipts),
               static_cast<long long>(d.Written), static_cast<long long>(d.SkippedCopies)));
    told.push_back(
        Format("  records %zu: %zu headers, %zu in rows, %zu line data, %zu in copies, "
               "%zu no row, %zu damaged, %llu trailing bytes",
               a.Read, a.Headers, a.InRows, a.LineData, a.InCopies, a.NoRow, a.Damaged,
               static_cast<unsigned long long>(a.TrailingBytes)));
  }
  for (const std::string& file : report.TableFiles)
    told.push_back("file " + file);
  return told;
}

class RederiveWorkersTest : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    fs::copy_file(JORNAVO_DTD_FILE, Dir.Path("program/gdpdu-01-09-2004.dtd"));
    const std::string card = Dir.Path("card/KORAX/EJ/ECRXXX");
    // Both journals are long enough for the receipt workers; the first is the one damaged.
    Journal = bench::GenerateJournal({.model = mtTR4200, .receipts = 3000, .seed = 11}, &Headers);
    WriteJournal(card + "/1/EJFILE.SDA", Journal);
    WriteJournal(card + "/2/EJFILE.SDA",
                 bench::GenerateJournal({.model = mtKMC190, .receipts = 1200, .seed = 12}));
  }

  // The table's CSV bytes and how to put changed ones back, in the export `dir`.
  std::string TableCsv(const std::string& dir, bool plain) {
    const std::string csv = std::string(kTable) + ".csv";
    if (plain) return ReadFile(dir + "/" + csv);
    return ArchiveEntryBytes(dir + "/" + kTable + ".dtu", csv, DefaultArchivePassword)
        .value_or(std::string());
  }
  void PutTableCsv(const std::string& dir, bool plain, const std::string& bytes) {
    const std::string csv = std::string(kTable) + ".csv";
    if (plain) {
      ASSERT_TRUE(platform::WriteWholeFile(dir + "/" + csv, bytes));
      return;
    }
    fs::remove(dir + "/" + kTable + ".dtu");
    TArchiveStream archive(dir + "/" + kTable + ".dtu", csv, DefaultArchivePassword);
    archive.Write(bytes);
    archive.Finish();
  }

  // VerifyExport of `dir` with `workers` receipt workers; `started` counts the threads it asked
  // for.
  TVerifyReport Verify(const std::string& dir, unsigned workers, int& started) {
    std::atomic<int> starts{0};
    platform::SetThreadFaultHook([&starts] {
      ++starts;
      return false;
    });
    TVerifyOptions options;
    options.ReceiptWorkers = workers;
    TVerifyReport report = VerifyExport(dir, DefaultArchivePassword, options);
    platform::SetThreadFaultHook(nullptr);
    started = starts.load();
    return report;
  }

  std::vector<std::string> Journal;
  std::vector<size_t> Headers;
};

// Damage that only converting the copy again can find (SHA256SUMS is made anew after it): on the
// table's side a row changed, removed, or the table cut off; on the copy's side a receipt's time
// changed. Each is named at the row and receipt where it is, by one thread and by several alike.
TEST_F(RederiveWorkersTest, DamageIsNamedAlikeOnOneThreadAndOnSeveral) {
  // A receipt in the middle of the journal whose number no neighbour shares (no copy of it).
  size_t damaged = Headers.size() / 2;
  while (HeaderNumber(Journal[Headers[damaged]]) == HeaderNumber(Journal[Headers[damaged - 1]]) ||
         HeaderNumber(Journal[Headers[damaged]]) == HeaderNumber(Journal[Headers[damaged + 1]]) ||
         Journal[Headers[damaged]][0] != 0) {
    ++damaged;
  }
  const int damagedNumber = HeaderNumber(Journal[Headers[damaged]]);

  // Each case damages the table's rows or the copy's bytes and says the finding it must give,
  // from the rows as they were (`line` tells a row's number in the findings).
  using Lines = std::function<int(size_t row)>;
  const struct {
    const char* name;
    std::function<std::string(std::vector<std::string>& rows, std::string& copy, const Lines&)>
        damage;
  } cases[] = {
      {"a row in the middle changed",
       [](std::vector<std::string>& rows, std::string&, const Lines& line) {
         const size_t k = rows.size() / 2;
         const std::string found = Format("Zeile %d (Bon %d) stimmt nicht mit den Quelldaten %s",
                                          line(k), ReceiptOf(rows[k]), kCopy);
         // The clerk's name, a text: the row still fits its columns.
         const size_t name = rows[k].find(Field(rows[k], 9)) + 1;
         rows[k][name] = rows[k][name] == 'X' ? 'Y' : 'X';
         return found;
       }},
      {"a row in the middle removed",
       [](std::vector<std::string>& rows, std::string&, const Lines& line) {
         const size_t k = rows.size() / 2 + 7;
         const std::string found = Format("Zeile %d (Bon %d) stimmt nicht mit den Quelldaten %s",
                                          line(k), ReceiptOf(rows[k]), kCopy);
         rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(k));
         return found;
       }},
      {"the table cut off in the middle",
       [](std::vector<std::string>& rows, std::string&, const Lines& line) {
         const size_t k = rows.size() / 2 + 13;
         const std::string found = Format(
             "Die Tabelle endet vor Zeile %d (Bon %d), die die "
             "Quelldaten %s noch ergeben",
             line(k), ReceiptOf(rows[k]), kCopy);
         rows.resize(k);
         return found;
       }},
      {"a receipt's time changed in the copy",
       [&](std::vector<std::string>& rows, std::string& copy, const Lines& line) {
         // Its header's minute (byte 7, two BCD digits), one minute later.
         size_t at = 6;
         for (size_t r = 0; r < Headers[damaged]; ++r)
           at += Journal[r].size() + 2;
         const auto bcd = static_cast<unsigned char>(copy[at]);
         const int minute = ((bcd >> 4) * 10 + (bcd & 0x0F) + 1) % 60;
         copy[at] = static_cast<char>((minute / 10) << 4 | minute % 10);
         // Its first row is the first that differs.
         size_t first = 0;
         while (first < rows.size() && ReceiptOf(rows[first]) != damagedNumber)
           ++first;
         EXPECT_LT(first, rows.size()) << "no row of receipt " << damagedNumber;
         return Format("Zeile %d (Bon %d) stimmt nicht mit den Quelldaten %s", line(first),
                       damagedNumber, kCopy);
       }},
  };

  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "extraction mode" : "archive mode");
    const std::string good = Dir.Path(plain ? "good-plain" : "good-archive");
    // Converted on one thread: only the verification runs on the receipt workers.
    std::vector<std::string> args{"convert", "--jobs",   "1", "--receipt-workers",
                                  "1",       "--output", good};
    if (plain) args.push_back("--extract-mode");
    args.push_back(Dir.Path("card"));
    ASSERT_EQ(Cli(args), 0) << Out << Err;
    ASSERT_EQ(ReadFile(good + "/" + kCopy), JournalBytes(Journal));
    std::vector<std::string> goodRows = Rows(TableCsv(good, plain));
    // A plain journal's rows are told by their line in the file, after its header row.
    const Lines line = [plain](size_t row) { return static_cast<int>(row) + (plain ? 2 : 1); };
    if (plain) goodRows.erase(goodRows.begin());
    ASSERT_GT(goodRows.size(), 1000u);

    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string dir = Dir.Path("copy");
      fs::remove_all(dir);
      fs::copy(good, dir, fs::copy_options::recursive);
      std::vector<std::string> rows = goodRows;
      std::string copy = ReadFile(dir + "/" + kCopy);
      const std::string expected = c.damage(rows, copy, line);
      if (rows != goodRows) {
        const std::string header = plain ? Rows(TableCsv(good, true)).front() + "\r\n" : "";
        PutTableCsv(dir, plain, header + Joined(rows));
      }
      ASSERT_TRUE(platform::WriteWholeFile(dir + "/" + kCopy, copy));
      ASSERT_TRUE(RemakeChecksumList(dir, FilesBelow(dir, {"SHA256SUMS"})));

      int startedAlone = 0;
      const TVerifyReport alone = Verify(dir, 1, startedAlone);
      const std::vector<std::string> told = Told(alone);
      // The one finding, named where the damage is.
      ASSERT_EQ(alone.Findings.Count(), 1u) << ::testing::PrintToString(told);
      const TVerifyFinding& found = alone.Findings.Listed().front();
      EXPECT_EQ(found.Subject, std::string(kTable) + (plain ? ".csv" : ".dtu"));
      EXPECT_EQ(found.Text.find(expected), 0u) << expected << "\n" << found.Text;
      for (const unsigned workers : {4u, 8u}) {
        SCOPED_TRACE(Format("%u receipt workers", workers));
        int started = 0;
        const TVerifyReport shared = Verify(dir, workers, started);
        EXPECT_EQ(Told(shared), told);
        // The copies were converted on workers: each adds threads of its own.
        EXPECT_GE(started, startedAlone + static_cast<int>(workers));
      }
    }
  }
}

}  // namespace
}  // namespace jornavo::test
