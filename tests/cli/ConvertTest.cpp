// ConvertTest -- whole conversions through jornavo-cli: CSV rows, archives, index.xml, RawData,
// the session log and gobdlog.txt, the exit status, and the program's own wiring.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "app/UnitGlobals.h"
#include "cli/ExportSnapshot.h"
#include "run/RunFixture.h"
#include "run/RunJournals.h"
#include "run/UnitBatchRun.h"
#include "support/ArchiveContents.h"
#include "support/CsvRow.h"
#include "support/ExportTools.h"
#include "support/JournalBuilder.h"
#include "support/ShellCommand.h"
#include "support/Symlinks.h"
#include "support/ThreadLimit.h"
#include "util/UnitUTF8.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

class ConvertTest : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    fs::copy_file(JORNAVO_DTD_FILE, Dir.Path("program/gdpdu-01-09-2004.dtd"));
    // A card with a journal of each of two models, and a live copy the search must skip.
    Tr = Dir.Path("card/KORAX/EJ/ECRXXX/A/EJFILE.SDA");
    Kmc = Dir.Path("card/KORAX/EJ/ECRXXX/B/ejfile.sda");
    WriteJournal(Tr, CashJournal(mtTR4200, "TR-4200", {2, 3}));
    WriteJournal(Kmc, CashJournal(mtKMC190, "KM-C190", {2, 5}));
    WriteJournal(Dir.Path("card/KORAX/EJ/ONLINE/EJFILE.SDA"),
                 CashJournal(mtTR4200, "TR-4200", {9}));
  }

  // Every export a test made carries checksums that sha256sum itself accepts.
  void TearDown() override {
    for (const auto& entry : fs::recursive_directory_iterator(Utf8Path(Dir.Path()))) {
      if (entry.path().filename() != "SHA256SUMS") continue;
      const std::string folder = Utf8String(entry.path().parent_path());
      EXPECT_TRUE(ChecksumListHolds(folder)) << folder;
    }
    CliRunTest::TearDown();
  }

  // Whether the archive `dtu` opens with exactly the bytes `password`: by bsdtar where there is
  // one, else by the program's own reader.
  static bool OpensWith(const std::string& dtu, const std::string& password) {
    if (!kPosixTools) return ArchiveEntryBytes(dtu, "EJ20210323_0000.csv", password).has_value();
    return Shell("bsdtar -xOf " + Quoted(dtu) + " --passphrase " + Quoted(password) +
                 " >/dev/null 2>&1") == 0;
  }

  // The session log of the run (the one file below logs/).
  std::string SessionLogText() {
    for (const auto& entry : fs::recursive_directory_iterator(Dir.Path("data/logs"))) {
      if (entry.path().extension() == ".log") return ReadFile(entry.path().string());
    }
    return std::string();
  }

  std::string Tr;
  std::string Kmc;
  const std::string Export = Dir.Path("export");
};

TEST_F(ConvertTest, ExtractionModeWritesEveryRowByteForByte) {
  ASSERT_EQ(Cli({"convert", "--output", Export, "--extract-mode", Dir.Path("card")}), 0)
      << Err << Out;
  const std::string header = GermanHeaderRow() + "\r\n";
  EXPECT_EQ(ReadFile(Export + "/EJ20210323_0000.csv"),
            header + CashRow(2) + "\r\n" + CashRow(3) + "\r\n");
  EXPECT_EQ(ReadFile(Export + "/EJ20210323_0001.csv"),
            header + CashRow(2) + "\r\n" + CashRow(5) + "\r\n");
  EXPECT_FALSE(Exists(Export + "/EJ20210323_0002.csv"));  // the ONLINE copy is not converted
  EXPECT_FALSE(Exists(Export + "/EJ20210323_0000.dtu"));
  EXPECT_FALSE(Exists(Export + "/index.xml"));

  const std::string log = SessionLogText();
  EXPECT_TRUE(InOrder(
      log,
      {"Programmstart", "Extraktionsmodus", "Starte Verarbeitung", "Lese Datei \"" + Tr + "\".",
       "Kassenmodell: TR-4200 V1.2\r\n", "Gesamtanzahl Bons: 3", "Umsatzrelevante Bons: 2",
       "Schreibe Zieldatei \"" + Native(Export + "/EJ20210323_0000.csv") + "\"",
       "Lese Datei \"" + Kmc + "\".", "Kassenmodell: KM-C190 V1.2\r\n",
       "Die Bonnummern sind unvollst\xE4ndig: Es fehlen 2 Bon(s)", "Fehlende Bonnummern:3,4\r\n",
       "Schreibe Zieldatei \"" + Native(Export + "/EJ20210323_0001.csv") + "\"", "ZUSAMMENFASSUNG",
       "Es sind 2 Hinweise vorhanden.", "Programmende"}));
  // gobdlog.txt is the log as it stood at the end of the run, before the closing entries.
  const std::string gobdlog = ReadFile(Export + "/gobdlog.txt");
  EXPECT_EQ(log.substr(0, gobdlog.size()), gobdlog);
  EXPECT_TRUE(InOrder(gobdlog, {"ZUSAMMENFASSUNG", "Es sind 2 Hinweise vorhanden."}));
  EXPECT_EQ(gobdlog.find("Programmende"), std::string::npos);
  EXPECT_TRUE(InOrder(Out, {"ZUSAMMENFASSUNG", "Ausgabeordner: " + Native(Export + "/")}));
}

TEST_F(ConvertTest, ArchivesIndexAndRawDataPassIndependentTools) {
  ASSERT_EQ(Cli({"convert", "--output", Export, Tr, Kmc}), 0) << Err << Out;
  const std::string password = Quoted(DefaultArchivePassword);
  const struct {
    const char* name;
    std::vector<uint32_t> numbers;
  } files[] = {{"EJ20210323_0000", {2, 3}}, {"EJ20210323_0001", {2, 5}}};
  SKIP_WITHOUT_POSIX_TOOLS();
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string dtu = Export + "/" + f.name + ".dtu";
    const std::string csv = std::string(f.name) + ".csv";
    EXPECT_FALSE(Exists(Export + "/" + csv));
    std::string expected;
    for (uint32_t n : f.numbers)
      expected += CashRow(n) + "\r\n";

    const std::string sevenZip = Dir.Path(std::string(f.name) + ".7z.out");
    EXPECT_EQ(Shell("7zz t -p" + password + " " + Quoted(dtu) + " >/dev/null"), 0);
    EXPECT_EQ(Shell("7zz e -so -p" + password + " " + Quoted(dtu) + " > " + Quoted(sevenZip) +
                    " 2>/dev/null"),
              0);
    EXPECT_EQ(ReadFile(sevenZip), expected);
    // A wrong password must not open it: the entry is really encrypted.
    EXPECT_NE(Shell("7zz t -pwrong " + Quoted(dtu) + " >/dev/null 2>&1"), 0);

    const std::string list = Dir.Path(std::string(f.name) + ".list");
    const std::string bsd = Dir.Path(std::string(f.name) + ".bsd.out");
    EXPECT_EQ(Shell("bsdtar -tf " + Quoted(dtu) + " > " + Quoted(list)), 0);
    EXPECT_EQ(ReadFile(list), csv + "\n");  // one entry, under its bare file name
    EXPECT_EQ(
        Shell("bsdtar -xOf " + Quoted(dtu) + " --passphrase " + password + " > " + Quoted(bsd)), 0);
    EXPECT_EQ(ReadFile(bsd), expected);
  }

  EXPECT_TRUE(Exists(Export + "/gdpdu-01-09-2004.dtd"));
  EXPECT_TRUE(Exists(Export + "/readme.txt"));
  EXPECT_EQ(Shell("cd " + Quoted(Export) + " && xmllint --noout --valid index.xml 2>/dev/null"), 0);
  EXPECT_TRUE(
      InOrder(ReadFile(Export + "/index.xml"), {"EJ20210323_0000.csv", "EJ20210323_0001.csv"}));

  EXPECT_EQ(ReadFile(Export + "/RawData/ECRXXX/A/EJFILE.SDA"), ReadFile(Tr));
  EXPECT_EQ(ReadFile(Export + "/RawData/ECRXXX/B/ejfile.sda"), ReadFile(Kmc));
  EXPECT_TRUE(InOrder(ReadFile(Export + "/gobdlog.txt"), {"ZUSAMMENFASSUNG"}));
  // The password is a secret: never in the log.
  EXPECT_EQ(SessionLogText().find(DefaultArchivePassword), std::string::npos);
}

TEST_F(ConvertTest, DestGivesATimestampedFolderAndSettingsAreRead) {
  platform::WriteWholeFile(Dir.Path("data/jornavo.ini"),
                           "[UI]\r\nLanguage=2\r\n[CONVERT]\r\nArchivePassword=geheim 1\r\n");
  ASSERT_EQ(Cli({"convert", "--dest", Dir.Path("base"), Kmc}), 0) << Err << Out;
  const std::string folder = Dir.Path("base/20210323_142501");
  EXPECT_EQ(TimestampedFolder(Dir.Path("base"), PinnedNow()), folder);
  ASSERT_TRUE(Exists(folder + "/EJ20210323_0000.dtu"));
  EXPECT_TRUE(OpensWith(folder + "/EJ20210323_0000.dtu", "geheim 1"));
  // UI/Language=2: the log is English; --language overrides the setting.
  EXPECT_TRUE(InOrder(ReadFile(folder + "/gobdlog.txt"), {"SUMMARY"}))
      << ReadFile(folder + "/gobdlog.txt");
  ASSERT_EQ(Cli({"convert", "--output", Export, "--language", "de", Kmc}), 0) << Err;
  EXPECT_TRUE(InOrder(ReadFile(Export + "/gobdlog.txt"), {"ZUSAMMENFASSUNG"}));
}

// A password with letters outside ASCII keeps its Windows-1252 bytes; the log warns about it
// without showing it.
TEST_F(ConvertTest, PasswordOutsideAsciiIsKeptAndWarnedAboutWithoutShowingIt) {
  const struct {
    std::string password;  // as the settings file holds it: Windows-1252
    std::vector<std::string> args;
    bool warned;
  } cases[] = {
      {"Gr\xFC\xDF"
       "e \x80 5",
       {},
       true},
      {"Gr\xFC\xDF"
       "e \x80 5",
       {"--language", "en"},
       true},
      {"Gr\xFC\xDF"
       "e \x80 5",
       {"--extract-mode"},
       false},  // no archive, no password
      {"plain ascii 5", {}, false},
  };
  const std::string warnings[] = {
      "Archivpasswort mit Nicht-ASCII-Zeichen: beim \xD6"
      "ffnen in Windows-1252 eingeben.",
      "Archive password with non-ASCII characters: enter them in Windows-1252 to open."};
  for (const auto& c : cases) {
    const std::string what = c.password + (c.args.empty() ? "" : " " + c.args[0]);
    fs::remove_all(Export);
    fs::remove_all(Dir.Path("data/logs"));
    platform::WriteWholeFile(Dir.Path("data/jornavo.ini"),
                             "[CONVERT]\r\nArchivePassword=" + c.password + "\r\n");
    std::vector<std::string> args{"convert", "--output", Export};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(Kmc);
    ASSERT_EQ(Cli(args), 0) << what << Err << Out;
    const std::string log = SessionLogText();
    const bool english = !c.args.empty() && c.args[0] == "--language";
    EXPECT_EQ(log.find(warnings[english ? 1 : 0]) != std::string::npos, c.warned) << what << log;
    EXPECT_EQ(log.find(c.password), std::string::npos) << what;
    EXPECT_EQ(Out.find(c.password), std::string::npos) << what;
    if (std::find(c.args.begin(), c.args.end(), "--extract-mode") != c.args.end()) continue;
    // The archive opens with exactly those bytes, not with the letters typed in UTF-8.
    const std::string dtu = Export + "/EJ20210323_0000.dtu";
    EXPECT_TRUE(OpensWith(dtu, c.password)) << what;
    if (c.warned) {
      EXPECT_FALSE(OpensWith(dtu, Cp1252ToUtf8(c.password))) << what;
    }
  }
}

// A password file is UTF-8, as an editor writes it: every command reads it so, and the archives
// take its Windows-1252 bytes. A letter Windows-1252 lacks, or the password itself on the command
// line, is a usage error.
TEST_F(ConvertTest, PasswordFileIsUtf8InEveryCommand) {
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC 5";  // "Grüße € 5"
  const std::string cp1252 =
      "Gr\xFC\xDF"
      "e \x80 5";
  platform::WriteWholeFile(Dir.Path("pw.txt"), "\xEF\xBB\xBF" + utf8 + "\n");
  ASSERT_EQ(Cli({"convert", "--password-file", Dir.Path("pw.txt"), "--output", Export, Kmc}), 0)
      << Out << Err;
  EXPECT_TRUE(OpensWith(Export + "/EJ20210323_0000.dtu", cp1252));
  EXPECT_EQ(Out.find(utf8), std::string::npos);
  EXPECT_EQ(SessionLogText().find(cp1252), std::string::npos);
  EXPECT_NE(SessionLogText().find("Archivpasswort aus der Datei \"" + Dir.Path("pw.txt") + "\""),
            std::string::npos);
  EXPECT_EQ(Cli({"verify", "--password-file", Dir.Path("pw.txt"), Export}), 0) << Out;
  EXPECT_EQ(
      Cli({"extract", "--password-file", Dir.Path("pw.txt"), Export, "--to", Dir.Path("plain")}), 0)
      << Err;
  EXPECT_EQ(Cli({"verify", Export}), 1);  // the default password does not open them

  platform::WriteWholeFile(Dir.Path("greek.txt"), "\xCE\xA9mega\n");  // U+03A9
  platform::WriteWholeFile(Dir.Path("latin1.txt"), cp1252 + "\n");    // not UTF-8
  for (const char* file : {"greek.txt", "latin1.txt"}) {
    EXPECT_EQ(Cli({"convert", "--password-file", Dir.Path(file), "--output", Dir.Path("x"), Kmc}),
              2)
        << file;
    EXPECT_NE(Err.find("Windows-1252"), std::string::npos) << Err;
    EXPECT_FALSE(Exists(Dir.Path("x")));
    EXPECT_EQ(Cli({"verify", "--password-file", Dir.Path(file), Export}), 2) << file;
  }
  EXPECT_EQ(Cli({"convert", "--password", "secret", "--output", Dir.Path("x"), Kmc}), 2);
}

TEST_F(ConvertTest, FailuresGiveExitStatusOne) {
  // A missing file and a file with an invalid header; the good journal is still converted, and
  // so is what is intact of the damaged one, yet the run does not pass as clean.
  JournalBuilder bad(mtTR4200);
  bad.Receipt({.mode = 9, .ccno = 1}).Line("TR-4200").Receipt({.mode = 0xEE, .ccno = 2}).Line("X");
  const std::string badPath = Dir.Path("bad/EJFILE.SDA");
  WriteJournal(badPath, bad.Records());
  EXPECT_EQ(Cli({"convert", "--output", Export, Dir.Path("missing.sda"), badPath, Kmc}), 1);
  const std::string index = ReadFile(Export + "/index.xml");
  EXPECT_NE(index.find("EJ20210323_0001.csv"), std::string::npos);
  EXPECT_NE(index.find("EJ20210323_0002.csv"), std::string::npos);
  EXPECT_TRUE(InOrder(ReadFile(Export + "/gobdlog.txt"),
                      {"nicht gefunden.",
                       "Besch\xE4"
                       "digte Datens\xE4tze 2 bis 3 (Byte 68 bis 135) \xFC"
                       "bersprungen, "
                       "zwischen Bon #1 und Dateiende",
                       "ZUSAMMENFASSUNG", "Es gibt 2 Hinweise."}));
  // The check report names the span and gives the account of the damaged journal's records.
  const std::string report = ReadFile(Export + "/pruefprotokoll.html");
  EXPECT_NE(report.find("Datensätze 2 bis 3 (Byte 68 bis 135)"), std::string::npos);
  EXPECT_NE(report.find("Datensätze: 4 gelesen = 1 Bonköpfe + 0 in Zeilen + 0 Zeilendaten + 0 in "
                        "ausgelassenen Kopien + 1 ohne eigene Zeile + 2 beschädigt übersprungen"),
            std::string::npos);
}

// A run whose every journal fails wrote no table: the verification says so in one line and adds
// no finding (extraction mode asks for no index.xml either), and the summary counts the
// journal's own error only.
TEST_F(ConvertTest, ARunWithoutATableHasNothingToCheckAndNoFinding) {
  JournalBuilder bad(mtTR4200);  // no model in its version receipt: left out
  bad.Receipt({.mode = 9, .ccno = 1}).Line("VERSION");
  bad.Receipt({.mode = 0, .ccno = 2, .clerk = 3}).Line("BAR                     12,50", 0x1201);
  WriteJournal(Dir.Path("bad/EJFILE.SDA"), bad.Records());
  for (const bool extract : {false, true}) {
    SCOPED_TRACE(extract ? "extraction mode" : "archive mode");
    const std::string out = Dir.Path(extract ? "none-csv" : "none-dtu");
    std::vector<std::string> args{"convert", "--output", out};
    if (extract) args.push_back("--extract-mode");
    args.push_back(Dir.Path("bad/EJFILE.SDA"));
    EXPECT_EQ(Cli(args), 1);
    const std::string log = ReadFile(out + "/gobdlog.txt");
    EXPECT_TRUE(InOrder(log, {"Ung\xFCltiges Kassenmodell",
                              "Pr\xFC"
                              "fung des Exports",
                              "Keine Tabelle geschrieben \x96 nichts zu pr\xFC"
                              "fen.",
                              "ZUSAMMENFASSUNG", "Es gibt Hinweise."}))
        << log;
    EXPECT_EQ(log.find("index.xml fehlt"), std::string::npos) << log;
    EXPECT_EQ(log.find("bestanden"), std::string::npos) << log;
  }
}

TEST_F(ConvertTest, NothingFoundWritesNoOutputAtAll) {
  fs::create_directories(Dir.Path("empty/KORAX"));
  EXPECT_EQ(Cli({"convert", "--output", Export, Dir.Path("empty")}), 1);
  EXPECT_FALSE(Exists(Export));  // not even gobdlog.txt: nothing of the run exists
  EXPECT_TRUE(InOrder(SessionLogText(),
                      {"Keine Journaldatei unterhalb von",
                       "Keine Dateien selektiert. Vorhang wird ausgelassen.", "ZUSAMMENFASSUNG"}));
}

TEST_F(ConvertTest, UnwritableDestinationIsAnErrorNotASuccess) {
  platform::WriteWholeFile(Dir.Path("plainfile"), "x");
  const std::string blocked = Dir.Path("plainfile/export");  // below a file: cannot be made
  EXPECT_EQ(Cli({"convert", "--output", blocked, Kmc}), 1);
  EXPECT_TRUE(
      InOrder(SessionLogText(), {"Die Verarbeitung wurde abgebrochen: ", "Es gibt Hinweise."}));
  EXPECT_EQ(Out.find("Ausgabeordner"), std::string::npos);
}

// The check report of a journal whose counter wraps at a reset, whose first receipt has no date
// and whose reset has none either: the numbers as the journal holds them, the period of the
// dated receipts with the undated ones counted, the reset drawn on the day the counting went on,
// and a calendar that fits an A4 page.
TEST_F(ConvertTest, TheCheckReportTellsWrapsZeroDatesAndResetsAsTheJournalHasThem) {
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 9, .year = 0, .month = 0, .day = 0, .ccno = 1})
      .Line("VERSION")
      .Line("TR-4200 V1.2!");
  const auto sale = [&j](uint32_t number, int day) {
    j.Receipt({.mode = 0, .day = day, .ccno = number, .clerk = 3})
        .Line("BED. ANNA")
        .Line("BAR                     12,50", 0x1201);
  };
  sale(9998, 23);
  sale(9999, 23);
  j.Receipt({.mode = 0, .year = 0, .month = 0, .day = 0, .ccno = 0}).Line("RESET");
  sale(1, 25);
  sale(2, 25);
  const std::string journal = Dir.Path("wrap/KORAX/EJ/EJFILE.SDA");
  WriteJournal(journal, j.Records());
  ASSERT_EQ(Cli({"convert", "--output", Export, journal}), 0) << Err << Out;
  const std::string report = ReadFile(Export + "/pruefprotokoll.html");
  EXPECT_NE(report.find("<th>Bonnummern</th><td>1, 9998-9999, 1-2</td>"), std::string::npos)
      << report;
  // The period is the dated receipts' (the version receipt and the reset have no date); the
  // gap the completeness report finds from the zero date comes with the log's explanation.
  EXPECT_NE(report.find("<th>Zeitraum</th><td>23.03.2021 - 25.03.2021; 2 Bon(s) ohne Datum "
                        "(00000000)</td>"),
            std::string::npos)
      << report;
  // That range starts at the receipt without a date, not on 31.12.1899.
  EXPECT_TRUE(InOrder(report, {"<th>Fehlende Tage</th><td><b>44277 fehlen:</b> ohne Datum - "
                               "31.12.1999 (36525), ",
                               "<span class=\"note\">Es kann vorkommen, dass z.B. nach "
                               "Master-Reset das Datum des ersten Bons nicht gesetzt ist"}));
  EXPECT_EQ(report.find("31.12.1899"), std::string::npos) << report;
  // The reset is drawn: a dot in the cell of 25.03.2021.
  const size_t cell = report.find("<title>25.03.2021: 2</title></rect><circle");
  EXPECT_NE(cell, std::string::npos) << report;
  // Every calendar block fits the 180 mm of an A4 page's text (96 px to the inch).
  for (size_t at = report.find("<svg class=\"cal\""); at != std::string::npos;
       at = report.find("<svg class=\"cal\"", at + 1)) {
    const size_t w = report.find("width=\"", at) + 7;
    EXPECT_LE(std::stoi(report.substr(w)), 180 * 96 / 25.4) << report.substr(at, 200);
  }
  // Four shades, four keys; the export's name and the page numbers on every printed page.
  for (const char* key : {"k c1", "k c2", "k c3", "k c4", "k m", "k e", "k o", "k r"})
    EXPECT_NE(report.find(key), std::string::npos) << key;
  EXPECT_NE(report.find("@top-left { content: \"Pr\xC3\xBC"
                        "fprotokoll \xC2\xB7 export\""),
            std::string::npos);
  EXPECT_NE(report.find("counter(page)"), std::string::npos);
}

TEST_F(ConvertTest, PathsWithUmlautsReadRightInTheLogAndOnTheTerminal) {
  const std::string card = Dir.Path("M\xC3\xBCller");
  const std::string journal = Native(card + "/KORAX/EJ/EJFILE.SDA");
  WriteJournal(journal, CashJournal(mtKMC190, "KM-C190", {2}));
  const std::string exportDir = Dir.Path("Export \xC3\x84nderung");
  ASSERT_EQ(Cli({"convert", "--output", exportDir, card}), 0) << Err << Out;
  // gobdlog.txt is Windows-1252; stdout is UTF-8, converted once.
  EXPECT_TRUE(
      InOrder(ReadFile(exportDir + "/gobdlog.txt"),
              {"im Zielverzeichnis \"" + Dir.Dir() + "Export \xC4nderung\" gespeichert",
               "Lese Datei \"" + Dir.Dir() + Native("M\xFCller/KORAX/EJ/EJFILE.SDA") + "\"."}));
  EXPECT_TRUE(InOrder(Out, {"im Zielverzeichnis \"" + exportDir + "\" gespeichert",
                            "Lese Datei \"" + journal + "\".", "Ausgabeordner: " + exportDir}));
  // The check report is UTF-8: the path's own bytes, not taken for Windows-1252 once more.
  const std::string report = ReadFile(exportDir + "/pruefprotokoll.html");
  EXPECT_NE(report.find(journal), std::string::npos);
  EXPECT_NE(report.find(exportDir), std::string::npos);
  EXPECT_EQ(report.find("M\xC3\x83\xC2\xBC"), std::string::npos);
}

// The executable itself: usage errors, help, version, and one real conversion.
TEST_F(ConvertTest, ExecutableExitStatuses) {
  SKIP_WITHOUT_POSIX_TOOLS();  // the program is run through the shell, with its redirections
  const std::string cli = Quoted(std::string(JORNAVO_BIN_DIR) + "/jornavo-cli");
  const std::string err = Dir.Path("stderr.txt");
  const struct {
    const char* args;
    int status;
  } cases[] = {
      {"", 2},
      {"convert", 2},
      {"convert --output o", 2},
      {"convert --bogus x", 2},
      {"convert --output o --language xx x", 2},
      {"frobnicate", 2},
      {"--help", 0},
      {"--version", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shell(cli + " " + c.args + " >/dev/null 2>" + Quoted(err)), c.status) << c.args;
    const std::string text = ReadFile(err);
    if (c.status == 2) {
      EXPECT_EQ(text.rfind("jornavo-cli: ", 0), 0u) << c.args << ": " << text;
      EXPECT_EQ(text.find('\n'), text.size() - 1) << c.args << ": one line, got " << text;
    }
  }
  const std::string out = Dir.Path("stdout.txt");
  EXPECT_EQ(Shell(cli + " --version >" + Quoted(out)), 0);
  EXPECT_EQ(ReadFile(out).rfind("jornavo-cli ", 0), 0u);

  const std::string data = Quoted(Dir.Path("bindata"));
  EXPECT_EQ(Shell(cli + " convert --data-dir " + data + " --output " + Quoted(Export) + " " +
                  Quoted(Dir.Path("card")) + " >/dev/null 2>" + Quoted(err)),
            0)
      << ReadFile(err);
  EXPECT_TRUE(InOrder(ReadFile(err), {"[1/2] " + Tr, "[2/2] " + Kmc}));
  EXPECT_TRUE(Exists(Export + "/index.xml"));
  EXPECT_TRUE(Exists(Export + "/gobdlog.txt"));
  EXPECT_EQ(Shell(cli + " convert --data-dir " + data + " --output " + Quoted(Export) + " " +
                  Quoted(Dir.Path("nothing-here.sda")) + " >/dev/null 2>&1"),
            1);
}

// A register text holding quotes: a reader honouring the declared TextEncapsulator gets 30
// fields in every row and the text as printed.
TEST_F(ConvertTest, QuotesInARegisterTextKeepEveryRowAtThirtyFields) {
  const std::string text = "TEXT \"A\";\"B\" FREI";
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 9, .ccno = 1}).Line("VERSION").Line("INFO").Line("TR-4200 V1.2!");
  j.Receipt({.mode = 0, .ccno = 2, .clerk = 3})
      .Line("MUSTERLADEN")
      .Line("BED. ANNA")
      .Line("BAR                     12,50", 0x1201)
      .Line(text);
  const std::string journal = Dir.Path("quotes/EJFILE.SDA");
  WriteJournal(journal, j.Records());
  ASSERT_EQ(Cli({"convert", "--output", Export, "--extract-mode", journal}), 0) << Err << Out;

  const std::vector<std::string> rows = CrLfLines(ReadFile(Export + "/EJ20210323_0000.csv"));
  ASSERT_GE(rows.size(), 2u);
  bool textFound = false;
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string> fields = SplitCsvRow(rows[r]);
    EXPECT_EQ(fields.size(), 30u) << rows[r];
    textFound = textFound || (fields.size() == 30 && fields[13] == text);
  }
  EXPECT_TRUE(textFound) << ReadFile(Export + "/EJ20210323_0000.csv");
}

TEST_F(ConvertTest, HexItemCodesAreDeclaredAsTextInTheIndex) {
  ASSERT_EQ(Cli({"convert", "--output", Export, "--hex-item-codes", Tr}), 0) << Err << Out;
  const std::string index = ReadFile(Export + "/index.xml");
  EXPECT_TRUE(InOrder(index, {"<Name>Transaktionscode</Name>", "hexadecimal", "<AlphaNumeric />",
                              "<Name>Transaktionsbezeichnung</Name>"}));
  if (kPosixTools) {
    EXPECT_EQ(Shell("cd " + Quoted(Export) + " && xmllint --noout --valid index.xml 2>/dev/null"),
              0);
  }

  ASSERT_EQ(Cli({"convert", "--output", Dir.Path("decimal"), Tr}), 0) << Err << Out;
  EXPECT_TRUE(InOrder(
      ReadFile(Dir.Path("decimal/index.xml")),
      {"<Name>Transaktionscode</Name>", "<Numeric />", "<Name>Transaktionsbezeichnung</Name>"}));
}

// The sample card's two registers both write EJFILE.SDA: each keeps its own original.
TEST_F(ConvertTest, EveryRegisterOfTheSampleCardKeepsItsRawDataCopy) {
  const std::string card = std::string(JORNAVO_SOURCE_DIR) + "/samples/sdcard";
  ASSERT_EQ(Cli({"convert", "--output", Export, card}), 0) << Err << Out;
  const std::string ecr1 = card + "/KORAX/EJ/ECR001/EJFILE.SDA";
  const std::string ecr2 = card + "/KORAX/EJ/ECR002/EJFILE.SDA";
  ASSERT_NE(ReadFile(ecr1), ReadFile(ecr2));
  EXPECT_EQ(ReadFile(Export + "/RawData/EJFILE.SDA"), ReadFile(ecr1));
  EXPECT_EQ(ReadFile(Export + "/RawData/ECR002/EJFILE.SDA"), ReadFile(ecr2));
  size_t copies = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Export + "/RawData"))
    copies += entry.is_regular_file();
  EXPECT_EQ(copies, 2u);
  EXPECT_TRUE(
      InOrder(SessionLogText(), {"Lese Datei \"" + platform::ExpandFileName(ecr2) + "\".",
                                 Native("Kopie der Originaldatei: \"RawData/ECR002/EJFILE.SDA\" "
                                        "(\"RawData/EJFILE.SDA\" ist schon vergeben).")}));
}

// One file named several ways (beside its folder, through a link, with "..") is converted
// once: one table, one RawData copy, and a warning naming both paths for each later mention.
TEST_F(ConvertTest, EachSourceFileIsConvertedOnceHoweverItIsNamed) {
  fs::create_directories(Dir.Path("links"));
  SKIP_WITHOUT_SYMLINKS(Dir);
  fs::create_symlink(Tr, Dir.Path("links/EJFILE.SDA"));
  const std::string dotted = Dir.Path("card/KORAX/EJ/ECRXXX/B/../A/EJFILE.SDA");
  EXPECT_EQ(Cli({"convert", "--output", Export, Dir.Path("card"), Tr, Dir.Path("links/EJFILE.SDA"),
                 dotted}),
            0)
      << Out << Err;
  const std::string index = ReadFile(Export + "/index.xml");
  size_t tables = 0;
  for (size_t at = index.find("<Table>"); at != std::string::npos;
       at = index.find("<Table>", at + 1)) {
    ++tables;
  }
  EXPECT_EQ(tables, 2u) << index;  // the two journals of the card
  std::vector<std::string> copies;
  for (const auto& entry : fs::recursive_directory_iterator(Export + "/RawData")) {
    if (entry.is_regular_file()) copies.push_back(fs::relative(entry.path(), Export).string());
  }
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies, (std::vector<std::string>{"RawData/ECRXXX/A/EJFILE.SDA",
                                              "RawData/ECRXXX/B/ejfile.sda"}));
  const std::string log = SessionLogText();
  const std::string warning = "\" ist dieselbe wie \"" + Tr + "\" und wird nur einmal verarbeitet.";
  size_t warnings = 0;
  for (size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1)) {
    ++warnings;
  }
  EXPECT_EQ(warnings, 3u) << log;
  EXPECT_NE(log.find("Die Datei \"" + Dir.Path("links/EJFILE.SDA") + warning), std::string::npos)
      << log;
}

// The built program carries the published DTD in its own folder, so an export made straight
// from a fresh build validates without anything put beside the program by hand.
TEST_F(ConvertTest, BuiltProgramPutsTheDtdIntoItsExport) {
  SKIP_WITHOUT_POSIX_TOOLS();  // the program is run through the shell, and xmllint checks it
  const std::string cli = Quoted(std::string(JORNAVO_BIN_DIR) + "/jornavo-cli");
  const std::string err = Dir.Path("stderr.txt");
  ASSERT_EQ(
      Shell(cli + " convert --data-dir " + Quoted(Dir.Path("bindata")) + " --output " +
            Quoted(Export) + " " + Quoted(std::string(JORNAVO_SOURCE_DIR) + "/samples/sdcard") +
            " >/dev/null 2>" + Quoted(err)),
      0)
      << ReadFile(err);
  EXPECT_EQ(ReadFile(Export + "/gdpdu-01-09-2004.dtd"), ReadFile(JORNAVO_DTD_FILE));
  EXPECT_EQ(
      Shell("cd " + Quoted(Export) + " && xmllint --noout --valid index.xml 2>" + Quoted(err)), 0)
      << ReadFile(err);
}

// Registration receipts first..last, leaving out every `gap`-th number (the completeness
// report then has lines to write).
std::vector<uint32_t> NumbersWithGaps(uint32_t first, uint32_t last, uint32_t gap) {
  std::vector<uint32_t> numbers;
  for (uint32_t n = first; n <= last; ++n)
    if (n % gap != 0) numbers.push_back(n);
  return numbers;
}

// Five journals of two models below `card`, the third one damaged.
void WriteCardOfFive(const std::string& card) {
  WriteJournal(card + "/1/EJFILE.SDA",
               CashJournal(mtTR4200, "TR-4200", NumbersWithGaps(1, 4000, 97)));
  WriteJournal(card + "/2/EJFILE.SDA",
               CashJournal(mtKMC190, "KM-C190", NumbersWithGaps(1, 2500, 301)));
  JournalBuilder bad(mtTR4200);
  bad.Receipt({.mode = 9, .ccno = 1}).Line("TR-4200").Receipt({.mode = 0xEE, .ccno = 2}).Line("X");
  WriteJournal(card + "/3/EJFILE.SDA", bad.Records());
  WriteJournal(card + "/4/EJFILE.SDA", CashJournal(mtTR4200, "TR-4200", {5, 6, 9}));
  WriteJournal(card + "/5/EJFILE.SDA",
               CashJournal(mtKMC190, "KM-C190", NumbersWithGaps(10, 3000, 53)));
}

// Journals converted at once give exactly what one after the other gives: the same files under
// the same indexes, the same CSV bytes inside the archives, index.xml, RawData, and the session
// log with the same entries in the same order, a damaged journal among them.
TEST_F(ConvertTest, JournalsConvertedAtOnceGiveWhatASerialRunGives) {
  WriteCardOfFive(Dir.Path("multi/KORAX/EJ/ECRXXX"));

  for (const bool extract : {false, true}) {
    SCOPED_TRACE(extract ? "extraction mode" : "archive mode");
    SeenRun runs[2];
    const char* jobs[2] = {"1", "4"};
    for (int r = 0; r < 2; ++r) {
      fs::remove_all(Export);
      fs::remove_all(Dir.Path("data"));
      std::vector<std::string> args = {"convert", "--jobs", jobs[r], "--output", Export};
      if (extract) args.push_back("--extract-mode");
      args.push_back(Dir.Path("multi"));
      const int status = Cli(args);
      runs[r] = Seen(status, Export, Dir.Path("data"), Dir.Path(""));
    }
    EXPECT_EQ(runs[0].status, 1) << "the bad journal fails the run";
    EXPECT_EQ(runs[1].status, runs[0].status);
    // 5 CSV files (what is intact of the damaged journal too), 5 RawData copies, SHA256SUMS,
    // the check report, the export marker; with the archives also index.xml, readme.txt and the
    // DTD (the CSV files are kept in the data folder then, as a file of the run failed)
    ASSERT_EQ(runs[0].contents.size(), extract ? 13u : 21u);
    EXPECT_TRUE(runs[1].contents == runs[0].contents);
    for (const auto& [name, bytes] : runs[0].contents) {
      const auto other = runs[1].contents.find(name);
      EXPECT_TRUE(other != runs[1].contents.end() && other->second == bytes) << name;
    }
    EXPECT_EQ(runs[1].log, runs[0].log);
    EXPECT_TRUE(InOrder(ReadFile(Export + "/gobdlog.txt"),
                        Native(std::vector<std::string>{
                            "ECRXXX/1/EJFILE.SDA", "ECRXXX/2/EJFILE.SDA", "ECRXXX/3/EJFILE.SDA",
                            "ECRXXX/4/EJFILE.SDA", "ECRXXX/5/EJFILE.SDA", "ZUSAMMENFASSUNG"})));
  }
}

// A process at its thread limit: journal workers and compressor threads that cannot start mean
// fewer of them, down to the driver's own thread deflating and writing each archive, never a
// failed journal. The export is the one every thread gives: the same files, the same bytes
// inside the archives, the same log entries.
TEST_F(ConvertTest, ThreadsThatCannotStartMeanFewerWorkersAndTheSameExport) {
  WriteCardOfFive(Dir.Path("multi/KORAX/EJ/ECRXXX"));
  const struct Case {
    const char* name;
    int threadsAllowed;  // -1: no limit
    const char* jobs;
  } cases[] = {{"every thread", -1, "4"},
               {"two threads", 2, "4"},
               {"two threads, --jobs 1", 2, "1"},
               {"no thread", 0, "4"},
               {"no thread, --jobs 1", 0, "1"}};
  SeenRun runs[std::size(cases)];
  for (size_t r = 0; r < std::size(cases); ++r) {
    fs::remove_all(Export);
    fs::remove_all(Dir.Path("data"));
    std::optional<ThreadLimit> limit;
    if (cases[r].threadsAllowed >= 0) limit.emplace(cases[r].threadsAllowed);
    const int status =
        Cli({"convert", "--jobs", cases[r].jobs, "--output", Export, Dir.Path("multi")});
    // One journal at a time may well ask for no thread the limit could refuse.
    if (limit && std::string(cases[r].jobs) != "1") {
      EXPECT_GT(limit->Refused(), 0) << cases[r].name << ": no thread was refused";
    }
    limit.reset();
    runs[r] = Seen(status, Export, Dir.Path("data"), Dir.Path(""));
  }
  EXPECT_EQ(runs[0].status, 1) << "the bad journal fails the run";
  // 5 CSV files (kept in the data folder), 5 RawData copies, 4 archives, SHA256SUMS, the check
  // report, the marker, index.xml, readme.txt and the DTD
  ASSERT_EQ(runs[0].contents.size(), 21u);
  for (size_t r = 1; r < std::size(cases); ++r) {
    SCOPED_TRACE(cases[r].name);
    EXPECT_EQ(runs[r].status, runs[0].status);
    EXPECT_TRUE(runs[r].contents == runs[0].contents);
    for (const auto& [name, bytes] : runs[0].contents) {
      const auto other = runs[r].contents.find(name);
      EXPECT_TRUE(other != runs[r].contents.end() && other->second == bytes) << name;
    }
    EXPECT_EQ(runs[r].log, runs[0].log);
  }
}

}  // namespace
}  // namespace jornavo::test
