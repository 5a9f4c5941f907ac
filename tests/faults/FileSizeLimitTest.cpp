// FileSizeLimitTest -- a file-size limit below a journal's CSV but above its archive (a FAT32
// stick holds no file over 4 GiB): archive mode exports as without the limit, extraction mode
// fails at once, naming the CSV and the reason, and leaves nothing half-written.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "app/UnitGlobals.h"
#include "support/ArchiveContents.h"
#include "support/JournalBuilder.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

// Above the largest source (its RawData copy) and every archive, below the largest CSV.
constexpr rlim_t kLimit = 2560 * 1024;

// Three journals; the first gives about 3.5 MB of CSV from 1.7 MB, packed into 0.4 MB.
void WriteCard(const TempFolder& tmp) {
  const int receipts[] = {2000, 300, 300};
  for (int i = 0; i < 3; ++i) {
    const auto records = bench::GenerateJournal(
        {.model = mtTR4200, .receipts = receipts[i], .seed = static_cast<uint32_t>(i + 11)});
    WriteJournal(tmp.Path("card/KORAX/EJ/ECR00" + std::to_string(i + 1) + "/EJFILE.SDA"), records);
  }
}

bool DigitsAt(const std::string& text, size_t at, size_t count) {
  if (at + count > text.size()) return false;
  for (size_t i = at; i < at + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// A run's moments ("dd.mm.yyyy hh:nn:ss", also with a comma or without seconds) and durations
// differ from run to run; all else must not.
std::string WithoutRunTimes(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (DigitsAt(text, i, 2) && DigitsAt(text, i + 3, 2) && DigitsAt(text, i + 6, 4) &&
        text[i + 2] == '.' && text[i + 5] == '.') {
      size_t j = i + 10;
      if (j < text.size() && text[j] == ',') ++j;
      if (j < text.size() && text[j] == ' ' && DigitsAt(text, j + 1, 2) &&
          DigitsAt(text, j + 4, 2) && text[j + 3] == ':') {
        j += 6;
        if (j < text.size() && text[j] == ':' && DigitsAt(text, j + 1, 2)) j += 3;
        out += "<time>";
        i = j;
        continue;
      }
    }
    if (text.compare(i, 7, "Dauer: ") == 0) {
      out += "Dauer";
      for (i += 7; i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != '<'; ++i) {
      }
      continue;
    }
    out += text[i++];
  }
  return out;
}

// What an auditor sees of the export in `out`: every file's bytes, an archive by the CSV it
// decrypts to, and in SHA256SUMS the lines of the files that carry the run's time (the log, the
// report) and of the archives left out; the times in the log and the report are masked.
std::map<std::string, std::string> Seen(const fs::path& out, const fs::path& scratch) {
  std::map<std::string, std::string> seen;
  for (const std::string& file : FilesBelow(out)) {
    const fs::path path = out / file;
    std::string bytes = ReadBytes(path).value_or("(unreadable)");
    if (path.extension() == ".dtu") {
      const auto unpacked =
          UnpackedEntry(path.string(), path.stem().string() + ".csv", DefaultArchivePassword,
                        (scratch / "unpacked.csv").string());
      EXPECT_TRUE(unpacked.has_value()) << file;
      bytes = "decrypted:" + unpacked.value_or("(unreadable)");
    } else if (file == "SHA256SUMS") {
      std::istringstream lines(bytes);
      bytes.clear();
      for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with(".dtu") && !line.ends_with("gobdlog.txt") &&
            !line.ends_with("pruefprotokoll.html"))
          bytes += line + "\n";
      }
    } else if (file == "gobdlog.txt" || file == "pruefprotokoll.html") {
      bytes = WithoutRunTimes(bytes);
    }
    seen[file] = bytes;
  }
  return seen;
}

std::vector<std::string> Convert(const TempFolder& tmp, const std::string& jobs, bool extract) {
  std::vector<std::string> args{"convert",        "--jobs",   jobs,           "--data-dir",
                                tmp.Path("data"), "--output", tmp.Path("out")};
  if (extract) args.push_back("--extract-mode");
  args.push_back(tmp.Path("card"));
  return args;
}

void ExpectSameExport(const std::map<std::string, std::string>& seen,
                      const std::map<std::string, std::string>& expected, const std::string& what) {
  EXPECT_EQ(seen.size(), expected.size()) << what;
  for (const auto& [file, bytes] : expected) {
    const auto other = seen.find(file);
    EXPECT_TRUE(other != seen.end() && other->second == bytes) << what << ": " << file;
  }
}

TEST(FileSizeLimit, ArchiveModeNeedsRoomForTheArchiveOnlyExtractionModeSaysWhyItStops) {
  TempFolder tmp;
  WriteCard(tmp);
  const fs::path out = tmp.Path("out");
  const std::vector<fs::path> own{out, tmp.Path("data"), tmp.Path("expected"), tmp.Path("scratch")};
  fs::create_directories(tmp.Path("scratch"));
  const TreeState outside = Snapshot(tmp.Path(), own);

  // Without a limit, into the same folder the limited runs use: the log names its folder.
  const ChildRun free = RunCli(Convert(tmp, "1", false));
  ASSERT_EQ(free.exitCode, 0) << free.output;
  const auto expected = Seen(out, tmp.Path("scratch"));
  // The tables are named by the run's date: "EJ<date>_0000" is the first journal's.
  std::string firstTable;
  for (const auto& [file, bytes] : expected)
    if (file.ends_with("_0000.dtu")) firstTable = file.substr(0, file.size() - 4);
  ASSERT_FALSE(firstTable.empty()) << free.output;
  // 3 archives, 3 RawData copies, index.xml, DTD, readme, marker, SHA256SUMS, log, report.
  EXPECT_EQ(expected.size(), 13u);
  fs::rename(out, tmp.Path("expected"));
  fs::remove_all(tmp.Path("data"));

  std::map<std::string, std::vector<std::string>> failedFiles;
  for (const char* jobs : {"1", "4"}) {
    const std::string what = std::string("--jobs ") + jobs;
    // Archive mode: the CSV never is a file of the export, so only the archive must fit.
    const ChildRun packed = RunCli(Convert(tmp, jobs, false), {.fileSize = kLimit});
    EXPECT_EQ(packed.signal, 0) << what << "\n" << packed.output;
    EXPECT_EQ(packed.exitCode, 0) << what << "\n" << packed.output;
    ExpectSameExport(Seen(out, tmp.Path("scratch")), expected, what);
    EXPECT_EQ(Shell("cd " + Quoted(out.string()) + " && sha256sum -c --quiet SHA256SUMS"), 0)
        << what;
    // The CSV copy the data folder could not take either was given up; nothing is kept.
    EXPECT_EQ(FilesBelow(tmp.Path("data/tmp")), std::vector<std::string>{}) << what;
    EXPECT_FALSE(fs::exists(tmp.Path("data/csv"))) << what;
    fs::remove_all(out);

    // Extraction mode: the first CSV does not fit. The run stops with the file and the reason,
    // and leaves no piece of a file and no lock.
    const ChildRun plain = RunCli(Convert(tmp, jobs, true), {.fileSize = kLimit});
    EXPECT_EQ(plain.signal, 0) << what << "\n" << plain.output;
    EXPECT_EQ(plain.exitCode, 1) << what << "\n" << plain.output;
    const std::string csv = (out / (firstTable + ".csv")).string();
    EXPECT_NE(plain.output.find("Die Verarbeitung wurde abgebrochen: Die Datei \"" + csv +
                                "\" kann nicht geschrieben werden: die Datei wird "
                                "gr\xC3\xB6\xC3\x9F"
                                "er, als das Dateisystem zul\xC3\xA4sst."),
              std::string::npos)
        << what << "\n"
        << plain.output;
    failedFiles[jobs] = FilesBelow(out);
    for (const std::string& file : failedFiles[jobs]) {
      EXPECT_FALSE(file.ends_with(".part") || file.ends_with(".csv") ||
                   file == platform::FolderLock::LockFileName)
          << what << ": left " << file;
    }
    fs::remove_all(out);
    fs::remove_all(tmp.Path("data"));
  }
  EXPECT_EQ(failedFiles["4"], failedFiles["1"]);
  EXPECT_EQ(TreeDifference(outside, Snapshot(tmp.Path(), own)), "");
}

}  // namespace
}  // namespace jornavo::test
