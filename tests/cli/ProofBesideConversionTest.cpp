// ProofBesideConversionTest -- a run checks each table as soon as it has written it; what changes
// on disk after that check (an archive, a RawData copy, index.xml) is still found at the end, as
// a later verify finds it, and a cancel during the verification gives the cancelled verdict.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "run/RunFixture.h"
#include "run/RunJournals.h"
#include "run/UnitBatchRun.h"
#include "util/UnitUTF8.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

// The tables of the run: journal N of the card is EJ20210323_000N.
std::string ArchiveOf(int journal) {
  return "EJ20210323_000" + std::to_string(journal) + ".dtu";
}

void FlipByteInTheMiddle(const std::string& path) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(0, std::ios::end);
  const std::streamoff middle = file.tellg() / 2;
  file.seekg(middle);
  const char c = static_cast<char>(file.get());
  file.seekp(middle);
  file.put(static_cast<char>(c ^ 0x5A));
}

// The first <From> of index.xml is the Validity of the first table.
void WidenTheFirstValidity(const std::string& indexPath) {
  std::string xml = ReadFile(indexPath);
  const size_t from = xml.find("<From>");
  ASSERT_NE(from, std::string::npos);
  xml.replace(from + 6, 8, "20000101");
  std::ofstream(indexPath, std::ios::binary | std::ios::trunc) << xml;
}

// The lines of `text` that start with `prefix`, without it.
std::vector<std::string> LinesAfter(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

// The run writes readme.txt once every table is checked and index.xml is written, before the
// export is proven.
bool AfterTheIndex(const std::string& path) {
  return path.ends_with("readme.txt");
}

class ProofBesideConversion : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    fs::copy_file(JORNAVO_DTD_FILE, Dir.Path("program/gdpdu-01-09-2004.dtd"));
    const std::string card = Dir.Path("card/KORAX/EJ/ECRXXX");
    for (int j = 1; j <= 3; ++j) {
      std::vector<uint32_t> numbers;
      for (uint32_t n = 1; n <= 600u * static_cast<uint32_t>(j); ++n)
        if (n % 41 != 0) numbers.push_back(n);
      WriteJournal(card + "/" + std::to_string(j) + "/EJFILE.SDA",
                   j == 2 ? CashJournal(mtKMC190, "KM-C190", numbers)
                          : CashJournal(mtTR4200, "TR-4200", numbers));
    }
  }

  // A conversion of the card in this process with `cancel` as its stop flag.
  int Convert(const std::string& jobs, const std::atomic<bool>* cancel = nullptr) {
    std::ostringstream out, err;
    TBatchConsole console{out, err, false, cancel};
    const int status = RunCommandLine({"convert", "--data-dir", Dir.Path("data"), "--jobs", jobs,
                                       "--output", Export, Dir.Path("card")},
                                      "9.9.9", console);
    Out = out.str();
    Err = err.str();
    return status;
  }

  // The export's gobdlog.txt as UTF-8.
  std::string RunLog() { return Cp1252ToUtf8(ReadFile(Export + "/gobdlog.txt")); }

  const std::string Export = Dir.Path("export");
};

// Whatever is changed on disk between a table's check beside the conversion and the end of the
// run -- before the table is first read back, after it was checked, in index.xml or in a RawData
// copy -- the run finds it, with the findings a verify of the export gives afterwards, and one
// journal at a time finds what four at once find.
TEST_F(ProofBesideConversion, ADamageAfterWritingIsFoundAsALaterVerifyFindsIt) {
  struct Case {
    const char* name;
    platform::FileOp op;  // the file operation the damage comes with
    std::function<bool(const std::string& path)> when;
    std::function<void(const std::string& exportDir)> damage;
    const char* finding;  // a text among the findings
  } cases[] = {
      {"the archive, before it is first read back", platform::FileOp::Read,
       [](const std::string& path) { return path == ArchiveOf(1); },
       [](const std::string& dir) { FlipByteInTheMiddle(dir + "/" + ArchiveOf(1)); },
       "Das Archiv ist beschädigt"},
      {"the archive, after it was checked", platform::FileOp::Write, AfterTheIndex,
       [](const std::string& dir) { FlipByteInTheMiddle(dir + "/" + ArchiveOf(2)); },
       "Das Archiv ist beschädigt"},
      {"a RawData copy, after its table was checked", platform::FileOp::Write, AfterTheIndex,
       [](const std::string& dir) { FlipByteInTheMiddle(dir + "/RawData/ECRXXX/3/EJFILE.SDA"); },
       "Die Kopie weicht von den gelesenen Quelldaten ab (SHA-256)"},
      {"the Validity in index.xml, before SHA256SUMS covers it", platform::FileOp::Write,
       AfterTheIndex, [](const std::string& dir) { WidenTheFirstValidity(dir + "/index.xml"); },
       "Gültigkeitszeitraum in index.xml 20000101 bis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> runFindings[2];
    const char* jobs[2] = {"1", "4"};
    for (int r = 0; r < 2; ++r) {
      SCOPED_TRACE(std::string("--jobs ") + jobs[r]);
      fs::remove_all(Export);
      fs::remove_all(Dir.Path("data"));
      std::mutex lock;
      bool done = false;
      const std::string exportDir = Export;
      platform::SetFileFaultHook([&](platform::FileOp op, const std::string& path) {
        std::lock_guard<std::mutex> guard(lock);
        if (!done && op == c.op && c.when(path)) {
          done = true;
          c.damage(exportDir);
        }
        return false;
      });
      const int status = Convert(jobs[r]);
      platform::SetFileFaultHook(nullptr);
      ASSERT_TRUE(done);
      EXPECT_EQ(status, 1) << Out << Err;
      const std::string log = RunLog();
      EXPECT_EQ(log.find("Prüfung bestanden"), std::string::npos) << log;

      // What a verify of the export as it now stands finds, the run found too.
      EXPECT_EQ(Cli({"verify", Export}), 1);
      const std::vector<std::string> found = LinesAfter(Out, "Befund: ");
      ASSERT_FALSE(found.empty()) << Out;
      EXPECT_NE(Out.find(c.finding), std::string::npos) << Out;
      for (const std::string& finding : found) {
        // Left aside: the line that counts the findings not spelled out, which the run's log
        // leaves out, and what the check report and gobdlog.txt state, which the run compares
        // before it writes them (in words of its own).
        if (finding.find("weitere Befunde nicht einzeln") != std::string::npos ||
            finding.find(" gibt an \"") != std::string::npos) {
          continue;
        }
        EXPECT_NE(log.find("   " + finding + "\r\n"), std::string::npos) << finding << "\n" << log;
      }
      runFindings[r] = found;
    }
    EXPECT_EQ(runFindings[0], runFindings[1]);
  }
}

// Ctrl+C once the journals are converted, while the export is verified: the run says the
// verification was cancelled (never "bestanden"), and exits with 1; so does verify itself.
TEST_F(ProofBesideConversion, ACancelDuringTheVerificationGivesTheCancelledVerdict) {
  const std::string cancelled =
      "Prüfung: abgebrochen. Die Prüfung wurde abgebrochen, der Export ist nicht vollständig "
      "geprüft.";
  std::atomic<bool> cancel{false};
  // index.xml is read only by the verification at the end of the run.
  const auto cancelAtTheIndex = [&cancel](platform::FileOp op, const std::string& path) {
    if (op == platform::FileOp::Read && path == "index.xml") cancel = true;
    return false;
  };
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    fs::remove_all(Export);
    fs::remove_all(Dir.Path("data"));
    cancel = false;
    platform::SetFileFaultHook(cancelAtTheIndex);
    const int status = Convert(jobs, &cancel);
    platform::SetFileFaultHook(nullptr);
    ASSERT_TRUE(cancel.load());
    EXPECT_EQ(status, 1) << Out << Err;
    const std::string log = RunLog();
    EXPECT_NE(log.find(cancelled), std::string::npos) << log;
    EXPECT_EQ(log.find("bestanden"), std::string::npos) << log;
    const std::string report = ReadFile(Export + "/pruefprotokoll.html");
    EXPECT_NE(report.find(cancelled), std::string::npos);
    EXPECT_EQ(report.find("bestanden"), std::string::npos);
    // The export itself is whole: verified without a cancel, it passes.
    EXPECT_EQ(Cli({"verify", Export}), 0) << Out;
  }

  cancel = false;
  platform::SetFileFaultHook(cancelAtTheIndex);
  std::ostringstream out, err;
  TBatchConsole console{out, err, false, &cancel};
  const int status =
      RunCommandLine({"verify", "--data-dir", Dir.Path("data"), Export}, "9.9.9", console);
  platform::SetFileFaultHook(nullptr);
  ASSERT_TRUE(cancel.load());
  EXPECT_EQ(status, 1) << out.str();
  EXPECT_NE(out.str().find(cancelled), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("bestanden"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace jornavo::test
