// SilentFailuresTest -- failures that used to end with exit status 0 and no word in the log: a
// RawData copy that cannot be made, a folder below the source that cannot be read, and an output
// folder below the source whose own RawData copies a second run took for journals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "platform/PlatformFaults.h"
#include "run/UnitBatchRun.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

std::string WriteCard(const TempFolder& tmp, const std::string& ecr, uint32_t seed) {
  const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 40, .seed = seed});
  WriteJournal(tmp.Path("card/KORAX/EJ/" + ecr + "/EJFILE.SDA"), records);
  return JournalBytes(records);
}

int Count(const std::vector<std::string>& files, const std::string& extension) {
  return static_cast<int>(std::count_if(files.begin(), files.end(), [&](const std::string& f) {
    return fs::path(f).extension() == extension;
  }));
}

// Where a second table of the one journal would show: in a file's own name only, since the
// --dest run folder is named by the time and holds "_0001" during the minute after midnight.
size_t SecondTableName(const std::string& file) {
  return fs::path(file).filename().string().find("_0001");
}

TEST(SilentFailures, AFailedRawDataCopyIsAnErrorNamingTheSource) {
  TempFolder tmp;
  const std::string source = WriteCard(tmp, "ECR001", 1);
  const std::string journal = tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA");
  // A folder stands where the copy would go.
  tmp.WriteFile("out/RawData/EJFILE.SDA/in-the-way", "x");
  const std::vector<fs::path> own{tmp.Path("out"), tmp.Path("data")};
  const TreeState outside = Snapshot(tmp.Path(), own);
  const ChildRun run = RunCli(
      {"convert", "--data-dir", tmp.Path("data"), "--output", tmp.Path("out"), tmp.Path("card")});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Die Quelldatei \"" + journal + "\" konnte nicht nach"),
            std::string::npos)
      << run.output;
  // The journal is still converted, from its source.
  EXPECT_EQ(Count(FilesBelow(tmp.Path("out")), ".dtu"), 1) << run.output;
  EXPECT_EQ(ReadBytes(journal), source);
  EXPECT_EQ(TreeDifference(outside, Snapshot(tmp.Path(), own)), "");
}

TEST(SilentFailures, AnUnreadableFolderBelowTheSourceIsAWarningNamingIt) {
  TempFolder tmp;
  WriteCard(tmp, "ECR001", 1);
  const std::string source = WriteCard(tmp, "ECR002", 2);
  const std::string locked = tmp.Path("card/KORAX/EJ/ECR002");
  platform::SetFileFaultHook([&locked](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::List && path.rfind(locked, 0) == 0;
  });
  std::ostringstream out, err;
  TBatchConsole console{out, err, false};
  const int status = RunCommandLine(
      {"convert", "--data-dir", tmp.Path("data"), "--output", tmp.Path("out"), tmp.Path("card")},
      "test", console);
  platform::SetFileFaultHook({});
  // A warning, and exit status 1: a journal may be in the part that was not searched.
  EXPECT_EQ(status, 1) << out.str();
  EXPECT_NE(out.str().find("Der Ordner \"" + locked +
                           "\" kann nicht gelesen werden und wird \xC3\xBC"
                           "bersprungen."),
            std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("Es sind keine Hinweise vorhanden."), std::string::npos) << out.str();
  EXPECT_EQ(Count(FilesBelow(tmp.Path("out")), ".dtu"), 1);
  EXPECT_EQ(ReadBytes(locked + "/EJFILE.SDA"), source);
}

// Run twice into a folder below the card, with --output and with --dest, in both modes: the
// second run converts the card's journal once, not its own earlier RawData copy as well. An
// extraction-mode export has no index.xml; its marker file tells it from a card's folder.
TEST(SilentFailures, AnOutputFolderBelowTheSourceIsNotSearched) {
  for (const bool dest : {false, true}) {
    for (const bool extract : {false, true}) {
      const std::string what = std::string(dest ? "--dest" : "--output") +
                               (extract ? ", extraction mode" : ", archive mode");
      TempFolder tmp;
      const std::string source = WriteCard(tmp, "ECR001", 1);
      std::vector<std::string> args{"convert", "--data-dir", tmp.Path("data"),
                                    dest ? "--dest" : "--output", tmp.Path("card/export")};
      if (extract) args.push_back("--extract-mode");
      args.push_back(tmp.Path("card"));
      const ChildRun first = RunCli(args);
      ASSERT_EQ(first.exitCode, 0) << what << "\n" << first.output;
      const TreeState card = Snapshot(tmp.Path("card"), {tmp.Path("card/export")});
      const ChildRun second = RunCli(args);
      EXPECT_EQ(second.exitCode, 0) << what << "\n" << second.output;
      EXPECT_EQ(second.output.find("RawData/EJFILE.SDA\"."), std::string::npos)
          << what << ": read its own copy\n"
          << second.output;
      const std::vector<std::string> files = FilesBelow(tmp.Path("card/export"));
      EXPECT_EQ(Count(files, extract ? ".csv" : ".dtu"), dest ? 2 : 1) << what;
      for (const std::string& file : files)
        EXPECT_EQ(SecondTableName(file), std::string::npos) << what << ": " << file;
      EXPECT_EQ(TreeDifference(card, Snapshot(tmp.Path("card"), {tmp.Path("card/export")})), "")
          << what;
    }
  }
}

// An export below the card that a run left without index.xml (it broke off before the end):
// its marker keeps a later run from converting its RawData copies as journals of the card.
TEST(SilentFailures, AnExportWithoutIndexBelowTheSourceIsNotSearched) {
  TempFolder tmp;
  WriteCard(tmp, "ECR001", 1);
  const std::vector<std::string> args{
      "convert",       "--data-dir", tmp.Path("data"), "--dest", tmp.Path("card/exports"),
      tmp.Path("card")};
  ASSERT_EQ(RunCli(args).exitCode, 0);
  const std::vector<std::string> first = FilesBelow(tmp.Path("card/exports"));
  const auto index = std::find_if(first.begin(), first.end(), [](const std::string& f) {
    return fs::path(f).filename() == "index.xml";
  });
  ASSERT_NE(index, first.end());
  fs::remove(tmp.Path("card/exports/" + *index));
  const TreeState card = Snapshot(tmp.Path("card"), {tmp.Path("card/exports")});
  const ChildRun second = RunCli(args);
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("RawData/EJFILE.SDA\"."), std::string::npos)
      << "read an earlier run's copy\n"
      << second.output;
  const std::vector<std::string> files = FilesBelow(tmp.Path("card/exports"));
  EXPECT_EQ(Count(files, ".dtu"), 2);
  for (const std::string& file : files)
    EXPECT_EQ(SecondTableName(file), std::string::npos) << file;
  EXPECT_EQ(TreeDifference(card, Snapshot(tmp.Path("card"), {tmp.Path("card/exports")})), "");
}

}  // namespace
}  // namespace jornavo::test
