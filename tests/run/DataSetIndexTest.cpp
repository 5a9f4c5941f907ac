// DataSetIndexTest -- index.xml (lines, byte form, DTD validity) and its companion files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analyzer/UnitTableDescription.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "run/RunFixture.h"
#include "run/UnitDataSetIndex.h"
#include "util/UnitDateTime.h"

namespace jornavo {
namespace {

// Builds an index of two journal tables in memory and checks it line by line, as converted bytes,
// through xmllint and as files on disk. The fixture pins the clock, chooses the language and
// creates an empty export folder; TwoTables fills the vector that FinishDataSet then closes and
// writes. Companion files come from a scratch program folder, so a test decides what can be copied
// by what it puts there. The language, the extraction flag and the fault hook are program-wide
// state, so tests put them back after changing them.
const std::string ProjectDtd = JORNAVO_DTD_FILE;

// Binary mode keeps the bytes exactly as given, with no translated line ends; an existing file is
// truncated.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class DataSetIndexTest : public test::RunTest {
 protected:
  // The base set-up runs first because it initialises the globals again; the language is chosen
  // after that. Language 1 gives the German texts expected below.
  void SetUp() override {
    RunTest::SetUp();
    UILanguage = 1;
    Dest = Dir.Path("dest") + "/";
    std::filesystem::create_directories(Dest);
  }

  // An index of two converted journals, as the run driver builds it.
  std::vector<std::string> TwoTables() const {
    std::vector<std::string> xml;
    BeginDataSet(xml);
    AddTableDescription(xml, MakeTableDescription(Dest + "EJ20210323_0000.csv", 0,
                                                  EncodeDate(2021, 1, 4), EncodeDate(2021, 3, 20)));
    // The start date 0 is 30 December 1899 as a TDateTime, so this table shows 18991230 in the
    // index.
    AddTableDescription(
        xml, MakeTableDescription(Dest + "EJ20210323_0001.csv", 1, 0, EncodeDate(2021, 3, 22)));
    return xml;
  }

  // Ends in a slash so that file names can be appended directly; FinishDataSet gets the same
  // folder without it.
  std::string Dest;
};

TEST_F(DataSetIndexTest, OpeningAndClosingLines) {
  // The stale entry shows that BeginDataSet empties the vector: were it kept, there would be 12
  // lines, not 11.
  std::vector<std::string> xml = {"left over"};
  BeginDataSet(xml);
  ASSERT_EQ(xml.size(), 11u);
  // The location line, xml[6], is compared with itself here; the two checks that follow cover its
  // start and its end. The size is asserted first so that this index exists.
  EXPECT_EQ(xml, (std::vector<std::string>{
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                     "<!DOCTYPE DataSet SYSTEM \"gdpdu-01-09-2004.dtd\">",
                     "<DataSet>",
                     "   <Version>1.0</Version>",
                     "   <DataSupplier>",
                     "       <Name>Brakvel GmbH</Name>",
                     xml[6],
                     "       <Comment>Datentraegerueberlassung nach GDPdU</Comment>",
                     "   </DataSupplier>",
                     "   <Media>",
                     "     <Name>Disk 1</Name>",
                 }));
  EXPECT_EQ(xml[6].rfind("       <Location>", 0), 0u);
  EXPECT_EQ(xml[6].substr(xml[6].size() - 11), "</Location>");
  CloseDataSet(xml);
  EXPECT_EQ(xml[11], "   </Media>");
  EXPECT_EQ(xml[12], " </DataSet>");
}

// The euro sign 0x80 becomes the three bytes E2 82 AC, while the undefined 0x81 maps to U+0081,
// written as C2 81. Each line gets a CR LF and one more follows the last, so the empty third line
// leaves three in a row at the end.
TEST_F(DataSetIndexTest, ByteFormIsUtf8WithCrLfAndAFinalEmptyLine) {
  // Windows-1252 lines: ä, the euro sign, and the five bytes the code page leaves undefined.
  const std::string bytes = IndexXmlBytes({"<a>\xE4\x80</a>", "\x81\x8D\x8F\x90\x9D", ""});
  EXPECT_EQ(bytes,
            "<a>\xC3\xA4\xE2\x82\xAC</a>\r\n"
            "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\r\n"
            "\r\n"
            "\r\n");
}

TEST_F(DataSetIndexTest, WholeIndexIsValidUnderThePublishedDtd) {
  std::vector<std::string> xml = TwoTables();
  // 11 opening lines and 239 for each table make 489; the closing lines are not added yet.
  ASSERT_EQ(xml.size(), 11u + 2 * 239u);
  FinishDataSet(xml, Dir.Path("dest"), true);
  // The program folder is empty in this test, so the DTD is placed by hand. The DOCTYPE names it
  // without a path, and xmllint resolves that relative to index.xml.
  ASSERT_TRUE(platform::CopyFile(ProjectDtd, Dest + "gdpdu-01-09-2004.dtd"));

  // std::system returns only a status, so the messages go to a file that is shown when validation
  // fails.
  const std::string cmd =
      "xmllint --noout --valid '" + Dest + "index.xml' 2>'" + Dest + "xmllint.txt'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << test::ReadFile(Dest + "xmllint.txt");

  const std::string text = test::ReadFile(Dest + "index.xml");
  // InOrder continues after the previous match, so each start date must follow the URL of its own
  // table.
  EXPECT_TRUE(
      test::InOrder(text, {"     <Name>Disk 1</Name>\r\n", "<URL>EJ20210323_0000.csv</URL>",
                           "<From>20210104</From>", "<URL>EJ20210323_0001.csv</URL>",
                           "<From>18991230</From>", "\r\n   </Media>\r\n", " </DataSet>\r\n\r\n"}));
  EXPECT_NE(text.find("durchgef\xC3\xBChrt"), std::string::npos) << "umlauts as UTF-8";
  // 17 characters: a CR LF, the 11 of the indented closing tag and two more CR LF.
  EXPECT_EQ(text.substr(text.size() - 17), "\r\n </DataSet>\r\n\r\n");
}

TEST_F(DataSetIndexTest, FinishWritesIndexReadmeAndCopiesCompanions) {
  const std::string program = Dir.Path("program") + "/";
  ASSERT_TRUE(platform::CopyFile(ProjectDtd, program + "gdpdu-01-09-2004.dtd"));
  // The explicit length of 14 keeps the NUL and what follows it; without it the string would end
  // after "MZ".
  WriteFile(program + "Xtrovo.exe", std::string("MZ\0\x01 extractor", 14));
  // Earlier outputs in the destination are replaced, never appended to.
  WriteFile(Dest + "index.xml", std::string(100000, 'x'));
  WriteFile(Dest + "readme.txt", "old");
  WriteFile(Dest + "Xtrovo.exe", "old");

  std::vector<std::string> xml = TwoTables();
  // Copied before FinishDataSet works on the vector, so the expected bytes come from closing an
  // untouched set of lines once.
  const std::vector<std::string> before = xml;
  FinishDataSet(xml, Dir.Path("dest"), true);

  std::vector<std::string> closed = before;
  CloseDataSet(closed);
  EXPECT_EQ(test::ReadFile(Dest + "index.xml"), IndexXmlBytes(closed));
  EXPECT_EQ(test::ReadFile(Dest + "gdpdu-01-09-2004.dtd"), test::ReadFile(ProjectDtd));
  EXPECT_EQ(test::ReadFile(Dest + "Xtrovo.exe"), test::ReadFile(program + "Xtrovo.exe"));
  const std::string rule(88, '-');
  // Unlike the index, the readme is expected in single-byte characters: ä is E4, not C3 A4. The
  // literal is split after \xFC because the following "be" would be read as more hex digits.
  EXPECT_EQ(test::ReadFile(Dest + "readme.txt"),
            "Datentr\xE4ger\xFC"
            "berlassung\r\n" +
                rule +
                "\r\nBitte starten Sie die Anwendung XTROVO.EXE, um die komprimierten\r\n"
                "und verschl\xFCsselten Daten zu extrahieren.\r\n" +
                rule + "\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(Dest)) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

// An export without the extraction program tells the auditor how else to open the archives, in
// the language of the rest of the file.
TEST_F(DataSetIndexTest, ReadmeWithoutTheExtractorSaysHowToOpenTheArchives) {
  const std::string rule(88, '-');
  // No extractor is put in the program folder, so the extra paragraph is expected before the
  // closing rule.
  const struct {
    int language;
    std::string text;
  } cases[] = {
      {1,
       "Datentr\xE4ger\xFC"
       "berlassung\r\n" +
           rule +
           "\r\nBitte starten Sie die Anwendung XTROVO.EXE, um die komprimierten\r\n"
           "und verschl\xFCsselten Daten zu extrahieren.\r\n"
           "\r\n"
           "XTROVO.EXE liegt diesen Daten nicht bei. Die .dtu-Dateien sind ZIP-Archive\r\n"
           "mit AES-256-Verschl\xFCsselung, die g\xE4ngige Archivprogramme (z. B. 7-Zip) mit\r\n"
           "dem getrennt \xFC"
           "bergebenen Passwort \xF6"
           "ffnen.\r\n" +
           rule + "\r\n"},
      {2, "Data carrier handover\r\n" + rule +
              "\r\nPlease start the application XTROVO.EXE to extract the compressed\r\n"
              "and encrypted data.\r\n"
              "\r\n"
              "XTROVO.EXE is not included with this data. The .dtu files are ZIP archives\r\n"
              "with AES-256 encryption that common archive programs (such as 7-Zip) open\r\n"
              "with the password handed over separately.\r\n" +
              rule + "\r\n"},
  };
  for (const auto& c : cases) {
    UILanguage = c.language;
    std::vector<std::string> xml = TwoTables();
    FinishDataSet(xml, Dir.Path("dest"), true);
    EXPECT_EQ(test::ReadFile(Dest + "readme.txt"), c.text) << "language " << c.language;
  }
  UILanguage = 1;
}

TEST_F(DataSetIndexTest, NothingIsWrittenWithoutTablesOrInExtractionMode) {
  // With the DTD available for copying, an empty destination proves that the copy step was skipped
  // too, not that its source was absent.
  ASSERT_TRUE(platform::CopyFile(ProjectDtd, Dir.Path("program") + "/gdpdu-01-09-2004.dtd"));
  // Each case sets just one of the two conditions, so either must be enough to prevent output.
  struct Case {
    const char* name;
    bool anythingAdded;
    bool extractMode;
  } cases[] = {{"no file wrote receipts", false, false}, {"extraction mode", true, true}};
  for (const Case& c : cases) {
    ExtractMode = c.extractMode;
    std::vector<std::string> xml = TwoTables();
    FinishDataSet(xml, Dir.Path("dest"), c.anythingAdded);
    EXPECT_EQ(xml.size(), 11u + 2 * 239u) << c.name << ": not closed";
    EXPECT_TRUE(std::filesystem::is_empty(Dest)) << c.name;
  }
  ExtractMode = false;
}

TEST_F(DataSetIndexTest, MissingCompanionsAreSkippedSilently) {
  std::vector<std::string> xml = TwoTables();
  EXPECT_NO_THROW(FinishDataSet(xml, Dir.Path("dest"), true));
  EXPECT_TRUE(test::Exists(Dest + "index.xml"));
  EXPECT_TRUE(test::Exists(Dest + "readme.txt"));
  EXPECT_FALSE(test::Exists(Dest + "gdpdu-01-09-2004.dtd"));
  EXPECT_FALSE(test::Exists(Dest + "Xtrovo.exe"));
}

// The files left behind show the order of the steps: index.xml, the DTD, readme.txt, then the
// extractor. When readme.txt fails, the first two are already there but Xtrovo.exe is not.
TEST_F(DataSetIndexTest, AFailedWriteRaisesAndStopsTheLaterSteps) {
  const std::string program = Dir.Path("program") + "/";
  ASSERT_TRUE(platform::CopyFile(ProjectDtd, program + "gdpdu-01-09-2004.dtd"));
  WriteFile(program + "Xtrovo.exe", "extractor");
  struct Case {
    const char* failing;  // the file whose write fails
    // Names are listed in sorted order, to match the sorted directory listing below.
    std::vector<const char*> left;
  } cases[] = {{"index.xml", {"index.xml"}},
               {"readme.txt", {"gdpdu-01-09-2004.dtd", "index.xml", "readme.txt"}}};
  for (const Case& c : cases) {
    // Files from the previous case would otherwise look like output of this one.
    std::filesystem::remove_all(Dest);
    std::filesystem::create_directories(Dest);
    WriteFile(Dest + c.failing, "earlier");
    const std::string failing = c.failing;
    // Matching part of the path also catches a temporary file whose name contains the target's.
    // The hook refers to the local name, so it must be removed before this pass ends.
    platform::SetFileFaultHook([&](platform::FileOp op, const std::string& path) {
      return op == platform::FileOp::Write && path.find(failing) != std::string::npos;
    });
    std::vector<std::string> xml = TwoTables();
    EXPECT_THROW(FinishDataSet(xml, Dir.Path("dest"), true), std::runtime_error) << c.failing;
    platform::SetFileFaultHook(nullptr);

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Dest)) {
      files.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, std::vector<std::string>(c.left.begin(), c.left.end()))
        << c.failing << ": no partial, stale or temporary file, and no later step";
    // The earlier file is replaced only by a complete successor.
    EXPECT_EQ(test::ReadFile(Dest + c.failing), "earlier") << c.failing;
  }
}

}  // namespace
}  // namespace jornavo
