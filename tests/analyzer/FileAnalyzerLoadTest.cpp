// FileAnalyzerLoadTest -- records from the file, output names, fiscal test and model detection.
#include <gtest/gtest.h>

#include "analyzer/AnalyzerFixture.h"
#include "util/UnitUTF8.h"

namespace jornavo::test {
namespace {

using Loading = AnalyzerTest;

// The constructor alone loads the records: no other call comes before SrcLineCount and SrcLine.
// Records are cut wherever CR LF stands, not every 34 bytes, so a CR LF inside the data yields two
// records, and bytes after the last CR LF yield none.
TEST_F(Loading, SplitsAtEveryCrLfAndDropsAnUnterminatedTail) {
  // A whole record is 32 data bytes plus CR LF, 34 bytes in the file.
  const std::string a(32, 'a');
  std::string b(30, 'b');
  b += "\r\n";  // data bytes 31 and 32 are CR LF
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> records;
  } cases[] = {
      {"two records", a + "\r\n" + a + "\r\n", {a, a}},
      {"tail without CR LF", a + "\r\n" + "tail", {a}},
      {"CR LF inside the data", b + "\r\n", {std::string(30, 'b'), ""}},
      {"whole records around a split one",
       a + "\r\n" + a + "\r\n" + b + "\r\n" + a + "\r\n",
       {a, a, std::string(30, 'b'), "", a}},
      {"CR without LF stays in the record", "x\ry\r\n", {"x\ry"}},
      {"CR at the very end", "x\r", {}},
      {"file starting with CR LF", "\r\n" + a + "\r\n", {"", a}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    TFileAnalyzer fa(JournalOfBytes(c.bytes), 0, Params());
    std::vector<std::string> got;
    for (size_t i = 0; i < fa.SrcLineCount(); ++i)
      got.emplace_back(fa.SrcLine(i));
    EXPECT_EQ(got, c.records) << c.name;
  }
}

TEST_F(Loading, MissingFileRaisesFromTheConstructor) {
  // Loading happens during construction, so a caller has to guard the constructor call as well as
  // Execute.
  EXPECT_THROW(TFileAnalyzer(Root() + "none/EJFILE.SDA", 0, Params()), std::runtime_error);
}

TEST_F(Loading, FileOver4GiBIsRejected) {
  // Record offsets are 32-bit; a sparse file stands in for the real size.
  const std::string path = JournalOfBytes(HeaderRecord(mtTR4200, {.mode = 9}) + "\r\n");
  // 2^32 + 34 is 4294967330, past the largest 32-bit offset, 4294967295. The shift is done on a
  // uint64_t because 1 << 32 does not fit a 32-bit int.
  std::filesystem::resize_file(path, (uint64_t{1} << 32) + 34);
  try {
    TFileAnalyzer fa(path, 0, Params());
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    // Checking the message tells the size limit apart from other runtime_errors, such as the one
    // for a missing file.
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
}

// The names are ready without Execute. They join the journal's date, 23.03.2021, as 20210323 with
// the index padded to four digits: 2 gives 0002, while 12345 is wider and stays whole. A separator
// is added only where a non-empty DestPath lacks one.
TEST_F(Loading, OutputNames) {
  const std::string path = Journal(Tr4200Journal().Records());
  const std::string sep(1, platform::PathDelim);
  struct Case {
    std::string dest;
    int idx;
    std::string base;
  } cases[] = {
      {"D" + sep + "Export", 2, "D" + sep + "Export" + sep + "EJ20210323_0002"},
      {"D" + sep + "Export" + sep, 2, "D" + sep + "Export" + sep + "EJ20210323_0002"},
      {"", 0, "EJ20210323_0000"},
      {"x", 12345, "x" + sep + "EJ20210323_12345"},
  };
  for (const auto& c : cases) {
    TSelectedParams p;
    p.DestPath = c.dest;
    TFileAnalyzer fa(path, c.idx, p);
    EXPECT_EQ(fa.DestFileName(), c.base + ".csv") << c.dest;
    EXPECT_EQ(fa.ZipFileName(), c.base + ".dtu") << c.dest;
    EXPECT_EQ(fa.BackupFileName(), c.base + ".bak") << c.dest;
    EXPECT_EQ(fa.DebugListFileName(), c.base + ".dbg") << c.dest;
  }
}

TEST_F(Loading, NextSrcLineIsTheRecordAfterTheCursorUntilTheLast) {
  std::vector<std::string> seen;
  // Records 0 and 1 are the opening receipt, 2 is the new header, 3 is L1 and 4 is L2.
  JournalBuilder j = Tr4200Journal();
  j.Receipt({.mode = 0, .ccno = 2}).Line("L1").Line("L2");
  TFileAnalyzer fa(Journal(j.Records()), 0, Params());
  // The consumer runs inside Execute and reads the analyzer while its cursor is still in place;
  // the string it stores is its own copy.
  fa.SetReceiptConsumer(
      [&](std::unique_ptr<TReceipt>, TReceiptSummary&) { seen.emplace_back(fa.NextSrcLine()); });
  ASSERT_EQ(fa.Execute(), 0);
  // Handed over when the cursor reached the next header (index 2), and after the walk.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::string(fa.SrcLine(3)));
  EXPECT_EQ(seen[1], "");
}

// The whole byte counts: 0x19 shares the low digit 9 and 0x90 swaps the digits, yet both fail.
// Only record 0 is looked at, so a valid header in record 1 does not help, and without CR LF there
// is no record at all.
TEST_F(Loading, FiscalModeNeedsModeByte09First) {
  struct Case {
    const char* name;
    std::string bytes;
    bool fiscal;
  } cases[] = {
      {"0x09", HeaderRecord(mtTR4200, {.mode = 9}) + "\r\n", true},
      {"0x19", HeaderRecord(mtTR4200, {.mode = 0x19}) + "\r\n", false},
      {"0x90", HeaderRecord(mtTR4200, {.mode = 0x90}) + "\r\n", false},
      {"empty first record", "\r\n" + HeaderRecord(mtTR4200, {.mode = 9}) + "\r\n", false},
      {"no CR LF at all", HeaderRecord(mtTR4200, {.mode = 9}), false},
  };
  for (const auto& c : cases) {
    TFileAnalyzer fa(JournalOfBytes(c.bytes), 0, Params());
    EXPECT_EQ(fa.IsFiscalMode(), c.fiscal) << c.name;
  }
}

TEST_F(Loading, NonFiscalJournalLogsTheThreeEntriesAndWritesNothing) {
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 0}).Line("TR-4200");
  TFileAnalyzer fa(Journal(j.Records()), 0, Params());
  EXPECT_EQ(fa.Execute(), -1);
  const auto tail = EntriesFrom(
      "Diese Daten sind mit einer Kasse erstellt worden, die sich nicht im deutschen "
      "Fiskalmodus befindet.");
  // Exactly three entries from the first text on, so nothing more is logged after the refusal;
  // only one of them counts as a warning.
  ASSERT_EQ(tail.size(), 3u);
  EXPECT_EQ(tail[2], "das der Kasse bei Auslieferung beiliegt.");
  EXPECT_EQ(Log->WarningCount(), 1);
  EXPECT_FALSE(Exists(Dest()));
}

// Records are searched in order, and within one record the pattern order decides, not the position
// in the text. So TR-610 beats KM-C190 in the same record but loses to it from a later one. The
// name keeps its spelling and register letters such as 0x94, but drops leading blanks and the
// control byte 0x01.
TEST_F(Loading, ModelDetectionOrderAndName) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // print records after the mode-9 header
    TModelType model;
    std::string modelName;
  } cases[] = {
      {"lower case", {"ecr tr-4215 v2"}, mtTR4215, "ecr tr-4215 v2"},
      {"TR-42XX before TR-4215", {"TR-4215 TR-42XX"}, mtTR4200, "TR-4215 TR-42XX"},
      {"TR-610 first of all", {"KM-C190 TR-610"}, mtTR610, "KM-C190 TR-610"},
      {"first record decides",
       {"L", "L", "L", "KM-C190", "L", "L", "L", "L", "TR-610"},
       mtKMC190,
       "KM-C190"},
      {"KM-C530", {"  KM-C530\x01 \x94"}, mtKMC520_530, "KM-C530 \x94"},
      {"ZB-F311/F321", {"ZB-F311/F321"}, mtZBF311321, "ZB-F311/F321"},
      {"none", {"nothing here"}, mtNotSet, ""},
  };
  for (const auto& c : cases) {
    JournalBuilder j(mtTR4200);
    j.Receipt({.mode = 9});
    for (const auto& l : c.lines)
      j.Line(l);
    TFileAnalyzer fa(Journal(j.Records()), 0, Params());
    // Called directly, because Execute would end with -1 for a model the edition does not accept.
    fa.DetectModel();
    EXPECT_EQ(fa.ModelType, c.model) << c.name;
    EXPECT_EQ(fa.ModelName, c.modelName) << c.name;
  }
}

TEST_F(Loading, PatternInTheCodeBytesIsFound) {
  // "TR-610" ending in data bytes 31 and 32.
  const std::string record = std::string(26, ' ') + "TR-610";
  // recData is 2 because a header counts itself: the header plus this one record.
  TFileAnalyzer fa(Journal({HeaderRecord(mtTR610, {.mode = 9, .recData = 2}), record}), 0,
                   Params());
  fa.DetectModel();
  EXPECT_EQ(fa.ModelType, mtTR610);
}

TEST_F(Loading, ModelAcceptanceFollowsTheEdition) {
  for (bool zbf : {false, true}) {
    // IsModelAccepted is static and follows this global, so it must be set before the calls.
    ZBFEdition = zbf;
    EXPECT_FALSE(TFileAnalyzer::IsModelAccepted(mtNotSet));
    for (TModelType m : {mtKMC190, mtTR610, mtTR4200, mtTR4215, mtKMC520_530}) {
      EXPECT_EQ(TFileAnalyzer::IsModelAccepted(m), !zbf) << m;
    }
    for (TModelType m : {mtZBF241, mtZBF311321, mtZBF411, mtZBF281}) {
      EXPECT_EQ(TFileAnalyzer::IsModelAccepted(m), zbf) << m;
    }
  }
}

TEST_F(Loading, RejectedModelEndsTheFile) {
  for (const char* text : {"ZB-F411", "no model"}) {
    JournalBuilder j(mtTR4200);
    // Mode 9 gets the file past the fiscal test, so the -1 comes from the model: one text names a
    // model of the other edition, the other names none.
    j.Receipt({.mode = 9}).Line(text);
    TFileAnalyzer fa(Journal(j.Records()), 0, Params());
    EXPECT_EQ(fa.Execute(), -1) << text;
    EXPECT_EQ(fa.ReceiptCount(), 0u) << text;
  }
  // The log is shared by both passes of the loop, one error each.
  EXPECT_EQ(Log->ErrorCount(), 2);
  EXPECT_TRUE(HasEntry(Utf8ToCp1252("Ungültiges Kassenmodell. Vorgang wird ausgelassen.")));
  EXPECT_FALSE(Exists(Dest()));
}

}  // namespace
}  // namespace jornavo::test
