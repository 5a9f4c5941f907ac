// ShrinkingSourceTest -- a journal shortened by another program while it is converted is that
// file's error: no crash, nothing of it written, and the run goes on with the next file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "analyzer/UnitFileAnalyzer.h"
#include "analyzer/UnitJournalRecords.h"
#include "app/UnitGlobals.h"
#include "platform/PlatformFaults.h"
#include "run/UnitBatchRun.h"
#include "support/JournalBuilder.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

// About 2.5 MB: several read windows, so the walk still has most of the file to read.
std::string WriteGenerated(const TempFolder& tmp, const std::string& name, uint32_t seed) {
  const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 3000, .seed = seed});
  WriteJournal(tmp.Path(name), records);
  return JournalBytes(records);
}

bool HasPart(const fs::path& folder) {
  for (const std::string& file : FilesBelow(folder)) {
    if (fs::path(file).extension() == ".part") return true;
  }
  return false;
}

// Counted, then shortened before the walk reads on: with a memory map the walk's next touch of a
// page past the new end ended the process (SIGBUS).
TEST(ShrinkingSource, CutBetweenCountingAndTheWalkFailsThatFileWithoutACrash) {
  InitGlobals();
  TempFolder tmp;
  const std::string bytes = WriteGenerated(tmp, "EJFILE.SDA", 5);
  const std::string journal = tmp.Path("EJFILE.SDA");
  for (const bool extract : {true, false}) {
    SCOPED_TRACE(extract ? "extraction mode" : "archive mode");
    ExtractMode = extract;
    tmp.WriteFile("EJFILE.SDA", bytes);
    const fs::path out = tmp.Path(extract ? "out-csv" : "out-dtu");
    LogCapture log;
    TSelectedParams params;
    params.DestPath = out.string();
    params.SrcFiles = {journal};
    TFileAnalyzer analyzer(journal, 0, params);
    fs::resize_file(journal, bytes.size() / 3);
    try {
      analyzer.Execute();
      ADD_FAILURE() << "a shortened file converted\n" << log.Text();
    } catch (const TSourceReadError& e) {
      EXPECT_EQ(e.FileName(), journal);
      EXPECT_NE(std::string(e.what()).find(journal), std::string::npos) << e.what();
    }
    EXPECT_TRUE(analyzer.FatalError());
    EXPECT_FALSE(fs::exists(analyzer.DestFileName()));
    EXPECT_FALSE(fs::exists(analyzer.ZipFileName()));
    EXPECT_FALSE(HasPart(out));
    EXPECT_EQ(ReadBytes(journal), bytes.substr(0, bytes.size() / 3)) << "the source changed";
  }
  ExtractMode = false;
}

// The road to the crash: the RawData copy fails (a folder stands in its place), so the
// source itself is read, and it is cut while the walk writes the first CSV.
TEST(ShrinkingSource, CutDuringTheRunIsThatFilesErrorAndTheNextFileConverts) {
  TempFolder tmp;
  const std::string first = WriteGenerated(tmp, "card/KORAX/EJ/ECR001/EJFILE.SDA", 1);
  const std::string second = WriteGenerated(tmp, "card/KORAX/EJ/ECR002/EJFILE.SDA", 2);
  const std::string firstPath = tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA");
  const fs::path out = tmp.Path("out");
  fs::create_directories(out / "RawData" / "EJFILE.SDA");
  tmp.WriteFile("elsewhere/keep.txt", "not the run's");
  auto expected = FilesWithBytes(tmp.Path(), {"out", "data"});
  expected["card/KORAX/EJ/ECR001/EJFILE.SDA"] = first.substr(0, first.size() / 2);

  bool cut = false;
  platform::SetFileFaultHook([&](platform::FileOp op, const std::string& path) {
    if (!cut && op == platform::FileOp::Write && path.ends_with("_0000.csv")) {
      fs::resize_file(firstPath, first.size() / 2);
      cut = true;
    }
    return false;
  });
  std::ostringstream log, err;
  TBatchConsole console{log, err, false};
  const int status = RunCommandLine(
      {"convert", "--data-dir", tmp.Path("data"), "--output", out.string(), tmp.Path("card")},
      "test", console);
  platform::SetFileFaultHook({});

  ASSERT_TRUE(cut);
  EXPECT_EQ(status, 1) << log.str() << err.str();
  EXPECT_NE(log.str().find("Datei \"" + firstPath + "\" konnte nicht vollst\xC3\xA4ndig gelesen"),
            std::string::npos)
      << log.str();
  ExpectOneJournalExported(FilesBelow(out), log.str());
  EXPECT_EQ(FilesWithBytes(tmp.Path(), {"out", "data"}), expected);
  EXPECT_EQ(ReadBytes(tmp.Path("card/KORAX/EJ/ECR002/EJFILE.SDA")), second);
}

}  // namespace
}  // namespace jornavo::test
