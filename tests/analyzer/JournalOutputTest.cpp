// JournalOutputTest -- copies left out, the CSV streamed to its file or archive, backup, folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "analyzer/AnalyzerFixture.h"
#include "analyzer/UnitCsvJournal.h"
#include "support/ArchiveContents.h"
#include "support/ShellCommand.h"
#include "util/UnitFormat.h"
#include "util/UnitSha256.h"
#include "util/UnitUTF8.h"

namespace jornavo::test {
namespace {

class Output : public AnalyzerTest {
 protected:
  // Converts `records` as the first file of a run into `dest`.
  int Convert(const std::vector<std::string>& records, const std::string& dest) {
    TSelectedParams p = Params();
    p.DestPath = dest;
    std::filesystem::create_directories(CopyFolder());
    p.CsvCopyFolder = CopyFolder();
    Analyzer = std::make_unique<TFileAnalyzer>(Journal(records), 0, p);
    Summaries.clear();
    Analyzer->SetReceiptObserver([this](const TReceiptSummary& s) { Summaries.push_back(s); });
    return Analyzer->Execute();
  }
  int Convert(const std::vector<std::string>& records) { return Convert(records, Dest()); }

  // Where archive mode keeps the plain copy of each CSV (the run driver's folder in a run).
  std::string CopyFolder() { return Root() + "copies/"; }
  std::string CopyOfTheCsv() { return CopyFolder() + "EJ20210323_0000.csv"; }

  // The rows the CSV writer makes for the receipts of `records`, all of them written.
  std::string ExpectedRows(const std::vector<std::string>& records) {
    TSelectedParams p;
    p.DestPath = Root() + "expected";  // its backup step must not touch the real output
    TFileAnalyzer fa(Journal(records, "expected.sda"), 0, p);
    TCsvJournalWriter writer(0);
    std::string rows;
    fa.SetReceiptConsumer(
        [&](std::unique_ptr<TReceipt> r, TReceiptSummary&) { writer.AppendReceiptRows(*r, rows); });
    EXPECT_EQ(fa.Execute(), 0);
    return rows;
  }

  static int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }

  std::unique_ptr<TFileAnalyzer> Analyzer;
  std::vector<TReceiptSummary> Summaries;  // of every receipt, as the output step left it
};

std::vector<std::string> ThreeReceipts() {
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 2}).Line("Lapples").Line("Lpears");
  j.Receipt({.mode = 0, .day = 24, .ccno = 3}).Line("Lplums");
  return j.Records();
}

// The version receipt and `count` sales of three lines each (about 120 bytes of CSV per sale).
JournalBuilder ManyReceipts(uint32_t count) {
  JournalBuilder j = Tr4200Journal();
  for (uint32_t n = 2; n < count + 2; ++n)
    j.Receipt({.mode = 0, .ccno = n}).Line("Lmilk").Line("Lbread").Line("Lbutter");
  return j;
}

// The names in `folder` (files and folders), sorted; empty when it does not exist.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The register's German letters are data: the interface language changes the messages only.
TEST_F(Output, ExportedTextsDoNotDependOnTheInterfaceLanguage) {
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 9, .ccno = 1}).Line("TR-4200 M\x81NCHEN");
  j.Receipt({.mode = 0, .ccno = 2})
      .Line("KORAX")
      .Line("     J\x9aRGEN")
      .Line("Gr\x81ner K\x84se             1,50", 0x0700)
      .Line("\x8Epfel \x94l \x99L \x9A             2,00", 0x0700);
  const auto records = j.Records();
  std::string rows[2];
  for (int language : {1, 2}) {
    UILanguage = language;
    TSelectedParams p = Params();
    TFileAnalyzer fa(Journal(records), 0, p);
    TCsvJournalWriter writer(0);
    fa.SetReceiptConsumer([&](std::unique_ptr<TReceipt> r, TReceiptSummary&) {
      writer.AppendReceiptRows(*r, rows[language - 1]);
    });
    ASSERT_EQ(fa.Execute(), 0) << language;
    EXPECT_EQ(fa.ModelName, "TR-4200 M\x81NCHEN") << language;  // logged as "M\xFCNCHEN"
  }
  UILanguage = 1;
  EXPECT_EQ(rows[1], rows[0]);
  EXPECT_NE(rows[0].find(";\"J\xDCRGEN\";"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find(";\"Gr\xFCner K\xE4se\";"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find(";\"\xC4pfel \xF6l \xD6L \xDC\";"), std::string::npos) << rows[0];
}

// A journal cut inside its last receipt's line-data block converts, with a warning for it.
TEST_F(Output, CutReceiptIsConvertedAndReported) {
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 2})
      .Line("KORAX")
      .Line("     MUELLER")
      .Line("BROT                     1,50", 0x0200)
      .Line("BAR                      1,50", 0x1201)
      .LineData({{.index = 2, .article = true, .code = 4001234567890, .dept = 7}})
      .LineData({{.index = 3, .code = 1}});
  auto records = j.Records();
  records.pop_back();
  ExtractMode = true;
  ASSERT_EQ(Convert(records), 0);
  EXPECT_TRUE(HasEntry("Bon #2 23.03.2021 10:30 abgeschnitten: 6 von 7 Datens\xE4tzen vorhanden"))
      << Log->Text();
  EXPECT_EQ(Log->WarningCount(), 1);
  EXPECT_NE(ReadFile(Analyzer->DestFileName()).find(";\"PLU/EAN\";"), std::string::npos)
      << "the rows that are there are written";
}

TEST_F(Output, ExtractModeLeavesTheCsvWithItsHeaderRow) {
  ExtractMode = true;
  const auto records = ThreeReceipts();
  ASSERT_EQ(Convert(records, Path("a/b/c")), 0);  // missing folders are made
  const std::string dest = Analyzer->DestFileName();
  EXPECT_EQ(dest, Path("a/b/c/EJ20210323_0000.csv"));
  EXPECT_EQ(ReadFile(dest), CsvHeaderRow() + "\r\n" + ExpectedRows(records));
  EXPECT_EQ(Analyzer->RcptsWritten(), 3);
  EXPECT_FALSE(Exists(dest + ".part"));
  EXPECT_FALSE(Exists(Analyzer->ZipFileName()));
  EXPECT_TRUE(HasEntry("Schreibe Zieldatei \"" + dest + "\""));
  ASSERT_FALSE(Analyzer->XMLList.empty());
  EXPECT_NE(Analyzer->XMLList[1].find("<URL>EJ20210323_0000.csv</URL>"), std::string::npos);
  EXPECT_EQ(Analyzer->CsvSha256(), Sha256Hex(ReadFile(dest)));
}

// The digest the checksum list takes for the CSV is of every byte written, over many flushes.
TEST_F(Output, CsvDigestIsOfTheBytesOnDisk) {
  ExtractMode = true;
  ASSERT_EQ(Convert(ManyReceipts(8000).Records()), 0);
  const std::string csv = ReadFile(Analyzer->DestFileName());
  ASSERT_GT(csv.size(), 3u << 18) << "several flushes";
  EXPECT_EQ(Analyzer->CsvSha256(), Sha256Hex(csv));
}

TEST_F(Output, RepeatedCopiesAreLeftOut) {
  ExtractMode = true;
  const HeaderFields sale{.mode = 0, .ccno = 2, .clerk = 4};
  const HeaderFields signOn{.mode = 0, .ccno = 2, .clerk = 77};
  struct Case {
    const char* name;
    std::vector<HeaderFields> receipts;  // after the version receipt, each with one line
    std::vector<bool> written;
    const char* secondLine = "Lbread";  // the second receipt's line
  } cases[] = {
      {"two alike", {sale, sale}, {true, false}},
      {"three alike", {sale, sale, sale}, {true, false, false}},
      {"other clerk", {sale, {.mode = 0, .ccno = 2, .clerk = 5}}, {true, true}},
      {"other time", {sale, {.mode = 0, .minute = 31, .ccno = 2, .clerk = 4}}, {true, true}},
      {"other number", {sale, {.mode = 0, .ccno = 3, .clerk = 4}}, {true, true}},
      // Equal header fields are no copy when the printed records differ.
      {"other sale", {sale, sale}, {true, true}, "Lmilk"},
  };
  for (const auto& c : cases) {
    Log.reset();  // a fresh log for each case
    Log = std::make_unique<LogCapture>();
    JournalBuilder j = Tr4200Journal();
    for (size_t i = 0; i < c.receipts.size(); ++i)
      j.Receipt(c.receipts[i]).Line(i == 1 ? c.secondLine : "Lbread");
    ASSERT_EQ(Convert(j.Records()), 0) << c.name;
    // The summary counts every receipt of the journal, and those left out as copies.
    EXPECT_TRUE(HasEntry(Format("Gesamtanzahl Bons: %d", static_cast<int>(c.receipts.size()) + 1)))
        << c.name;
    const auto copies = std::count(c.written.begin(), c.written.end(), false);
    EXPECT_EQ(
        HasEntry(Format("Als wiederholte Kopie ausgelassene Bons: %d", static_cast<int>(copies))),
        copies > 0)
        << c.name;
    ASSERT_EQ(Summaries.size(), c.receipts.size() + 1) << c.name;
    int count = 1;
    for (size_t i = 0; i < c.written.size(); ++i) {
      EXPECT_EQ(Summaries[i + 1].Written, c.written[i]) << c.name << " receipt " << i + 1;
      count += c.written[i] ? 1 : 0;
    }
    EXPECT_EQ(Analyzer->RcptsWritten(), count) << c.name;
  }

  // A supervisor sign-on row replaces the clerk by the supervisor number, and the next
  // receipt is compared with the receipt as it was written.
  JournalBuilder j = Tr4200Journal();
  j.Receipt(signOn).Line("+++").Receipt(signOn).Line("+++");
  ASSERT_EQ(Convert(j.Records()), 0);
  const auto& s = Summaries;
  ASSERT_EQ(s.size(), 3u);
  // The line names no supervisor number, so the first receipt was written with clerk 0 and the
  // second, still holding 77, is no copy of it.
  EXPECT_EQ(s[1].ClerkCode, 0);
  EXPECT_TRUE(s[2].Written);
  EXPECT_EQ(Analyzer->RcptsWritten(), 3);
}

TEST_F(Output, CopyMarkedReceiptIsLeftOutOnlyAfterItsOwnNumber) {
  ExtractMode = true;
  const std::string title = "\x2A\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x2A";  // KOPIE
  for (int copyNumber : {3, 2}) {
    JournalBuilder j(mtKMC520_530);
    j.Receipt({.mode = 9, .ccno = 1}).Line("KM-C520");
    j.Receipt({.mode = 0, .ccno = 2}).Line("L").Line("L").Line("L");
    j.Receipt({.mode = 0, .minute = 45, .ccno = static_cast<uint32_t>(copyNumber)})
        .Line("L")
        .Line("L")
        .Line(title);
    ASSERT_EQ(Convert(j.Records()), 0);
    ASSERT_EQ(Summaries.size(), 3u);
    EXPECT_TRUE(Summaries[2].IsCopy) << copyNumber;
    EXPECT_EQ(Summaries[2].Written, copyNumber == 3) << copyNumber;
  }
}

// The archive is the export's only file of the journal; the plain copy is outside the export.
TEST_F(Output, ArchiveHoldsTheCsvEncrypted) {
  // The large journal's rows pass through many of the archive's buffers, more than it queues.
  struct Case {
    const char* name;
    std::vector<std::string> records;
    size_t minSize;
  } cases[] = {
      {"three receipts", ThreeReceipts(), 0},
      {"several MiB", ManyReceipts(40000).Records(), 9 << 19},
  };
  const std::string pw = DefaultArchivePassword;
  for (const auto& c : cases) {
    std::filesystem::remove_all(Dest());
    ASSERT_EQ(Convert(c.records), 0) << c.name;
    const std::string zip = Analyzer->ZipFileName();
    EXPECT_EQ(zip, Path("out/EJ20210323_0000.dtu")) << c.name;
    ASSERT_TRUE(Exists(zip)) << c.name;
    EXPECT_EQ(FilesIn(Dest()), std::vector<std::string>{"EJ20210323_0000.dtu"}) << c.name;
    EXPECT_TRUE(ReadFile(CopyOfTheCsv()) == ExpectedRows(c.records)) << c.name;
    if (!kPosixTools) {  // the program's own reader, where the outside tools are missing
      EXPECT_TRUE(ArchiveEntryBytes(zip, "EJ20210323_0000.csv", pw) == ExpectedRows(c.records))
          << c.name;
      EXPECT_FALSE(ArchiveEntryBytes(zip, "EJ20210323_0000.csv", "wrong")) << c.name;
      continue;
    }

    EXPECT_EQ(Shell("7zz t '-p" + pw + "' '" + zip + "'"), 0) << c.name;
    EXPECT_NE(Shell("7zz t -pwrong '" + zip + "'"), 0) << c.name;
    const std::string listing = Root() + "listing.txt";
    ASSERT_EQ(std::system(("7zz l -slt '-p" + pw + "' '" + zip + "' > '" + listing + "'").c_str()),
              0)
        << c.name;
    const std::string info = ReadFile(listing);
    EXPECT_NE(info.find("Path = EJ20210323_0000.csv\n"), std::string::npos) << c.name << info;
    EXPECT_NE(info.find("AES-256"), std::string::npos) << c.name << info;
    EXPECT_NE(info.find("Deflate"), std::string::npos) << c.name << info;
    EXPECT_NE(info.find("Attributes =  -rw-r--r--"), std::string::npos) << c.name << info;

    // Both tools give back exactly the CSV, and nothing else.
    const std::string expected = ExpectedRows(c.records);
    EXPECT_GE(expected.size(), c.minSize) << c.name;
    const std::string unpacked7z = Root() + "unpacked.7zz";
    ASSERT_EQ(
        std::system(
            ("7zz x -so '-p" + pw + "' '" + zip + "' > '" + unpacked7z + "' 2>/dev/null").c_str()),
        0)
        << c.name;
    EXPECT_TRUE(ReadFile(unpacked7z) == expected) << c.name;
    const std::string out = Root() + "unpacked";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    ASSERT_EQ(Shell("bsdtar -x -C '" + out + "' --passphrase '" + pw + "' -f '" + zip + "'"), 0)
        << c.name;
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{"EJ20210323_0000.csv"}) << c.name;
    EXPECT_TRUE(ReadFile(out + "/EJ20210323_0000.csv") == expected) << c.name;
  }
  SKIP_WITHOUT_POSIX_TOOLS();
}

// The archive fails at its save: the plain copy of the CSV stays, whole, no piece of the new
// archive is left, and an archive of that name from an earlier run stays as it was (only a
// complete successor replaces it).
TEST_F(Output, FailedArchiveKeepsTheCsv) {
  struct Case {
    const char* name;
    platform::FileOp op;  // fails for the archive's name
  } cases[] = {
      {"rename", platform::FileOp::Rename},  // the finished archive cannot take its name
      {"write", platform::FileOp::Write},    // the archive cannot be written at all
  };
  const auto records = ManyReceipts(3000).Records();
  const std::string expected = ExpectedRows(records);
  for (const auto& c : cases) {
    std::filesystem::remove_all(Dest());
    const std::string zip = Path("out/EJ20210323_0000.dtu");
    std::filesystem::create_directories(Dest());
    platform::WriteWholeFile(zip, "earlier archive");
    platform::SetFileFaultHook([&c](platform::FileOp op, const std::string& path) {
      return op == c.op && path.ends_with(".dtu");
    });
    try {
      Convert(records);
      ADD_FAILURE() << c.name << ": no error raised";
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("Can't write archive \"" + zip + "\": "))
          << c.name << ": " << e.what();
      EXPECT_EQ(std::string(e.what()).find(DefaultArchivePassword), std::string::npos) << c.name;
    }
    platform::SetFileFaultHook({});
    EXPECT_TRUE(ReadFile(CopyOfTheCsv()) == expected) << c.name;
    EXPECT_EQ(FilesIn(Dest()), std::vector<std::string>{"EJ20210323_0000.dtu"}) << c.name;
    EXPECT_EQ(ReadFile(zip), "earlier archive") << c.name;
  }
}

TEST_F(Output, UnwritableCsvIsAnErrorAndLeavesNothing) {
  ExtractMode = true;  // only there is the CSV a file of the export
  platform::SetFileFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Write && path.ends_with(".csv");
  });
  try {
    Convert(ThreeReceipts());
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("EJ20210323_0000.csv"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(Exists(Analyzer->DestFileName()));
  EXPECT_FALSE(Exists(Analyzer->DestFileName() + ".part"));
  EXPECT_FALSE(Exists(Analyzer->ZipFileName()));
}

// The log of one journal reads: the walk, the summary, the completeness report, the file name.
TEST_F(Output, LogHasTheSummaryThenTheReportThenTheFileName) {
  ExtractMode = true;
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 2}).Line("Lbread");
  j.Receipt({.mode = 0, .ccno = 5}).Line("Lmilk");
  // Its count runs past the end; the version receipt three records on cancels it.
  j.Receipt({.mode = 0, .hour = 11, .minute = 0, .ccno = 6, .recData = 20})
      .Line("Ltea")
      .Line("Lrum");
  j.Receipt({.mode = 9, .ccno = 7}).Line("TR-4200");
  ASSERT_EQ(Convert(j.Records()), 0);
  const std::vector<std::string> expected = {
      "Kassenmodell: TR-4200 V1.0",
      "Datum: 23.03.2021",
      "Gesamtanzahl Bons: 5",
      "Umsatzrelevante Bons: 3",
      Utf8ToCp1252("Datensätze: 11 gelesen = 5 Bonköpfe + 0 in Zeilen + 0 Zeilendaten + 0 in "
                   "ausgelassenen Kopien + 6 ohne eigene Zeile + 0 beschädigt übersprungen"),
      Utf8ToCp1252("Bon #6 23.03.2021 11:00 wurde abgebrochen (20 Datensätze angekündigt, 3 "
                   "vorhanden bis Bon #7)"),
      Utf8ToCp1252("Die Bonnummern sind unvollständig: Es fehlen 2 Bon(s)"),
      "Fehlende Bonnummern:3,4",
      "Schreibe Zieldatei \"" + Analyzer->DestFileName() + "\"",
  };
  EXPECT_EQ(EntriesFrom(expected[0]), expected);
}

// A folder that cannot be made stops the output before the report; a CSV that cannot be
// written (extraction mode) fails at its save, after the report.
TEST_F(Output, OutputErrorsAreRaisedAtTheirStep) {
  ExtractMode = true;
  struct Case {
    const char* name;
    platform::FileOp op;
    const char* suffix;
    bool reported;
  } cases[] = {
      {"folder", platform::FileOp::CreateDir, "out", false},
      {"csv", platform::FileOp::Write, ".csv", true},
  };
  const std::string gapWarning =
      Utf8ToCp1252("Die Bonnummern sind unvollständig: Es fehlen 1 Bon(s)");
  for (const auto& c : cases) {
    Log.reset();  // a fresh log for each case
    Log = std::make_unique<LogCapture>();
    platform::SetFileFaultHook([&c](platform::FileOp op, const std::string& path) {
      return op == c.op && path.ends_with(c.suffix);
    });
    JournalBuilder j = Tr4200Journal();
    j.Receipt({.mode = 0, .ccno = 3}).Line("Lbread");
    EXPECT_THROW(Convert(j.Records()), std::runtime_error) << c.name;
    platform::SetFileFaultHook({});
    EXPECT_EQ(HasEntry(gapWarning), c.reported) << c.name;
    EXPECT_FALSE(Exists(Analyzer->DestFileName())) << c.name;
    EXPECT_FALSE(Exists(Analyzer->DestFileName() + ".part")) << c.name;
    EXPECT_FALSE(Exists(Analyzer->ZipFileName())) << c.name;
  }
}

// The plain copy's disk fails while the archive is being packed: once the rows outgrow the
// copy's buffer, or only when the last of them are flushed at the save. The copy is given up and
// leaves nothing; the archive is whole and holds every row, and no error is raised for it.
TEST_F(Output, CopyFailingWhileTheArchiveIsPackedCostsOnlyTheCopy) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
  } cases[] = {
      {"midway", ManyReceipts(40000).Records()},
      {"at the save", ManyReceipts(100).Records()},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(Dest());
    std::filesystem::remove_all(CopyFolder());
    int writes = 0;  // the first is the file's creation, the next its first write to disk
    platform::SetFileFaultHook([&writes](platform::FileOp op, const std::string& path) {
      return op == platform::FileOp::Write && path.ends_with(".csv") && ++writes == 2;
    });
    EXPECT_EQ(Convert(c.records), 0) << c.name;
    platform::SetFileFaultHook({});
    EXPECT_EQ(writes, 2) << c.name;
    EXPECT_EQ(FilesIn(CopyFolder()), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(FilesIn(Dest()), std::vector<std::string>{"EJ20210323_0000.dtu"}) << c.name;
    const auto unpacked = UnpackedEntry(Analyzer->ZipFileName(), "EJ20210323_0000.csv",
                                        DefaultArchivePassword, Root() + "unpacked.csv");
    ASSERT_TRUE(unpacked.has_value()) << c.name;
    EXPECT_TRUE(*unpacked == ExpectedRows(c.records)) << c.name;
  }
}

// The walk fails after megabytes of rows went to the CSV and, in archive mode, to the archive
// being packed: neither is left, nor any piece of them.
TEST_F(Output, FailedWalkLeavesNoCsv) {
  for (bool extract : {false, true}) {
    ExtractMode = extract;
    JournalBuilder j = ManyReceipts(40000);
    // At the end, a receipt with an empty record among its lines: the walk fails.
    j.Receipt({.mode = 0, .ccno = 50000}).Line("L1").Raw("").Line("L2");
    ASSERT_EQ(Convert(j.Records()), -1) << extract;
    EXPECT_EQ(Analyzer->RcptsWritten(), 0) << extract;  // rows were streamed, then dropped
    EXPECT_FALSE(Exists(Analyzer->DestFileName())) << extract;
    EXPECT_FALSE(Exists(Analyzer->DestFileName() + ".part")) << extract;
    EXPECT_FALSE(Exists(Analyzer->ZipFileName())) << extract;
    EXPECT_EQ(FilesIn(Dest()), std::vector<std::string>{}) << extract;
    EXPECT_TRUE(Analyzer->XMLList.empty()) << extract;
  }
}

// A cancel raised mid-walk, after rows went to the CSV and the archive being packed, ends the
// file at the next receipt: nothing of it stays, and no record error is logged for it.
TEST_F(Output, CancelledWalkLeavesNothingAndStopsAtTheNextReceipt) {
  for (bool extract : {false, true}) {
    ExtractMode = extract;
    std::atomic<bool> cancel{false};
    TSelectedParams p = Params();
    p.CancelFlag = &cancel;
    Analyzer = std::make_unique<TFileAnalyzer>(Journal(ManyReceipts(40000).Records()), 0, p);
    size_t seen = 0;
    Analyzer->SetReceiptObserver([&](const TReceiptSummary&) {
      if (++seen == 20000) cancel = true;
    });
    ASSERT_EQ(Analyzer->Execute(), -1) << extract;
    EXPECT_TRUE(Analyzer->Cancelled()) << extract;
    EXPECT_EQ(seen, 20000u) << extract;  // not one receipt more
    EXPECT_EQ(Analyzer->RcptsWritten(), 0) << extract;
    EXPECT_EQ(FilesIn(Dest()), std::vector<std::string>{}) << extract;
    EXPECT_TRUE(Analyzer->XMLList.empty()) << extract;
    EXPECT_EQ(Log->ErrorCount(), 0) << extract;
  }
}

TEST_F(Output, EarlierCsvBecomesTheBackup) {
  ExtractMode = true;
  ASSERT_EQ(Convert(ThreeReceipts()), 0);
  const std::string first = ReadFile(Analyzer->DestFileName());
  std::ofstream(Analyzer->BackupFileName()) << "stale";

  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 9}).Line("Lother");
  ASSERT_EQ(Convert(j.Records()), 0);
  EXPECT_EQ(ReadFile(Analyzer->BackupFileName()), first);
  EXPECT_EQ(ReadFile(Analyzer->DestFileName()),
            CsvHeaderRow() + "\r\n" + ExpectedRows(j.Records()));

  // A journal that is rejected, or whose walk fails, leaves the earlier CSV and the backup as
  // they were: only a complete successor replaces a file.
  const std::string second = ReadFile(Analyzer->DestFileName());
  JournalBuilder notFiscal(mtTR4200);
  notFiscal.Receipt({.mode = 0}).Line("TR-4200");
  JournalBuilder badLineData = ManyReceipts(3);
  badLineData.Receipt({.mode = 0, .ccno = 90}).Line("L1").Raw("").Line("L2");
  for (const auto& records : {notFiscal.Records(), badLineData.Records()}) {
    ASSERT_EQ(Convert(records), -1);
    EXPECT_EQ(ReadFile(Analyzer->DestFileName()), second);
    EXPECT_EQ(ReadFile(Analyzer->BackupFileName()), first);
  }
}

// In archive mode too, a failing file leaves the earlier archive of its name as it was.
TEST_F(Output, FailedWalkLeavesTheEarlierArchive) {
  ASSERT_EQ(Convert(ThreeReceipts()), 0);
  const std::string earlier = ReadFile(Analyzer->ZipFileName());
  JournalBuilder j = ManyReceipts(40000);
  // An empty record in a receipt, after megabytes of rows.
  j.Receipt({.mode = 0, .ccno = 50000}).Line("L1").Raw("").Line("L2");
  ASSERT_EQ(Convert(j.Records()), -1);
  EXPECT_TRUE(ReadFile(Analyzer->ZipFileName()) == earlier);
  EXPECT_EQ(FilesIn(Dest()), std::vector<std::string>{"EJ20210323_0000.dtu"});
}

// An earlier CSV of the name (an extraction-mode run's, say) becomes the backup in archive mode
// too, as the new CSV would have replaced it; the export then holds the journal as archive only.
TEST_F(Output, EarlierCsvBecomesTheBackupBesideTheArchive) {
  std::filesystem::create_directories(Dest());
  platform::WriteWholeFile(Dest() + "/EJ20210323_0000.csv", "earlier run");
  ASSERT_EQ(Convert(ThreeReceipts()), 0);
  EXPECT_EQ(FilesIn(Dest()),
            (std::vector<std::string>{"EJ20210323_0000.bak", "EJ20210323_0000.dtu"}));
  EXPECT_EQ(ReadFile(Analyzer->BackupFileName()), "earlier run");
}

TEST_F(Output, SecondArchiveReplacesTheFirst) {
  ASSERT_EQ(Convert(ThreeReceipts()), 0);
  const std::string firstZip = ReadFile(Analyzer->ZipFileName());
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 9}).Line("Lother");
  ASSERT_EQ(Convert(j.Records()), 0);
  EXPECT_NE(ReadFile(Analyzer->ZipFileName()), firstZip);
  EXPECT_FALSE(Exists(Analyzer->BackupFileName()));
  EXPECT_TRUE(ArchiveEntryBytes(Analyzer->ZipFileName(), "EJ20210323_0000.csv",
                                DefaultArchivePassword) == ExpectedRows(j.Records()));
  if (kPosixTools) {
    EXPECT_EQ(Shell("7zz t '-p" + std::string(DefaultArchivePassword) + "' '" +
                    Analyzer->ZipFileName() + "'"),
              0);
  }
}

}  // namespace
}  // namespace jornavo::test
