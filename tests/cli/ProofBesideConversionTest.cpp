// ProofBesideConversionTest -- a run checks each table as soon as it has written it and does not
// convert an unchanged one again at the end; what changes on disk after that check (an archive or
// CSV journal, a RawData copy, index.xml or the export marker) is still found at the end, as a
// later verify finds it, and a cancel during the verification gives the cancelled verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// The CSV journal N of an extraction-mode run.
std::string CsvOf(int journal) {
  return "EJ20210323_000" + std::to_string(journal) + ".csv";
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

// The first digit from the middle of the file on becomes another one: the CSV stays well-formed,
// only its rows no longer follow from the journal.
void ChangeADigitInTheMiddle(const std::string& path) {
  std::string text = ReadFile(path);
  size_t at = text.size() / 2;
  while (at < text.size() && (text[at] < '0' || text[at] > '9'))
    ++at;
  ASSERT_LT(at, text.size());
  text[at] = static_cast<char>('0' + (text[at] - '0' + 1) % 10);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The export marker names journal 3's RawData copy as the source of journal 1's CSV.
void NameAnotherSourceInTheMarker(const std::string& markerPath) {
  std::string text = ReadFile(markerPath);
  const std::string copyOf1 = "RawData/ECRXXX/1/EJFILE.SDA";
  const size_t at = text.find(copyOf1);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, copyOf1.size(), "RawData/ECRXXX/3/EJFILE.SDA");
  std::ofstream(markerPath, std::ios::binary | std::ios::trunc) << text;
}

// The export marker gives hexadecimal item codes as the form of journal 1's CSV.
void NameHexItemCodesInTheMarker(const std::string& markerPath) {
  std::string text = ReadFile(markerPath);
  const std::string line = "source " + CsvOf(0) + " dec ";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, line.size(), "source " + CsvOf(0) + " hex ");
  std::ofstream(markerPath, std::ios::binary | std::ios::trunc) << text;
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

// A path with one separator: Windows paths mix both.
std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The run writes readme.txt once every table is checked and index.xml is written, before the
// export is proven.
bool AfterTheIndex(const std::string& path) {
  return path.ends_with("readme.txt");
}

// In extraction mode the run lists the files in SHA256SUMS once every CSV is checked and the
// export marker names their sources.
bool AtTheChecksums(const std::string& path) {
  return path.ends_with("SHA256SUMS");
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
  int Convert(const std::string& jobs, const std::atomic<bool>* cancel = nullptr,
              bool extractMode = false) {
    std::ostringstream out, err;
    TBatchConsole console{out, err, false, cancel};
    std::vector<std::string> args = {"convert",  "--data-dir", Dir.Path("data"), "--jobs", jobs,
                                     "--output", Export};
    if (extractMode) args.push_back("--extract-mode");
    args.push_back(Dir.Path("card"));
    const int status = RunCommandLine(args, "9.9.9", console);
    Out = out.str();
    Err = err.str();
    return status;
  }

  // The export's gobdlog.txt as UTF-8.
  std::string RunLog() { return Cp1252ToUtf8(ReadFile(Export + "/gobdlog.txt")); }

  const std::string Export = Dir.Path("export");
};

// Whatever is changed on disk between a table's check beside the conversion and the end of the
// run -- before the table is first read back, after it was checked, in index.xml, the export
// marker or a RawData copy -- the run finds it, with the findings a verify of the export gives
// afterwards, and one journal at a time finds what four at once find; in archive mode and in
// extraction mode alike.
TEST_F(ProofBesideConversion, ADamageAfterWritingIsFoundAsALaterVerifyFindsIt) {
  // The marker is written first when the run begins, and again, naming the CSVs' sources, once
  // every CSV is checked.
  const auto atTheNamedSources = [this](const std::string& path) {
    return path.ends_with("jornavo-export.txt") && fs::exists(Export + "/" + CsvOf(1));
  };
  struct Case {
    const char* name;
    bool extractMode;
    platform::FileOp op;  // the file operation the damage comes with
    std::function<bool(const std::string& path)> when;
    std::function<void(const std::string& exportDir)> damage;
    const char* finding;  // a text among the findings
  } cases[] = {
      {"the archive, before it is first read back", false, platform::FileOp::Read,
       [](const std::string& path) { return path == ArchiveOf(1); },
       [](const std::string& dir) { FlipByteInTheMiddle(dir + "/" + ArchiveOf(1)); },
       "Das Archiv ist beschädigt"},
      {"the archive, after it was checked", false, platform::FileOp::Write, AfterTheIndex,
       [](const std::string& dir) { FlipByteInTheMiddle(dir + "/" + ArchiveOf(2)); },
       "Das Archiv ist beschädigt"},
      {"a RawData copy, after its table was checked", false, platform::FileOp::Write, AfterTheIndex,
       [](const std::string& dir) { FlipByteInTheMiddle(dir + "/RawData/ECRXXX/3/EJFILE.SDA"); },
       "Die Kopie weicht von den gelesenen Quelldaten ab (SHA-256)"},
      {"the Validity in index.xml, before SHA256SUMS covers it", false, platform::FileOp::Write,
       AfterTheIndex, [](const std::string& dir) { WidenTheFirstValidity(dir + "/index.xml"); },
       "Gültigkeitszeitraum in index.xml 20000101 bis"},
      {"a CSV journal, after it was checked", true, platform::FileOp::Write, atTheNamedSources,
       [](const std::string& dir) { ChangeADigitInTheMiddle(dir + "/" + CsvOf(1)); },
       ") stimmt nicht mit den Quelldaten RawData/ECRXXX/2/EJFILE.SDA überein"},
      {"a RawData copy, after its CSV was checked", true, platform::FileOp::Write,
       atTheNamedSources,
       [](const std::string& dir) { FlipByteInTheMiddle(dir + "/RawData/ECRXXX/3/EJFILE.SDA"); },
       "Die Kopie weicht von den gelesenen Quelldaten ab (SHA-256)"},
      {"a source in the export marker, before SHA256SUMS covers it", true, platform::FileOp::Write,
       AtTheChecksums,
       [](const std::string& dir) { NameAnotherSourceInTheMarker(dir + "/jornavo-export.txt"); },
       "(Bon 601), die die Quelldaten RawData/ECRXXX/3/EJFILE.SDA noch ergeben"},
      {"the item-code form in the export marker, before SHA256SUMS covers it", true,
       platform::FileOp::Write, AtTheChecksums,
       [](const std::string& dir) { NameHexItemCodesInTheMarker(dir + "/jornavo-export.txt"); },
       "Zeile 2 (Bon 1) stimmt nicht mit den Quelldaten RawData/ECRXXX/1/EJFILE.SDA"},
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
      const int status = Convert(jobs[r], nullptr, c.extractMode);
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
        // leaves out, and what the check report and gobdlog.txt state and the RawData copies
        // they name, which the run compares before it writes them (in words of its own).
        if (finding.find("weitere Befunde nicht einzeln") != std::string::npos ||
            finding.find(" gibt an \"") != std::string::npos ||
            finding.find("Das Prüfprotokoll nennt als Kopie") != std::string::npos ||
            finding.find("die zu keiner Tabelle dieses Exports gehört") != std::string::npos) {
          continue;
        }
        EXPECT_NE(log.find("   " + finding + "\r\n"), std::string::npos) << finding << "\n" << log;
      }
      runFindings[r] = found;
    }
    EXPECT_EQ(runFindings[0], runFindings[1]);
  }
}

// An export left as the run wrote it has every table's check beside the conversion taken over at
// the end: each RawData copy is converted by the run and once more beside it, and read by the
// checksums at the end, but not converted again there; in either mode.
TEST_F(ProofBesideConversion, AnUnchangedTableIsNotConvertedAgainAtTheEnd) {
  for (const bool extractMode : {false, true}) {
    SCOPED_TRACE(extractMode ? "extraction mode" : "archive mode");
    for (const char* jobs : {"1", "4"}) {
      SCOPED_TRACE(std::string("--jobs ") + jobs);
      fs::remove_all(Export);
      fs::remove_all(Dir.Path("data"));
      std::mutex lock;
      bool atTheEnd = false;  // every table is checked and described
      std::map<std::string, int> reads, readsAtTheEnd;
      platform::SetFileFaultHook([&](platform::FileOp op, const std::string& path) {
        std::lock_guard<std::mutex> guard(lock);
        if (op == platform::FileOp::Write &&
            (AfterTheIndex(path) ||
             (path.ends_with("jornavo-export.txt") && fs::exists(Export + "/" + CsvOf(0))))) {
          atTheEnd = true;
        }
        if (op == platform::FileOp::Read) ++(atTheEnd ? readsAtTheEnd : reads)[Slashed(path)];
        return false;
      });
      const int status = Convert(jobs, nullptr, extractMode);
      platform::SetFileFaultHook(nullptr);
      EXPECT_EQ(status, 0) << Out << Err;
      ASSERT_TRUE(atTheEnd);
      for (int j = 1; j <= 3; ++j) {
        // A conversion opens the copy by its full path, the checksums relative to the export.
        const std::string copy = "RawData/ECRXXX/" + std::to_string(j) + "/EJFILE.SDA";
        EXPECT_EQ(reads[Slashed(Export) + "/" + copy], 2) << copy;
        EXPECT_EQ(readsAtTheEnd[Slashed(Export) + "/" + copy], 0) << copy;
        EXPECT_EQ(readsAtTheEnd[copy], 1) << copy;
      }
    }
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
