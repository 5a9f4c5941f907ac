// ExportVerifyTest -- verify and extract on real exports: a good one passes, every kind of damage
// to a copy of it is found, and an extracted folder imports with its declared columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "analyzer/UnitArchive.h"
#include "app/UnitGlobals.h"
#include "run/RunFixture.h"
#include "run/RunJournals.h"
#include "run/UnitBatchRun.h"
#include "support/ArchiveContents.h"
#include "support/ExportTools.h"
#include "support/ShellCommand.h"
#include "util/UnitFormat.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

// The plain bytes of an archive's one entry, through an independent tool; where it is missing,
// through the program's own reader.
std::string Unpacked(const std::string& dtu, const std::string& out) {
  const std::string name = ExtractFileName(dtu);
  return UnpackedEntry(dtu, name.substr(0, name.rfind('.')) + ".csv", DefaultArchivePassword, out)
      .value_or(std::string());
}

class ExportVerifyTest : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    fs::copy_file(JORNAVO_DTD_FILE, Dir.Path("program/gdpdu-01-09-2004.dtd"));
    WriteJournal(Dir.Path("card/KORAX/EJ/ECRXXX/A/EJFILE.SDA"),
                 CashJournal(mtTR4200, "TR-4200", {2, 3}));
    WriteJournal(Dir.Path("card/KORAX/EJ/ECRXXX/B/EJFILE.SDA"),
                 CashJournal(mtKMC190, "KM-C190", {2, 5}));
    ASSERT_EQ(Cli({"convert", "--output", Good, Dir.Path("card")}), 0) << Err << Out;
    fs::copy(Good, Copy, fs::copy_options::recursive);
  }

  // Replaces the entry of an archive of the copy by `csv`, packed by the program's own writer.
  void Repack(const std::string& name, const std::string& csv) {
    TArchiveStream archive(Copy + "/" + name + ".dtu", name + ".csv", DefaultArchivePassword);
    archive.Write(csv);
    archive.Finish();
  }

  const std::string Good = Dir.Path("good");
  const std::string Copy = Dir.Path("copy");
};

TEST_F(ExportVerifyTest, AGoodExportPassesAndItsChecksumsHoldForSha256sum) {
  EXPECT_EQ(Cli({"verify", Good}), 0) << Out << Err;
  EXPECT_EQ(Out,
            "Pr\xC3\xBC"
            "fung bestanden: keine Befunde\n");
  EXPECT_TRUE(ChecksumListHolds(Good));
  // Every file of the export is listed, gobdlog.txt too (the list is written again after it).
  const std::string sums = ReadFile(Good + "/SHA256SUMS");
  for (const char* file :
       {"  EJ20210323_0000.dtu\n", "  EJ20210323_0001.dtu\n", "  RawData/ECRXXX/A/EJFILE.SDA\n",
        "  RawData/ECRXXX/B/EJFILE.SDA\n", "  gdpdu-01-09-2004.dtd\n", "  index.xml\n",
        "  readme.txt\n", "  gobdlog.txt\n", "  pruefprotokoll.html\n"}) {
    EXPECT_NE(sums.find(file), std::string::npos) << file;
  }
  // The RawData entry is the digest of the source as it was read, which is its digest on disk.
  const std::string source = Dir.Path("card/KORAX/EJ/ECRXXX/A/EJFILE.SDA");
  const std::string sourceDigest = FileDigest(source);
  ASSERT_EQ(sourceDigest.size(), 64u);
  EXPECT_NE(sums.find(sourceDigest + "  RawData/ECRXXX/A/EJFILE.SDA\n"), std::string::npos) << sums;
  // The conversion ran the same verification and logged its verdict.
  EXPECT_TRUE(InOrder(ReadFile(Good + "/gobdlog.txt"), {"Pr\xFC"
                                                        "fung des Exports",
                                                        "Pr\xFC"
                                                        "fung bestanden: keine Befunde",
                                                        "ZUSAMMENFASSUNG"}));
}

// The conversion prints the export's fingerprint, the SHA-256 of SHA256SUMS; verify with it
// passes the export as it was sent and fails any other, also one whose list was made anew.
TEST_F(ExportVerifyTest, TheFingerprintTellsTheExportThatWasSent) {
  const std::string printed = Out;
  const std::string fingerprint = FileDigest(Good + "/SHA256SUMS");
  ASSERT_EQ(fingerprint.size(), 64u);
  const std::string line = "Fingerabdruck des Exports (SHA-256 von SHA256SUMS): " + fingerprint;
  EXPECT_NE(printed.find(line + "\n"), std::string::npos) << printed;
  // Logged after gobdlog.txt was saved: the session log has it, the saved copy cannot.
  EXPECT_EQ(ReadFile(Good + "/gobdlog.txt").find("Fingerabdruck"), std::string::npos);

  EXPECT_EQ(Cli({"verify", "--fingerprint", fingerprint, Good}), 0) << Out;
  std::string upper = fingerprint;
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Cli({"verify", "--fingerprint", upper, Good}), 0) << Out;
  for (const std::string& bad : {fingerprint.substr(1), fingerprint.substr(1) + "g"}) {
    EXPECT_EQ(Cli({"verify", "--fingerprint", bad, Good}), 2) << bad;
  }

  // gobdlog.txt edited and the list made anew: every checksum holds, the fingerprint does not.
  std::string log = ReadFile(Copy + "/gobdlog.txt");
  log.replace(log.find("ZUSAMMENFASSUNG"), 15, "Zusammenfassung");
  platform::WriteWholeFile(Copy + "/gobdlog.txt", log);
  ASSERT_TRUE(RemakeChecksumList(Copy, ListedNames(Copy)));
  EXPECT_EQ(Cli({"verify", Copy}), 0) << Out;
  EXPECT_EQ(Cli({"verify", "--fingerprint", fingerprint, Copy}), 1) << Out;
  EXPECT_TRUE(InOrder(Out, {"Befund: SHA256SUMS: Der Fingerabdruck des Exports ist ",
                            ", nicht der \xC3\xBC"
                            "bergebene " +
                                fingerprint,
                            "Pr\xC3\xBC"
                            "fung nicht bestanden: 1 Befund(e)"}))
      << Out;
  // An export without the list has no fingerprint.
  fs::remove(Copy + "/SHA256SUMS");
  EXPECT_EQ(Cli({"verify", "--fingerprint", fingerprint, Copy}), 1);
  EXPECT_NE(Out.find("Befund: SHA256SUMS: Ohne SHA256SUMS kein Fingerabdruck"), std::string::npos)
      << Out;
}

// One kind of damage per case, each on a fresh copy of the good export.
TEST_F(ExportVerifyTest, EveryKindOfDamageIsFound) {
  const std::string csv0 = Unpacked(Good + "/EJ20210323_0000.dtu", Dir.Path("csv0"));
  ASSERT_FALSE(csv0.empty());
  const struct {
    const char* name;
    std::function<void()> damage;
    std::vector<std::string> findings;  // in the order verify prints them
    const char* passwordFile;
  } cases[] = {
      {"flipped byte in an archive",
       [&] {
         std::string bytes = ReadFile(Copy + "/EJ20210323_0000.dtu");
         // The first encrypted byte: after the local header, its name, the extra field, the
         // 16-byte salt and the 2-byte password check.
         const auto u16 = [&](size_t at) {
           return static_cast<size_t>(static_cast<unsigned char>(bytes[at])) |
                  static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
         };
         const size_t data = 30 + u16(26) + u16(28) + 18;
         bytes[data] = static_cast<char>(bytes[data] ^ 0x01);
         platform::WriteWholeFile(Copy + "/EJ20210323_0000.dtu", bytes);
       },
       {"EJ20210323_0000.dtu: Das Archiv ist besch\xC3\xA4"
        "digt",
        "EJ20210323_0000.dtu: Die Pr\xC3\xBC"
        "fsumme stimmt nicht (SHA-256)"},
       nullptr},
      {"CSV row with a missing field",
       [&] {
         std::string rows = csv0;
         rows.replace(rows.find(";\"BAR\";0;"), 9, ";\"BAR\";");
         Repack("EJ20210323_0000", rows);
       },
       {"EJ20210323_0000.dtu: Zeile 1 hat 29 Felder statt 30"},
       nullptr},
      {"value not parsing as its declared type",
       [&] {
         std::string rows = csv0;
         rows.replace(rows.rfind(";12.50;"), 7, ";12,50;");
         Repack("EJ20210323_0000", rows);
       },
       {"EJ20210323_0000.dtu: Zeile 2, Spalte Betrag: \"12,50\" ist kein Wert vom Typ Numeric(2)"},
       nullptr},
      {"index.xml breaking the DTD",
       [&] {
         std::string xml = ReadFile(Copy + "/index.xml");
         xml.replace(xml.find("<Name>EJ0</Name>"), 16, "<Name>EJ0</Name><Remark>x</Remark>");
         platform::WriteWholeFile(Copy + "/index.xml", xml);
       },
       {"index.xml: Zeile ", "Meldung der XML-Bibliothek: No declaration for element Remark"},
       nullptr},
      {"missing table file",
       [&] { fs::remove(Copy + "/EJ20210323_0001.dtu"); },
       {"EJ20210323_0001.dtu: Die Datei der Tabelle EJ1 fehlt",
        "EJ20210323_0001.dtu: In SHA256SUMS genannt, aber nicht vorhanden"},
       nullptr},
      {"archives without index.xml (what a broken-off run leaves)",
       [&] { fs::remove(Copy + "/index.xml"); },
       {"index.xml: index.xml fehlt; 2 Archiv(e) im Ordner sind durch nichts beschrieben"},
       nullptr},
      {"changed RawData copy",
       [&] {
         std::string bytes = ReadFile(Copy + "/RawData/ECRXXX/B/EJFILE.SDA");
         bytes[40] = static_cast<char>(bytes[40] ^ 0x20);
         platform::WriteWholeFile(Copy + "/RawData/ECRXXX/B/EJFILE.SDA", bytes);
       },
       {"RawData/ECRXXX/B/EJFILE.SDA: Die Kopie weicht von den gelesenen Quelldaten ab"},
       nullptr},
      {"wrong password",
       [] {},
       {"EJ20210323_0000.dtu: Das Kennwort \xC3\xB6"
        "ffnet das Archiv nicht",
        "EJ20210323_0001.dtu: Das Kennwort \xC3\xB6"
        "ffnet das Archiv nicht"},
       "wrong\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Copy);
    fs::copy(Good, Copy, fs::copy_options::recursive);
    c.damage();
    std::vector<std::string> args{"verify", Copy};
    if (c.passwordFile != nullptr) {
      platform::WriteWholeFile(Dir.Path("password"), c.passwordFile);
      args = {"verify", "--password-file", Dir.Path("password"), Copy};
    }
    EXPECT_EQ(Cli(args), 1) << Out;
    std::vector<std::string> expected;
    for (const std::string& f : c.findings)
      expected.push_back(f);
    expected.push_back(
        "Pr\xC3\xBC"
        "fung nicht bestanden: ");
    EXPECT_TRUE(InOrder(Out, expected));
    // The good export is untouched, and no password shows anywhere.
    EXPECT_EQ((Out + Err).find(DefaultArchivePassword), std::string::npos);
  }
  EXPECT_EQ(Cli({"verify", Good}), 0) << Out;
}

// Tampering that also rewrites SHA256SUMS passes every checksum; converting each table's
// RawData copy again and comparing finds it. Each case on a fresh copy, the list recomputed with
// sha256sum afterwards.
TEST_F(ExportVerifyTest, TamperingBehindARecomputedChecksumListIsFoundByConvertingAgain) {
  const std::string rows0 = CashRow(2) + "\r\n" + CashRow(3) + "\r\n";
  const std::string rows1 = CashRow(2) + "\r\n" + CashRow(5) + "\r\n";
  ASSERT_EQ(Unpacked(Good + "/EJ20210323_0000.dtu", Dir.Path("csv0")), rows0);
  const std::string a = "RawData/ECRXXX/A/EJFILE.SDA";
  const std::string b = "RawData/ECRXXX/B/EJFILE.SDA";
  const auto counts = [](int table, int derived) {
    return Format(" (%d Zeilen in der Tabelle, %d aus den Quelldaten)", table, derived);
  };
  const auto editIndex = [&](const std::string& from, const std::string& to) {
    std::string xml = ReadFile(Copy + "/index.xml");
    ASSERT_NE(xml.find(from), std::string::npos) << from;
    xml.replace(xml.find(from), from.size(), to);
    platform::WriteWholeFile(Copy + "/index.xml", xml);
  };
  const struct {
    const char* name;
    std::function<void()> damage;
    std::vector<std::string> findings;  // in the order verify prints them
  } cases[] = {
      {"a row deleted at the end (the last receipt cut off)",
       [&] { Repack("EJ20210323_0000", CashRow(2) + "\r\n"); },
       {"EJ20210323_0000.dtu: Die Tabelle endet vor Zeile 2 (Bon 3), die die Quelldaten " + a +
        " noch ergeben: \"" + CashRow(3) + "\"" + counts(1, 2)}},
      {"the first receipt deleted",
       [&] { Repack("EJ20210323_0000", CashRow(3) + "\r\n"); },
       {"EJ20210323_0000.dtu: Zeile 1 (Bon 2) stimmt nicht mit den Quelldaten " + a +
        " \xC3\xBC"
        "berein: in der Tabelle \"" +
        CashRow(3) + "\", nachgerechnet \"" + CashRow(2) + "\"" + counts(1, 2)}},
      {"the CSV emptied",
       [&] { Repack("EJ20210323_0001", ""); },
       {"EJ20210323_0001.dtu: Die Tabelle endet vor Zeile 1 (Bon 2), die die Quelldaten " + b +
        " noch ergeben: \"" + CashRow(2) + "\"" + counts(0, 2)}},
      {"an amount changed to another valid amount",
       [&] {
         std::string rows = rows1;
         rows.replace(rows.rfind(";12.50;"), 7, ";13.50;");
         Repack("EJ20210323_0001", rows);
       },
       {"EJ20210323_0001.dtu: Zeile 2 (Bon 5) stimmt nicht mit den Quelldaten " + b +
        " \xC3\xBC"
        "berein"}},
      {"a row added after the last receipt",
       [&] { Repack("EJ20210323_0001", rows1 + CashRow(6) + "\r\n"); },
       {"EJ20210323_0001.dtu: Die Tabelle geht nach dem letzten Bon (5) der Quelldaten " + b +
        " weiter, ab Zeile 3: \"" + CashRow(6) + "\"" + counts(3, 2)}},
      {"the two tables swapped",
       [&] {
         Repack("EJ20210323_0000", rows1);
         Repack("EJ20210323_0001", rows0);
       },
       {"EJ20210323_0000.dtu: Zeile 2 (Bon 3) stimmt nicht mit den Quelldaten " + a,
        "EJ20210323_0001.dtu: Zeile 2 (Bon 5) stimmt nicht mit den Quelldaten " + b}},
      {"the RawData copy removed",
       [&] { fs::remove(Copy + "/" + b); },
       {"EJ20210323_0001.dtu: Die Quelldaten " + b + " der Tabelle fehlen oder sind keine Datei"}},
      {"the RawData copy replaced by the other journal",
       [&] { platform::WriteWholeFile(Copy + "/" + b, ReadFile(Copy + "/" + a)); },
       {"EJ20210323_0001.dtu: Zeile 2 (Bon 3) stimmt nicht mit den Quelldaten " + b}},
      {"the source taken out of the table's description",
       [&] { editIndex(", Quelldaten: " + a, ""); },
       {"EJ20210323_0000.dtu: Die Tabelle EJ0 nennt keine Kopie ihrer Quelldaten (RawData)"}},
      {"the table pointed at the other journal's copy",
       [&] { editIndex("Quelldaten: " + a, "Quelldaten: " + b); },
       {"EJ20210323_0000.dtu: Zeile 2 (Bon 5) stimmt nicht mit den Quelldaten " + b}},
      {"a source outside RawData",
       [&] { editIndex("Quelldaten: " + a, "Quelldaten: RawData/../index.xml"); },
       {"EJ20210323_0000.dtu: Die Quelldaten RawData/../index.xml der Tabelle fehlen"}},
      {"the Validity range widened",
       [&] { editIndex("<From>20210323</From>", "<From>20210301</From>"); },
       {"EJ20210323_0000.dtu: G\xC3\xBCltigkeitszeitraum in index.xml 20210301 bis 20210323, aus "
        "den Quelldaten 20210323 bis 20210323"}},
      {"the CSV renamed",
       [&] {
         editIndex("<URL>EJ20210323_0001.csv</URL>", "<URL>EJ20210323_0009.csv</URL>");
         fs::remove(Copy + "/EJ20210323_0001.dtu");
         TArchiveStream archive(Copy + "/EJ20210323_0009.dtu", "EJ20210323_0009.csv",
                                DefaultArchivePassword);
         archive.Write(rows1);
         archive.Finish();
       },
       {"EJ20210323_0009.dtu: Der Dateiname EJ20210323_0009.csv geh\xC3\xB6rt nicht zur Tabelle "
        "EJ1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Copy);
    fs::copy(Good, Copy, fs::copy_options::recursive);
    c.damage();
    ASSERT_TRUE(RemakeChecksumList(Copy, FilesBelow(Copy, {"SHA256SUMS", "gobdlog.txt"})));
    EXPECT_EQ(Cli({"verify", Copy}), 1) << Out;
    std::vector<std::string> expected = c.findings;
    expected.push_back(
        "Pr\xC3\xBC"
        "fung nicht bestanden: ");
    EXPECT_TRUE(InOrder(Out, expected)) << Out;
    EXPECT_EQ(Out.find("SHA-256"), std::string::npos) << "the list itself holds: " << Out;
  }
  // Verified in English, the German run's tables convert to the same rows.
  UILanguage = 2;
  EXPECT_EQ(Cli({"verify", Good}), 0) << Out;
  UILanguage = 1;
}

// What the check report and gobdlog.txt state of the journals is read in the language of the run
// that wrote them, in either mode and whichever language verifies: good exports pass, and a
// receipt count raised behind a list made anew is found.
TEST_F(ExportVerifyTest, StatedFiguresAreReadInTheRunsLanguageInEitherMode) {
  const struct {
    const char* language;
    const char* receiptsRow;  // the report's row of the receipt counts
    const char* logLine;      // the log's line of the total
  } languages[] = {{"de", "<tr><th>Bons</th><td>", "Gesamtanzahl Bons: "},
                   {"en", "<tr><th>Receipts</th><td>", "Total receipts: "}};
  const auto raise = [](const std::string& path, const std::string& after) {
    std::string text = ReadFile(path);
    const size_t at = text.find(after);
    ASSERT_NE(at, std::string::npos) << after << " in " << path;
    text.insert(at + after.size(), "1");  // 2 becomes 12
    ASSERT_TRUE(platform::WriteWholeFile(path, text));
  };
  for (const auto& l : languages) {
    for (const bool extract : {false, true}) {
      const std::string name = std::string(l.language) + (extract ? "-plain" : "-archive");
      SCOPED_TRACE(name);
      const std::string out = Dir.Path(name);
      std::vector<std::string> args{"convert", "--language", l.language, "--output", out};
      if (extract) args.push_back("--extract-mode");
      args.push_back(Dir.Path("card"));
      ASSERT_EQ(Cli(args), 0) << Out << Err;
      for (const int verifying : {1, 2}) {
        UILanguage = verifying;
        EXPECT_EQ(Cli({"verify", out}), 0) << Out;
      }
      UILanguage = 1;
      for (const auto& [file, after] :
           {std::pair{"pruefprotokoll.html", l.receiptsRow}, std::pair{"gobdlog.txt", l.logLine}}) {
        const std::string tampered = Dir.Path(name + "-" + file);
        fs::copy(out, tampered, fs::copy_options::recursive);
        raise(tampered + "/" + file, after);
        ASSERT_TRUE(RemakeChecksumList(tampered, FilesBelow(tampered, {"SHA256SUMS"})));
        EXPECT_EQ(Cli({"verify", tampered}), 1) << Out;
        EXPECT_NE(Out.find(std::string(file) == "gobdlog.txt" ? ": gobdlog.txt gibt an \""
                                                              : ": Das Pr\xC3\xBC"
                                                                "fprotokoll gibt an \""),
                  std::string::npos)
            << file << ": " << Out;
        EXPECT_EQ(Out.find("SHA-256"), std::string::npos) << "the list itself holds: " << Out;
      }
    }
  }
}

// A journal that gives no table keeps its RawData copy; the check report names it as that
// journal's, so it is no stray copy. Taken out of the report, it is one.
TEST_F(ExportVerifyTest, TheCopyOfAJournalWithoutATableBelongsToItsJournal) {
  const std::string out = Dir.Path("notable");
  fs::create_directories(Dir.Path("card/KORAX/EJ/ECRXXX/C"));
  ASSERT_TRUE(platform::WriteWholeFile(Dir.Path("card/KORAX/EJ/ECRXXX/C/EJFILE.SDA"),
                                       std::string(340, 'A')));
  // The journal of no register in fiscal mode fails the run, not the export's check.
  EXPECT_EQ(Cli({"convert", "--output", out, Dir.Path("card")}), 1) << Out << Err;
  EXPECT_NE(Out.find("Pr\xC3\xBC"
                     "fung bestanden: keine Befunde"),
            std::string::npos)
      << Out;
  ASSERT_TRUE(fs::exists(out + "/RawData/ECRXXX/C/EJFILE.SDA"));
  EXPECT_EQ(Cli({"verify", out}), 0) << Out;
  std::string html = ReadFile(out + "/pruefprotokoll.html");
  const std::string cell = "<td>RawData/ECRXXX/C/EJFILE.SDA</td>";
  ASSERT_NE(html.find(cell), std::string::npos) << html;
  html.replace(html.find(cell), cell.size(), "<td>RawData/ECRXXX/D/EJFILE.SDA</td>");
  ASSERT_TRUE(platform::WriteWholeFile(out + "/pruefprotokoll.html", html));
  EXPECT_EQ(Cli({"verify", out}), 1) << Out;
  EXPECT_NE(Out.find("RawData/ECRXXX/C/EJFILE.SDA: RawData-Kopie, die zu keiner Tabelle"),
            std::string::npos)
      << Out;
}

// The rows are converted again in the form the run chose, not the verifying machine's: hex item
// codes (told by the declared columns) and the time separator of the run's locale.
TEST_F(ExportVerifyTest, ConvertingAgainFollowsTheRunsItemCodesAndTimeSeparator) {
  const std::string hex = Dir.Path("hex");
  platform::SetLocaleFormats("dd.mm.yyyy", "hh.nn.ss", ',');
  const int converted = Cli({"convert", "--output", hex, "--hex-item-codes", Dir.Path("card")});
  platform::SetLocaleFormats("", "", ',');
  ASSERT_EQ(converted, 0) << Out << Err;
  UseHexItemCodes = false;
  EXPECT_NE(Unpacked(hex + "/EJ20210323_0001.dtu", Dir.Path("hex0")).find(";10.30;"),
            std::string::npos);
  EXPECT_EQ(Cli({"verify", hex}), 0) << Out;
}

TEST_F(ExportVerifyTest, UsageErrorsAndThePasswordNeverOnTheCommandLine) {
  const char* cases[][4] = {
      {"verify", nullptr},
      {"verify", "a", "b", nullptr},
      {"verify", "--password", "secret", nullptr},
      {"verify", "--password-file", nullptr},
      {"extract", "a", nullptr},
      {"extract", "--force=1", "a", nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args;
    for (const char* const* a = c; *a != nullptr; ++a)
      args.push_back(*a);
    SCOPED_TRACE(args.size() > 1 ? args[1] : args[0]);
    std::ostringstream out, err;
    TBatchConsole console{out, err, false};
    EXPECT_EQ(RunCommandLine(args, "9.9.9", console), 2);
    EXPECT_EQ(err.str().find("secret"), std::string::npos);
  }
  // An unreadable password file is a usage error too.
  EXPECT_EQ(Cli({"verify", "--password-file", Dir.Path("nowhere"), Good}), 2);
}

TEST_F(ExportVerifyTest, ExtractGivesAFolderAnAuditToolImports) {
  const std::string to = Dir.Path("plain");
  ASSERT_EQ(Cli({"extract", Good, "--to", to}), 0) << Out << Err;
  EXPECT_EQ(ReadFile(to + "/index.xml"), ReadFile(Good + "/index.xml"));
  EXPECT_EQ(ReadFile(to + "/gdpdu-01-09-2004.dtd"), ReadFile(JORNAVO_DTD_FILE));
  EXPECT_EQ(ReadFile(to + "/EJ20210323_0001.csv"), CashRow(2) + "\r\n" + CashRow(5) + "\r\n");
  EXPECT_TRUE(ChecksumListHolds(to));
  // The extracted folder is an export in extraction form: verify reads its plain CSVs.
  EXPECT_EQ(Cli({"verify", to}), 0) << Out;

  // A folder that holds anything is refused unless --force; the export itself always.
  const std::string before = ReadFile(to + "/EJ20210323_0000.csv");
  platform::WriteWholeFile(to + "/EJ20210323_0000.csv", "mine");
  EXPECT_EQ(Cli({"extract", Good, "--to", to}), 1);
  EXPECT_EQ(ReadFile(to + "/EJ20210323_0000.csv"), "mine");
  // A refusal says why and nothing else: no count of tables that were never extracted.
  EXPECT_NE(Err.find(to), std::string::npos) << Err;
  EXPECT_EQ(Out, "");
  EXPECT_EQ(Cli({"extract", "--force", Good, "--to", to}), 0) << Err;
  EXPECT_EQ(ReadFile(to + "/EJ20210323_0000.csv"), before);
  EXPECT_NE(Out.find("2 Tabelle(n) nach"), std::string::npos) << Out;
  const std::string sums = ReadFile(Good + "/SHA256SUMS");
  EXPECT_EQ(Cli({"extract", "--force", Good, "--to", Good}), 1);
  EXPECT_EQ(Out, "");
  EXPECT_EQ(Cli({"extract", "--force", Good, "--to", Good + "/RawData"}), 1);
  EXPECT_EQ(ReadFile(Good + "/SHA256SUMS"), sums);
  EXPECT_FALSE(Exists(Good + "/RawData/index.xml"));
  EXPECT_EQ(Cli({"verify", Good}), 0) << Out;
}

// The bundled sample card: extract, then read every CSV the way an audit tool imports it --
// the columns index.xml declares, split at ";" outside the text encapsulator.
TEST_F(ExportVerifyTest, TheSampleExportExtractsAndImportsWithItsDeclaredColumns) {
  const std::string sample = Dir.Path("sample");
  ASSERT_EQ(
      Cli({"convert", "--output", sample, std::string(JORNAVO_SOURCE_DIR) + "/samples/sdcard"}), 0)
      << Out;
  const std::string to = Dir.Path("sample-plain");
  ASSERT_EQ(Cli({"extract", sample, "--to", to}), 0) << Err;
  const std::string index = ReadFile(to + "/index.xml");
  // Plain text search, as a small import script would do it.
  const auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  int tables = 0;
  for (size_t at = index.find("<Table>"); at != std::string::npos;
       at = index.find("<Table>", at + 1)) {
    const std::string body = index.substr(at, index.find("</Table>", at) - at);
    const size_t u = body.find("<URL>") + 5;
    const std::string name = body.substr(u, body.find("</URL>") - u);
    const size_t declared = count(body, "<VariablePrimaryKey>") + count(body, "<VariableColumn>");
    const std::string csv = ReadFile(to + "/" + name);
    ASSERT_FALSE(csv.empty()) << name;
    int rows = 0;
    for (const std::string& row : CrLfLines(csv)) {
      size_t fields = 1;
      bool quoted = false;
      for (const char c : row) {
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) ++fields;
      }
      EXPECT_FALSE(quoted) << row;
      EXPECT_EQ(fields, declared) << row;
      ++rows;
    }
    EXPECT_GT(rows, 0);
    ++tables;
  }
  EXPECT_EQ(tables, 2);
}

// Validity is the range of every receipt, also of those that give no row (the version receipt
// that opens a journal, or one that closes it): a correct export whose range is wider than its
// rows passes, with a note.
TEST_F(ExportVerifyTest, ReceiptsWithoutRowsWidenTheValidityWithoutAFinding) {
  const auto version = [](JournalBuilder& j, int day, uint32_t ccno) {
    j.Receipt({.mode = 9, .day = day, .ccno = ccno}).Line("VERSION").Line("TR-4200 V1.2!");
  };
  const auto sale = [](JournalBuilder& j, int day, uint32_t ccno) {
    j.Receipt({.mode = 0, .day = day, .ccno = ccno, .clerk = 3})
        .Line("BED. ANNA")
        .Line("BAR                     12,50", 0x1201);
  };
  JournalBuilder opening(mtTR4200);  // the version receipt three days before the only sale
  version(opening, 15, 1);
  sale(opening, 18, 2);
  JournalBuilder closing(mtTR4200);  // a receipt without rows after the last sale
  version(closing, 18, 1);
  sale(closing, 18, 2);
  version(closing, 25, 3);
  WriteJournal(Dir.Path("wide/ECR001/EJFILE.SDA"), opening.Records());
  WriteJournal(Dir.Path("wide/ECR002/EJFILE.SDA"), closing.Records());
  const std::string out = Dir.Path("wide-export");
  EXPECT_EQ(Cli({"convert", "--output", out, Dir.Path("wide")}), 0) << Out << Err;
  const std::string index = ReadFile(out + "/index.xml");
  EXPECT_TRUE(InOrder(index, {"<From>20210315</From>", "<To>20210318</To>", "<From>20210318</From>",
                              "<To>20210325</To>"}))
      << index;
  EXPECT_EQ(Cli({"verify", out}), 0) << Out;
  EXPECT_TRUE(InOrder(Out, {"20210315 bis 20210318 reicht \xC3\xBC"
                            "ber die Zeilen hinaus (2021-03-18 bis 2021-03-18)",
                            "Pr\xC3\xBC"
                            "fung bestanden: keine Befunde"}))
      << Out;
}

// A conversion whose export does not pass logs that as an error and fails; here the program
// folder lacks the DTD, so index.xml cannot be validated (a broken installation).
TEST_F(ExportVerifyTest, AConversionWhoseExportFailsVerificationFails) {
  fs::remove(Dir.Path("program/gdpdu-01-09-2004.dtd"));
  const std::string out = Dir.Path("nodtd");
  EXPECT_EQ(Cli({"convert", "--output", out, Dir.Path("card")}), 1);
  const std::string log = ReadFile(out + "/gobdlog.txt");
  EXPECT_TRUE(InOrder(log, {"Pr\xFC"
                            "fung des Exports",
                            "index.xml: Die DTD gdpdu-01-09-2004.dtd fehlt",
                            "Pr\xFC"
                            "fung nicht bestanden: ",
                            "ZUSAMMENFASSUNG", "Es gibt"}))
      << log;
  EXPECT_TRUE(ChecksumListHolds(out));
}

}  // namespace
}  // namespace jornavo::test

namespace jornavo::test {
namespace {

// The check report of a journal with gaps: missing numbers as ranges, the calendar, every file
// explained, one self-contained page that SHA256SUMS covers.
TEST_F(ExportVerifyTest, TheCheckReportShowsGapsAsRangesAndExplainsEveryFile) {
  WriteJournal(Dir.Path("gaps/EJFILE.SDA"),
               CashJournal(mtTR4200, "TR-4200", {2, 3, 7, 8, 9, 12, 13}));
  const std::string out = Dir.Path("gaps-export");
  ASSERT_EQ(Cli({"convert", "--output", out, Dir.Path("gaps/EJFILE.SDA")}), 0) << Out;
  const std::string html = ReadFile(out + "/pruefprotokoll.html");
  EXPECT_TRUE(
      InOrder(html, {"Pr\xC3\xBC"
                     "fung bestanden: keine Befunde",
                     "RawData/EJFILE.SDA", "<th>SHA-256</th>", "TR-4200 V1.2",
                     "<th>Bonnummern</th><td>1-3, 7-9, 12-13</td>", "<b>5 fehlen:</b> 4-6, 10-11",
                     "<svg class=\"cal\"", "Dateien des Exports", "<td>EJ20210323_0000.dtu</td>",
                     "<td>RawData/EJFILE.SDA</td>", "<td>SHA256SUMS</td>",
                     "<td>gdpdu-01-09-2004.dtd</td>", "<td>gobdlog.txt</td>", "<td>index.xml</td>",
                     "<td>pruefprotokoll.html</td>", "<td>readme.txt</td>"}));
  // The digest shown is the one SHA256SUMS holds for the copy.
  const std::string sums = ReadFile(out + "/SHA256SUMS");
  const std::string digest = sums.substr(sums.find("  RawData/EJFILE.SDA") - 64, 64);
  EXPECT_NE(html.find(digest), std::string::npos);
  // Nothing that needs a network or runs: no script, no external reference.
  for (const char* banned : {"<script", "src=", "href=", "@import", "url("}) {
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
  }
  EXPECT_NE(sums.find("  pruefprotokoll.html\n"), std::string::npos);
  EXPECT_EQ(Cli({"verify", out}), 0) << Out;
  // In English when the run is.
  ASSERT_EQ(
      Cli({"convert", "--language", "en", "--output", Dir.Path("en"), Dir.Path("gaps/EJFILE.SDA")}),
      0);
  EXPECT_TRUE(InOrder(ReadFile(Dir.Path("en/pruefprotokoll.html")),
                      {"<html lang=\"en\">", "Check report of the data export",
                       "Verification passed: no findings", "<b>5 missing:</b> 4-6, 10-11"}));
}

}  // namespace
}  // namespace jornavo::test
