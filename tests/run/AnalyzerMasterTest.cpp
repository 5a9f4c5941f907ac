// AnalyzerMasterTest -- the run driver: file loop, RawData copies, failure effects, clean-up.
#include "run/UnitAnalyzerMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/UnitGlobals.h"
#include "run/RunFixture.h"
#include "run/RunJournals.h"
#include "support/ScopedEnv.h"
#include "support/Symlinks.h"
#include "util/UnitUTF8.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

struct RawDataCase {
  const char* path;  // relative paths are taken from the current folder
  const char* name;
};

// The journals converted at once are held to the cores, to 8 open files each after 16 kept for
// the run itself, and to 64 MiB of available memory each; never fewer than one.
TEST(JobCap, EachLimitOfTheMachineHoldsTheJobsAndNoneGoesBelowOne) {
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  const struct Case {
    const char* name;
    TJobBudget budget;
    unsigned jobs;
  } cases[] = {
      {"the cores", {.Cores = 15, .OpenFiles = 1024, .AvailableMemory = 64 * 1024 * kMiB}, 15},
      {"the open files", {.Cores = 15, .OpenFiles = 48, .AvailableMemory = 64 * 1024 * kMiB}, 4},
      {"too few files for one", {.Cores = 15, .OpenFiles = 10, .AvailableMemory = 0}, 1},
      {"the memory", {.Cores = 64, .OpenFiles = 1 << 20, .AvailableMemory = 500 * kMiB}, 7},
      {"memory for exactly two", {.Cores = 8, .OpenFiles = 1024, .AvailableMemory = 128 * kMiB}, 2},
      {"less memory than one job's", {.Cores = 8, .OpenFiles = 1024, .AvailableMemory = kMiB}, 1},
      {"memory not known", {.Cores = 8, .OpenFiles = 1024, .AvailableMemory = 0}, 8},
      {"no core said", {.Cores = 0, .OpenFiles = 1024, .AvailableMemory = 0}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JobCap(c.budget), c.jobs) << c.name;
#if defined(__linux__)
  EXPECT_GT(platform::AvailableMemory(), 0u) << "the system says how much memory is free";
#endif
}

TEST(RawDataName, KeepsTheTailFromTheMarkerOrTheFileName) {
  const std::string cwd = fs::current_path().string();
  const RawDataCase cases[] = {
      {"/media/KORAX/EJ/EcrXxx/2021/EJFILE.SDA", "EcrXxx/2021/EJFILE.SDA"},
      {"/media/KORAX/EJ/EJFILE.SDA", "EJFILE.SDA"},
      {"/media/korax/ej/ecrxxx/EJFILE.SDA", "ecrxxx/EJFILE.SDA"},
      {"/media/a/ECRXXX/b/ECRXXX/EJFILE.SDA", "ECRXXX/b/ECRXXX/EJFILE.SDA"},
      {"/data/MyEcrXxxCard/EJFILE.SDA", "EcrXxxCard/EJFILE.SDA"},
      {"card/ECRXXX/EJFILE.SDA", "ECRXXX/EJFILE.SDA"},
      // Normalised first: ".." can neither leave RawData nor smuggle a marker in.
      {"/media/ECRXXX/../../etc/EJFILE.SDA", "EJFILE.SDA"},
      {"/media/ECRXXX/./a/../EJFILE.SDA", "ECRXXX/EJFILE.SDA"},
      {"/media/KORAX/EcrXxx/../EJ/EJFILE.SDA", "EJFILE.SDA"},
      {"/media/x//ECRXXX//EJFILE.SDA", "ECRXXX/EJFILE.SDA"},
  };
  for (const RawDataCase& c : cases) {
    EXPECT_EQ(RawDataName(c.path), Native(c.name)) << c.path;
  }
}

// Each run makes its own folder: a run started in the same second as another takes the next
// free name, whatever stands under the taken ones.
TEST(CreateRunFolder, TakesTheNextFreeNameWhenTheFolderExists) {
  TempFolder tmp;
  const TDateTime now = PinnedNow();
  const std::string base = tmp.Path("exports");
  EXPECT_EQ(CreateRunFolder(base, now), tmp.Path("exports/20210323_142501"));
  EXPECT_EQ(CreateRunFolder(base, now), tmp.Path("exports/20210323_142501_2"));
  tmp.WriteFile("exports/20210323_142501_3", "a file");
  EXPECT_EQ(CreateRunFolder(base + TempFolder::Separator(), now),
            tmp.Path("exports/20210323_142501_4"));
  tmp.WriteFile("file", "");
  EXPECT_EQ(CreateRunFolder(tmp.Path("file"), now), "") << "no folder below a file";
  SKIP_WITHOUT_SYMLINKS(tmp);
  fs::create_symlink(tmp.Path("elsewhere"), tmp.Path("exports/20210323_142501_5"));
  EXPECT_EQ(CreateRunFolder(base, now), tmp.Path("exports/20210323_142501_6"));
  EXPECT_FALSE(fs::exists(tmp.Path("elsewhere")));
}

class AnalyzerMasterTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    OpenLog();
  }

  std::string Journal(const std::string& sub, const std::vector<std::string>& records) {
    const std::string path = Dir.Path(sub);
    WriteJournal(path, records);
    return path;
  }
  std::string TrJournal(const std::string& sub) {
    return Journal(sub, CashJournal(mtTR4200, "TR-4200", {2, 3}));
  }
  std::string KmcJournal(const std::string& sub) {
    return Journal(sub, CashJournal(mtKMC190, "KM-C190", {7}));
  }
  // A journal whose second receipt holds an empty record among its lines: the file fails.
  std::string BadHeaderJournal(const std::string& sub) {
    JournalBuilder j(mtTR4200);
    j.Receipt({.mode = 9, .ccno = 1}).Line("TR-4200");
    j.Receipt({.mode = 0, .ccno = 2}).Line("X").Raw("").Line("Y");
    return Journal(sub, j.Records());
  }

  // Runs a driver over `files` into out/, keeping it alive for inspection.
  std::unique_ptr<TAnalyzerMaster> Run(const std::vector<std::string>& files, int* result,
                                       int jobs = 0) {
    auto master = std::make_unique<TAnalyzerMaster>();
    master->Params.DestPath = Out;
    master->Params.Jobs = jobs;
    master->Params.SrcFiles = files;
    master->MessageProgress = [this](const std::string& caption, int value) {
      Progress.emplace_back(caption, value);
    };
    *result = master->Execute();
    return master;
  }

  // The files below `folder` of the data folder ("tmp", "csv"), by path relative to it.
  std::vector<std::string> DataFiles(const std::string& folder) const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(Dir.Path("data/" + folder), ec)) {
      if (!e.is_directory()) files.push_back(fs::relative(e.path(), Dir.Path("data")).string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  const std::string Out = Dir.Path("out");
  std::vector<std::pair<std::string, int>> Progress;
};

TEST_F(AnalyzerMasterTest, EmptyListWarnsOnceAndDoesNothingElse) {
  int result = 0;
  auto master = Run({}, &result);
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(Progress.empty());
  EXPECT_FALSE(Exists(Out));
  EXPECT_EQ(SessionLog->WarningCount(), 1);
  EXPECT_EQ(SessionLog->ErrorCount(), 0);
  EXPECT_TRUE(InOrder(LogText(), {"Keine Dateien selektiert. Vorhang wird ausgelassen."}));
  EXPECT_EQ(master->OutPutDirectory, "");
}

TEST_F(AnalyzerMasterTest, MissingFilesAreReportedAndSkipped) {
  const std::vector<std::string> files = {Dir.Path("no/EJFILE.SDA"), Dir.Path("nor/EJFILE.SDA")};
  int result = -1;
  auto master = Run(files, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SessionLog->ErrorCount(), 2);
  EXPECT_TRUE(InOrder(LogText(), {"Starte Verarbeitung der selektierten Dateien",
                                  "im Zielverzeichnis \"" + Out + "\" gespeichert",
                                  "Datei \"" + files[0] + "\" nicht gefunden.",
                                  "Datei \"" + files[1] + "\" nicht gefunden."}));
  EXPECT_FALSE(master->AnythingAdded());
  EXPECT_FALSE(master->FatalError());
  EXPECT_EQ(master->OutPutDirectory, "");
  master.reset();
  EXPECT_FALSE(Exists(Out)) << "the folder made for the run goes when nothing was written";
  const std::vector<std::pair<std::string, int>> progress = {
      {"Lese Datei \"" + files[0] + "\".", 1}, {"Lese Datei \"" + files[1] + "\".", 2}};
  EXPECT_EQ(Progress, progress);
}

TEST_F(AnalyzerMasterTest, ConvertsEveryFileCopiesRawDataAndWritesTheIndex) {
  const std::string tr = TrJournal("card/KORAX/EJ/EcrXxx/EJFILE.SDA");
  const std::string kmc = KmcJournal("card2/KORAX/EJ/EJFILE.SDA");
  int result = -1;
  auto master = Run({tr, kmc}, &result);
  ASSERT_EQ(result, 0);
  EXPECT_FALSE(master->FatalError()) << LogText();
  EXPECT_TRUE(master->AnythingAdded());
  EXPECT_EQ(master->OutPutDirectory, Native(Out + "/"));
  const std::vector<std::string> files =
      Native({Out + "/EJ20210323_0000.csv", Out + "/EJ20210323_0000.dtu",
              Out + "/EJ20210323_0001.csv", Out + "/EJ20210323_0001.dtu"});
  EXPECT_EQ(master->FileList(), files);
  ASSERT_EQ(Progress.size(), 2u);
  EXPECT_EQ(Progress.back().second, 2);  // the gauge is full while the last file is read

  EXPECT_EQ(ReadFile(Out + "/RawData/EcrXxx/EJFILE.SDA"), ReadFile(tr));
  EXPECT_EQ(ReadFile(Out + "/RawData/EJFILE.SDA"), ReadFile(kmc));
  EXPECT_TRUE(Exists(Out + "/EJ20210323_0000.dtu"));
  EXPECT_TRUE(Exists(Out + "/EJ20210323_0001.dtu"));

  // Both table descriptions, in the order of the files, between the opening and closing lines.
  const std::string index = ReadFile(Out + "/index.xml");
  EXPECT_TRUE(InOrder(index, {"<Name>Disk 1</Name>", "EJ20210323_0000.csv", "EJ20210323_0001.csv",
                              "   </Media>", " </DataSet>"}));
  EXPECT_TRUE(Exists(Out + "/readme.txt"));
  EXPECT_TRUE(InOrder(LogText(), {"Lese Datei \"" + tr + "\".", "TR-4200",
                                  "Lese Datei \"" + kmc + "\".", "KM-C190"}));
}

TEST_F(AnalyzerMasterTest, FailingFileIsLeftOutButStillCopiedAndKeepsEveryCsv) {
  const std::string bad = BadHeaderJournal("a/EJFILE.SDA");
  const std::string good = KmcJournal("b/EJFILE.SDA");
  int result = -1;
  auto master = Run({bad, good}, &result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(master->FatalError());
  EXPECT_TRUE(master->AnythingAdded());
  // Only the good file is listed and described; both reach RawData, each under its own name.
  EXPECT_EQ(master->FileList(),
            Native({Out + "/EJ20210323_0001.csv", Out + "/EJ20210323_0001.dtu"}));
  EXPECT_EQ(ReadFile(Out + "/RawData/EJFILE.SDA"), ReadFile(bad));
  EXPECT_EQ(ReadFile(Out + "/RawData/b/EJFILE.SDA"), ReadFile(good));
  EXPECT_TRUE(InOrder(LogText(), {"Lese Datei \"" + good + "\".",
                                  Native("Kopie der Originaldatei: \"RawData/b/EJFILE.SDA\" "
                                         "(\"RawData/EJFILE.SDA\" ist schon vergeben).")}));
  const std::string index = ReadFile(Out + "/index.xml");
  EXPECT_EQ(index.find("EJ20210323_0000"), std::string::npos);
  EXPECT_NE(index.find("EJ20210323_0001.csv"), std::string::npos);
  EXPECT_TRUE(InOrder(LogText(), {"Leerer Datensatz in einem Bon"}));

  // After a failure no CSV is removed, not even that of the good file: it is kept in the data
  // folder, outside the export, and the log says where.
  master.reset();
  EXPECT_FALSE(Exists(Out + "/EJ20210323_0001.csv"));
  const std::vector<std::string> kept = DataFiles("csv");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].ends_with(Native("/EJ20210323_0001.csv"))) << kept[0];
  EXPECT_EQ(CrLfLines(ReadFile(Dir.Path("data/" + kept[0]))), std::vector<std::string>{CashRow(7)});
  EXPECT_TRUE(InOrder(
      LogText(), {"Die CSV-Dateien dieses Laufs bleiben im Datenordner: \"" +
                  Dir.Path("data/" + kept[0].substr(0, kept[0].rfind(TempFolder::Separator())))}))
      << LogText();
  EXPECT_EQ(DataFiles("tmp"), std::vector<std::string>{});
}

// The CSV of a file converted before the failing one is kept as well: its copy is not removed
// as soon as its archive is done.
TEST_F(AnalyzerMasterTest, AFailureAfterAnArchivedFileKeepsItsCsv) {
  const std::string good = KmcJournal("a/EJFILE.SDA");
  const std::string bad = BadHeaderJournal("b/EJFILE.SDA");
  int result = -1;
  auto master = Run({good, bad}, &result);
  EXPECT_TRUE(master->FatalError());
  master.reset();
  EXPECT_TRUE(Exists(Out + "/EJ20210323_0000.dtu"));
  const std::vector<std::string> kept = DataFiles("csv");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].ends_with(Native("/EJ20210323_0000.csv"))) << kept[0];
  EXPECT_EQ(CrLfLines(ReadFile(Dir.Path("data/" + kept[0]))), std::vector<std::string>{CashRow(7)});
}

// The cancel arrives while the second of three files is read: the first stays complete and
// indexed, the second is discarded as a failed file is, the third is never started.
TEST_F(AnalyzerMasterTest, CancelKeepsFinishedFilesAndStartsNoOther) {
  const std::vector<std::string> files = {KmcJournal("a/EJFILE.SDA"), TrJournal("b/EJFILE.SDA"),
                                          KmcJournal("c/EJFILE.SDA")};
  std::atomic<bool> cancel{false};
  auto master = std::make_unique<TAnalyzerMaster>();
  master->Params.DestPath = Out;
  master->Params.SrcFiles = files;
  master->Params.CancelFlag = &cancel;
  master->Params.Jobs = 1;  // one file after the other: the cancel finds the second in flight
  master->MessageProgress = [&](const std::string& caption, int value) {
    Progress.emplace_back(caption, value);
    if (value == 2) cancel = true;
  };
  ASSERT_EQ(master->Execute(), 0);
  EXPECT_TRUE(master->Cancelled());
  EXPECT_FALSE(master->FatalError());  // a cancel is not a failed journal
  EXPECT_EQ(Progress.size(), 2u);
  EXPECT_EQ(master->FileList(),
            Native({Out + "/EJ20210323_0000.csv", Out + "/EJ20210323_0000.dtu"}));
  const std::string index = ReadFile(Out + "/index.xml");
  EXPECT_NE(index.find("EJ20210323_0000.csv"), std::string::npos);
  EXPECT_EQ(index.find("EJ20210323_0001"), std::string::npos);
  for (const char* name : {"EJ20210323_0001.csv", "EJ20210323_0001.dtu", "EJ20210323_0001.csv.part",
                           "EJ20210323_0002.dtu"}) {
    EXPECT_FALSE(Exists(Out + "/" + name)) << name;
  }
  EXPECT_EQ(SessionLog->ErrorCount(), 1);
  EXPECT_TRUE(InOrder(LogText(), {"Lese Datei \"" + files[1] + "\".",
                                  "Die Verarbeitung wurde vom Benutzer abgebrochen."}));
  EXPECT_EQ(LogText().find("Lese Datei \"" + files[2]), std::string::npos);
  master.reset();  // the archived CSV of the finished file goes as after any run
  EXPECT_FALSE(Exists(Out + "/EJ20210323_0000.csv"));
  EXPECT_TRUE(Exists(Out + "/EJ20210323_0000.dtu"));
}

// A flag raised before the run starts converts nothing.
TEST_F(AnalyzerMasterTest, CancelBeforeTheFirstFileConvertsNothing) {
  std::atomic<bool> cancel{true};
  {
    TAnalyzerMaster master;
    master.Params.DestPath = Out;
    master.Params.SrcFiles = {KmcJournal("a/EJFILE.SDA")};
    master.Params.CancelFlag = &cancel;
    ASSERT_EQ(master.Execute(), 0);
    EXPECT_TRUE(master.Cancelled());
    EXPECT_EQ(master.OutPutDirectory, "");
  }
  EXPECT_FALSE(Exists(Out)) << "the folder made for the run goes when nothing was written";
  EXPECT_TRUE(InOrder(LogText(), {"Die Verarbeitung wurde vom Benutzer abgebrochen."}));
}

// In archive mode the CSV is never a file of the export: its plain copy waits in the data
// folder's temporary area until the run's end, then goes. In extraction mode the CSV stays.
TEST_F(AnalyzerMasterTest, ArchivedCsvFilesGoAtDestructionUnlessExtracting) {
  for (const bool extract : {false, true}) {
    SCOPED_TRACE(extract ? "extraction mode" : "normal mode");
    ExtractMode = extract;
    int result = -1;
    auto master = Run({KmcJournal("k/EJFILE.SDA")}, &result);
    ASSERT_FALSE(master->FatalError()) << LogText();
    const std::string csv = Out + "/EJ20210323_0000.csv";
    EXPECT_EQ(Exists(csv), extract);
    EXPECT_EQ(Exists(Out + "/index.xml"), !extract);
    const std::vector<std::string> waiting = DataFiles("tmp");
    if (extract) {
      EXPECT_EQ(waiting, std::vector<std::string>{});
    } else {
      ASSERT_EQ(waiting.size(), 2u);  // the copy and the lock of the run's folder
      EXPECT_TRUE(waiting[0].ends_with(Native("/.jornavo.lock"))) << waiting[0];
      EXPECT_TRUE(waiting[1].ends_with(Native("/EJ20210323_0000.csv"))) << waiting[1];
      EXPECT_EQ(CrLfLines(ReadFile(Dir.Path("data/" + waiting[1]))),
                std::vector<std::string>{CashRow(7)});
    }
    master.reset();
    EXPECT_EQ(Exists(csv), extract);
    EXPECT_EQ(DataFiles("tmp"), std::vector<std::string>{});
    EXPECT_EQ(DataFiles("csv"), std::vector<std::string>{});
    fs::remove_all(Out);
  }
}

TEST_F(AnalyzerMasterTest, NonFiscalFileFailsWithItsNotesAndIsStillCopied) {
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 0x19, .ccno = 1}).Line("TR-4200");
  const std::string path = Journal("nf/EJFILE.SDA", j.Records());
  int result = -1;
  auto master = Run({path}, &result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(master->FatalError());
  EXPECT_FALSE(master->AnythingAdded());
  EXPECT_EQ(ReadFile(Out + "/RawData/EJFILE.SDA"), ReadFile(path));
  EXPECT_FALSE(Exists(Out + "/index.xml"));
  EXPECT_TRUE(InOrder(LogText(), {"nicht im deutschen Fiskalmodus befindet.",
                                  "das der Kasse bei Auslieferung beiliegt."}));
}

TEST_F(AnalyzerMasterTest, UnwritableDestinationEndsTheRunWithAnError) {
  const std::string first = KmcJournal("a/EJFILE.SDA");
  const std::string second = TrJournal("b/EJFILE.SDA");
  const std::string out = Out;
  platform::SetFileFaultHook([out](platform::FileOp op, const std::string& path) {
    return op != platform::FileOp::Read && op != platform::FileOp::List && path.rfind(out, 0) == 0;
  });
  int result = -1;
  auto master = Run({first, second}, &result);
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(master->FatalError());
  EXPECT_GE(SessionLog->ErrorCount(), 1);
  EXPECT_TRUE(InOrder(LogText(), {"Die Verarbeitung wurde abgebrochen: "}));
  EXPECT_EQ(Progress.size(), 0u);  // the run stops before its first file, its folder unmade
  EXPECT_FALSE(Exists(Out + "/index.xml"));
}

TEST_F(AnalyzerMasterTest, UnreadableFileBreaksOffTheRun) {
  const std::string unreadable = KmcJournal("a/EJFILE.SDA");
  const std::string next = TrJournal("b/EJFILE.SDA");
  platform::SetFileFaultHook([unreadable](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Read && path == unreadable;
  });
  int result = -1;
  // One file after the other: in a parallel run the next file may be converted by the time the
  // first breaks off; it then stays out of the index and the log.
  auto master = Run({unreadable, next}, &result, 1);
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(master->FatalError());
  EXPECT_EQ(Progress.size(), 1u);
  // The copy to RawData fails first, then the conversion of the source itself.
  EXPECT_EQ(SessionLog->ErrorCount(), 2);
  EXPECT_TRUE(InOrder(LogText(), {"Die Quelldatei \"" + unreadable + "\" konnte nicht nach",
                                  "Die Verarbeitung wurde abgebrochen: "}));
  master.reset();
  EXPECT_FALSE(Exists(Out));  // the next file is not converted, and no index is written
}

// The source is read once, by its RawData copy, and the copy is what gets converted: the CSV
// comes from exactly the archived bytes, and a card pulled mid-run fails a plain read instead of
// a memory map.
TEST_F(AnalyzerMasterTest, TheRawDataCopyIsWhatGetsConverted) {
  const std::string source = KmcJournal("a/EJFILE.SDA");
  std::vector<std::string> reads;
  platform::SetFileFaultHook([&reads](platform::FileOp op, const std::string& path) {
    if (op == platform::FileOp::Read) reads.push_back(path);
    return false;
  });
  int result = -1;
  auto master = Run({source}, &result);
  platform::SetFileFaultHook(nullptr);
  ASSERT_FALSE(master->FatalError()) << LogText();
  const std::string copy = Native(Out + "/RawData/EJFILE.SDA");
  EXPECT_EQ(std::count(reads.begin(), reads.end(), source), 1) << LogText();
  EXPECT_NE(std::find(reads.begin(), reads.end(), copy), reads.end());
  EXPECT_EQ(ReadFile(copy), ReadFile(source));
}

TEST_F(AnalyzerMasterTest, EarlierCsvBecomesTheBackup) {
  ExtractMode = true;
  const std::string path = KmcJournal("a/EJFILE.SDA");
  const std::string csv = Out + "/EJ20210323_0000.csv";
  fs::create_directories(Out);
  platform::WriteWholeFile(csv, "earlier run");
  int result = -1;
  auto master = Run({path}, &result);
  ASSERT_FALSE(master->FatalError()) << LogText();
  EXPECT_EQ(ReadFile(Out + "/EJ20210323_0000.bak"), "earlier run");
  EXPECT_EQ(CrLfLines(ReadFile(csv)).at(1), CashRow(7));
}

TEST_F(AnalyzerMasterTest, ClearDestDirEmptiesTheDestinationButNeverTheProgramFolder) {
  ClearDestDir = true;
  fs::create_directories(Out);
  platform::WriteWholeFile(Out + "/old.txt", "old");
  int result = -1;
  // Links in the folder are removed as links: what they point to stays.
  const bool links = SymlinksWork(Dir);
  fs::create_directories(Dir.Path("elsewhere"));
  platform::WriteWholeFile(Dir.Path("elsewhere/file.txt"), "kept");
  if (links) {
    fs::create_symlink(Dir.Path("elsewhere/file.txt"), Out + "/filelink");
    fs::create_symlink(Dir.Path("elsewhere"), Out + "/folderlink");
  }
  auto master = Run({KmcJournal("a/EJFILE.SDA")}, &result);
  EXPECT_FALSE(Exists(Out + "/old.txt"));
  EXPECT_TRUE(Exists(Out + "/EJ20210323_0000.dtu"));
  EXPECT_FALSE(fs::is_symlink(Out + "/filelink"));
  EXPECT_FALSE(fs::is_symlink(Out + "/folderlink"));
  EXPECT_EQ(ReadFile(Dir.Path("elsewhere/file.txt")), "kept");

  const std::string program = Dir.Path("program");
  platform::WriteWholeFile(program + "/keep.txt", "keep");
  for (const std::string& dest : {program, program + "/", program + "/../program"}) {
    TAnalyzerMaster again;
    again.Params.DestPath = dest;
    again.Params.SrcFiles = {Dir.Path("missing")};
    again.Execute();
    EXPECT_TRUE(Exists(program + "/keep.txt")) << dest;
  }
  if (!links) GTEST_SKIP() << "the links in the folder: no symbolic links here";
}

// Every folder clearing must not touch, each also in disguise (relative, "..", a trailing
// separator, a link above it); a link as the destination itself is refused whatever it leads to.
TEST_F(AnalyzerMasterTest, ClearRefusesEveryProtectedFolder) {
  const std::string home = Dir.Path("home");
  fs::create_directories(home);
#ifdef _WIN32
  const test::ScopedEnv homeVariable("USERPROFILE", home);
#else
  const test::ScopedEnv homeVariable("HOME", home);
#endif
  const std::string journal = KmcJournal("card/KORAX/EJ/EJFILE.SDA");
  fs::create_directories(Dir.Path("card/KORAX/EJ/sub"));
  fs::create_directories(Dir.Path("other"));
  const bool links = SymlinksWork(Dir);
  if (links) {
    fs::create_symlink(Dir.Path("card/KORAX/EJ"), Dir.Path("outlink"));
    fs::create_symlink(Dir.Path("other"), Dir.Path("otherlink"));
    fs::create_symlink(Dir.Path("card"), Dir.Path("via"));
  }
  const std::string cwd = fs::current_path().string();
  fs::current_path(home);
  enum Expect { kCleared, kProtected, kLink, kSources };
  const struct {
    std::string dest;
    Expect expect;
    bool throughALink = false;
  } cases[] = {
      {"/", kProtected},
      {"/tmp/..", kProtected},
      {home, kProtected},
      {home + "/", kProtected},
      {".", kProtected},  // the current folder is the home folder here
      {Dir.Path("program"), kProtected},
      {Dir.Path("program/../program/"), kProtected},
      {Dir.Path("data"), kProtected},
      {Dir.Path("data") + "/", kProtected},
      {Dir.Path("card/KORAX/EJ"), kSources},
      {Dir.Path("card/KORAX"), kSources},  // above the journal
      {Dir.Path("card"), kSources},
      {Dir.Path("via/KORAX/EJ"), kSources, true},  // through a link above it
      {Dir.Path("outlink"), kLink, true},          // a link to the journal's folder
      {Dir.Path("outlink/"), kLink, true},
      {Dir.Path("otherlink"), kLink, true},  // a link to a harmless folder is refused all the same
      {Dir.Path("other"), kCleared},
      {Dir.Path("card/KORAX/EJ/sub"), kCleared},  // below the journal's folder
  };
  for (const auto& c : cases) {
    if (c.throughALink && !links) continue;
    const std::string why = ClearRefusal(c.dest, {journal});
    const Expect got = why.empty()                                     ? kCleared
                       : why.find("Ordner") != std::string::npos       ? kProtected
                       : why.find("Verkn") != std::string::npos        ? kLink
                       : why.find("Quelldateien") != std::string::npos ? kSources
                                                                       : kCleared;
    EXPECT_EQ(got, c.expect) << c.dest << ": " << why;
  }
  fs::current_path(cwd);
  if (!links) GTEST_SKIP() << "the cases through a link: no symbolic links here";
}

// The case: --output names a link to the card's journal folder. The journal and every
// other file there stay; the run goes on, with a warning, and converts the journal.
TEST_F(AnalyzerMasterTest, ClearDestDirThroughALinkKeepsTheJournal) {
  ClearDestDir = true;
  const std::string journal = KmcJournal("card/KORAX/EJ/EJFILE.SDA");
  const std::string bytes = ReadFile(journal);
  platform::WriteWholeFile(Dir.Path("card/KORAX/EJ/old.txt"), "old");
  SKIP_WITHOUT_SYMLINKS(Dir);
  fs::create_symlink(Dir.Path("card/KORAX/EJ"), Dir.Path("outlink"));
  {
    TAnalyzerMaster master;
    master.Params.DestPath = Dir.Path("outlink");
    master.Params.SrcFiles = {journal};
    master.Execute();
    EXPECT_FALSE(master.FatalError()) << LogText();
  }
  EXPECT_EQ(ReadFile(journal), bytes);
  EXPECT_TRUE(Exists(Dir.Path("card/KORAX/EJ/old.txt")));
  EXPECT_TRUE(InOrder(LogText(), {"Das Zielverzeichnis \"" + Dir.Path("outlink") +
                                  "\" ist eine Verkn\xFCpfung und wird nicht geleert."}));
}

TEST_F(AnalyzerMasterTest, ClearDestDirNeverDeletesTheRunsOwnJournals) {
  // A destination that holds a source journal directly (as `--output` can name it) keeps
  // everything: clearing it would delete the only copy before it is read.
  ClearDestDir = true;
  const std::string folder = Dir.Path("card/KORAX/EJ");
  const std::string journal = KmcJournal("card/KORAX/EJ/EJFILE.SDA");
  const std::string bytes = ReadFile(journal);
  platform::WriteWholeFile(folder + "/old.txt", "old");
  for (const std::string& dest : {folder, folder + "/", folder + "/../EJ"}) {
    SCOPED_TRACE(dest);
    TAnalyzerMaster master;
    master.Params.DestPath = dest;
    master.Params.SrcFiles = {journal};
    master.Execute();
    EXPECT_EQ(ReadFile(journal), bytes);
    EXPECT_TRUE(Exists(folder + "/old.txt"));
    EXPECT_FALSE(master.FatalError()) << LogText();
    EXPECT_TRUE(Exists(folder + "/EJ20210323_0000.dtu"));
  }
  EXPECT_TRUE(InOrder(LogText(), {"Das Zielverzeichnis \"" + folder +
                                      "\" enth\xE4lt Quelldateien und wird nicht geleert.",
                                  "Lese Datei \"" + journal + "\"."}));
}

TEST_F(AnalyzerMasterTest, PathsEnterTheLogAsWindows1252) {
  // File names are UTF-8 on this system; the log is Windows-1252 like every other text of it.
  const std::string journal = KmcJournal("Kasse M\xC3\xBCller/EJFILE.SDA");
  const std::string missing = Dir.Path("\xC3\x84nderung/EJFILE.SDA");
  int result = -1;
  auto master = Run({missing, journal}, &result);
  ASSERT_FALSE(master->FatalError()) << LogText();
  const std::string log = LogText();
  EXPECT_TRUE(InOrder(
      log, {"im Zielverzeichnis \"" + Out + "\" gespeichert",
            "Datei \"" + Utf8ToCp1252(missing) + "\" nicht gefunden.",
            "Lese Datei \"" + Dir.Dir() + "Kasse M\xFCller" + Dir.Separator() + "EJFILE.SDA\"."}));
  EXPECT_EQ(log.find("\xC3"), std::string::npos) << "no UTF-8 bytes in the log";
  ASSERT_EQ(Progress.size(), 2u);
  EXPECT_EQ(Progress[1].first, "Lese Datei \"" + Utf8ToCp1252(journal) + "\".");
  // The file system still gets the path's own bytes.
  EXPECT_EQ(ReadFile(Out + "/RawData/EJFILE.SDA"), ReadFile(journal));
}

}  // namespace
}  // namespace jornavo::test
