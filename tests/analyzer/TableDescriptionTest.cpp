// TableDescriptionTest -- the <Table> element of one CSV journal, line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analyzer/UnitTableDescription.h"
#include "app/UnitGlobals.h"
#include "util/UnitDateTime.h"
#include "util/UnitUTF8.h"

namespace jornavo {
namespace {

// Checks the lines that MakeTableDescription returns for one CSV journal: head and tail, column
// order, sample column blocks, the effect of hex item codes, and the encoding. The tests fetch the
// list through Describe and, where single columns matter, cut their lines out with Block. Whole
// lines are compared with their indentation, so a changed number of blanks fails a test. The
// result depends on the globals UILanguage and UseHexItemCodes. SetUp resets only the language, so
// a test that switches hex codes on has to switch them off itself.
class TableDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override { UILanguage = 1; }

  static std::vector<std::string> Describe(int idx = 0, TDateTime from = EncodeDate(2021, 3, 23),
                                           TDateTime to = EncodeDate(2021, 12, 31)) {
    // The head test expects the <URL> line to hold just EJ20210323_0000.csv, so the folders in
    // this path show that they are dropped.
    return MakeTableDescription("out/dir/EJ20210323_0000.csv", idx, from, to);
  }

  // The lines of the column block named `name`, indented as inside <VariableLength>.
  static std::vector<std::string> Block(const std::vector<std::string>& lines,
                                        const std::string& name) {
    // The whole line has to match, with 20 blanks: 11 before <Table>, then 3 each for
    // <VariableLength>, the column tag and its <Name>. The name of the table itself has only 14
    // blanks and is therefore not found here.
    const auto nameLine =
        std::find(lines.begin(), lines.end(), std::string(20, ' ') + "<Name>" + name + "</Name>");
    // The block starts one line above the name, so a match on the first line would have no opening
    // tag to step back to. An unknown name gives an empty block, which fails the caller's
    // comparison.
    if (nameLine == lines.begin() || nameLine == lines.end()) return {};
    std::vector<std::string> block;
    for (auto it = nameLine - 1; it != lines.end(); ++it) {
      // Cuts the 14 blanks up to <VariableLength>, so column tags keep 3 blanks and their contents
      // 6. A line shorter than 14 characters would make substr throw.
      block.push_back(it->substr(14));
      // The prefix fits both </VariablePrimaryKey> and </VariableColumn>. The closing line is
      // pushed before the break and so belongs to the block.
      if (it != nameLine - 1 && it->rfind(std::string(17, ' ') + "</Variable", 0) == 0) break;
    }
    return block;
  }
};

TEST_F(TableDescriptionTest, HeadNamesFileTableAndValidity) {
  const std::vector<std::string> lines = Describe(0);
  // Has to stop the test on a mismatch, because the fixed positions below would lie outside a
  // shorter list. The 239 lines are 16 of head, 221 of columns and 2 of tail.
  ASSERT_EQ(lines.size(), 239u);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 16);
  const std::string b(11, ' ');
  EXPECT_EQ(head, (std::vector<std::string>{
                      b + "<Table>",
                      b + "   <URL>EJ20210323_0000.csv</URL>",
                      b + "   <Name>EJ0</Name>",
                      b + "   <Description>Elektronisches Journal</Description>",
                      b + "   <Validity>",
                      b + "      <Range>",
                      b + "      <From>20210323</From>",
                      b + "      <To>20211231</To>",
                      b + "      </Range>",
                      b + "      <Format>YYYYMMDD</Format>",
                      b + "   </Validity>",
                      b + "   <ANSI />",
                      b + "   <DecimalSymbol>.</DecimalSymbol>",
                      b + "   <DigitGroupingSymbol>,</DigitGroupingSymbol>",
                      b + "   <VariableLength>",
                      b + "      <TextEncapsulator>\"</TextEncapsulator>",
                  }));
  EXPECT_EQ(lines[237], b + "   </VariableLength>");
  EXPECT_EQ(lines[238], b + "</Table>");
  for (size_t i = 0; i < lines.size(); ++i) {
    // rfind with position 0 looks at the start of the line only, so 0 means that the line begins
    // with the 11 blanks and npos that it does not.
    EXPECT_EQ(lines[i].rfind(b, 0), 0u) << "line " << i + 1;
  }

  // The index goes into the table name without padding: 0 gives EJ0 and 12 gives EJ12.
  EXPECT_EQ(Describe(12)[2], b + "   <Name>EJ12</Name>");
  UILanguage = 2;
  EXPECT_EQ(Describe()[3], b + "   <Description>Electronic journal</Description>");
}

// A TDateTime counts days from 30 December 1899, so 0 is a real day and is written as 18991230
// rather than left empty.
TEST_F(TableDescriptionTest, DateZeroIsWrittenAsDayZero) {
  const std::vector<std::string> lines = Describe(0, 0, 0);
  EXPECT_EQ(lines[6], std::string(17, ' ') + "<From>18991230</From>");
  EXPECT_EQ(lines[7], std::string(17, ' ') + "<To>18991230</To>");
}

TEST_F(TableDescriptionTest, ColumnsInCsvOrderWithSixPrimaryKeys) {
  const std::vector<std::string> lines = Describe();
  std::vector<std::string> names;
  int keys = 0;
  // Stops one line early because the body reads lines[i + 1], the <Name> line that follows an
  // opening tag.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l == std::string(17, ' ') + "<VariablePrimaryKey>") ++keys;
    // Matches the opening tags of key and plain columns alike. Closing tags start with "</", and
    // <VariableLength> has only 14 blanks, so neither is counted.
    if (l.rfind(std::string(17, ' ') + "<Variable", 0) == 0) {
      const std::string& n = lines[i + 1];
      // Skips 20 blanks and the 6 characters of <Name>, and leaves off the 7 of </Name>. For Kasse
      // the line has 38 characters, and 38 - 26 - 7 leaves 5.
      names.push_back(n.substr(26, n.size() - 26 - 7));
    }
  }
  EXPECT_EQ(keys, 6);
  // Comparing one ordered list makes a swapped or additional column fail just as a missing one
  // does.
  EXPECT_EQ(names, (std::vector<std::string>{"Folgenummer",
                                             "Kasse",
                                             "Maschinennummer",
                                             "Buchungsdatum",
                                             "Uhrzeit",
                                             "Bonnummer",
                                             "Registriermodus",
                                             "Modusbezeichnung",
                                             "Bedienernummer",
                                             "Bedienername",
                                             "GLU_Code",
                                             "Zeilennummer",
                                             "Transaktionscode",
                                             "Transaktionsbezeichnung",
                                             "Nummer",
                                             "Bezeichnung",
                                             "Warengruppennummer",
                                             "Menge",
                                             "Einzelbetrag",
                                             "Betrag",
                                             "Steuerkennzeichen",
                                             "Postenstorno",
                                             "Retoure",
                                             "Rueckgabe",
                                             "Flaschenrueckgabe",
                                             "Training",
                                             "VIP",
                                             "Bonkopie",
                                             "Recall",
                                             "Rechnung"}));
}

TEST_F(TableDescriptionTest, BlocksOfEachKind) {
  const std::vector<std::string> lines = Describe();
  // The value map of a yes/no column, 1 for Ja and 0 for Nein. Its lines stand beside the type
  // tag, not inside it, hence the 6 blanks.
  const std::string maps[] = {"      <Map>",         "      <From>1</From>", "      <To>Ja</To>",
                              "      </Map>",        "      <Map>",          "      <From>0</From>",
                              "      <To>Nein</To>", "      </Map>"};
  // One sample for each form a block can take here: a key without description, a date with its
  // format, a plain number, a number with 3 decimals, a numeric flag and a flag with value maps.
  // VIP has the same 0/1 meaning as the other flags but stays numeric and has no map. Its text
  // holds an umlaut and is converted first, since the expected lines are Windows-1252.
  struct Case {
    const char* name;
    std::vector<std::string> block;
  } cases[] = {
      {"Kasse",
       {"   <VariablePrimaryKey>", "      <Name>Kasse</Name>", "      <Numeric />",
        "   </VariablePrimaryKey>"}},
      {"Buchungsdatum",
       {"   <VariablePrimaryKey>", "      <Name>Buchungsdatum</Name>",
        "      <Description>Das Datum der Transaktion</Description>", "      <Date>",
        "         <Format>YYYYMMDD</Format>", "      </Date>", "   </VariablePrimaryKey>"}},
      {"GLU_Code",
       {"   <VariableColumn>", "      <Name>GLU_Code</Name>",
        "      <Description>Bei einer Tischbuchung (GLU), steht hier die Tischnummer (GLU = "
        "Guest Lookup)</Description>",
        "      <Numeric />", "   </VariableColumn>"}},
      {"Menge",
       {"   <VariableColumn>", "      <Name>Menge</Name>",
        "      <Description>Anzahl, wie oft Artikel/Warengruppe gebucht wurden</Description>",
        "      <Numeric>", "         <Accuracy>3</Accuracy>", "      </Numeric>",
        "   </VariableColumn>"}},
      {"VIP",
       {"   <VariableColumn>", "      <Name>VIP</Name>",
        Utf8ToCp1252("      <Description>0 = Nein, 1 = Ja, VIP-Verkauf, ohne Berechnung für den "
                     "Kunden</Description>"),
        "      <Numeric />", "   </VariableColumn>"}},
      {"Flaschenrueckgabe",
       {"   <VariableColumn>", "      <Name>Flaschenrueckgabe</Name>",
        "      <Description>0 = Nein, 1 = Ja</Description>", "      <AlphaNumeric />", maps[0],
        maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7], "   </VariableColumn>"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Block(lines, c.name), c.block) << c.name;

  // Each comparison adds 1 when it is true. Nine flag columns run from Postenstorno to Rechnung,
  // and without VIP eight remain.
  int mapped = 0;
  for (const std::string& l : lines)
    mapped += l == std::string(20, ' ') + "<To>Ja</To>";
  EXPECT_EQ(mapped, 8) << "the eight flag columns other than VIP have value maps";
}

// Hex item codes ("025E", "FFFF") are declared as text; every other line stays as it is.
TEST_F(TableDescriptionTest, HexItemCodesAreDeclaredAsText) {
  const std::vector<std::string> decimal = Describe();
  UseHexItemCodes = true;
  const std::vector<std::string> hex = Describe();
  // Reset before the first ASSERT, which would leave the test at once and carry the setting into
  // later tests.
  UseHexItemCodes = false;
  // Equal length lets the loop at the end compare both lists by the same index.
  ASSERT_EQ(hex.size(), decimal.size());

  const std::vector<std::string> decimalBlock = Block(decimal, "Transaktionscode");
  const std::vector<std::string> hexBlock = Block(hex, "Transaktionscode");
  // The five lines are opening tag, name, description, type and closing tag, so index 2 is the
  // description and index 3 the type.
  ASSERT_EQ(decimalBlock.size(), 5u);
  EXPECT_EQ(decimalBlock[3], "      <Numeric />");
  ASSERT_EQ(hexBlock.size(), 5u);
  EXPECT_EQ(hexBlock[3], "      <AlphaNumeric />");
  EXPECT_NE(hexBlock[2].find("hexadecimal"), std::string::npos) << hexBlock[2];
  EXPECT_EQ(decimalBlock[2].find("hexadecimal"), std::string::npos) << decimalBlock[2];

  // Counts differences over the whole table, which shows that the setting touches no other column.
  size_t differing = 0;
  for (size_t i = 0; i < hex.size(); ++i)
    differing += hex[i] != decimal[i];
  EXPECT_EQ(differing, 2u) << "only the description and the type of that column";
}

TEST_F(TableDescriptionTest, DescriptionsAreWindows1252) {
  const std::vector<std::string> lines = Describe();
  // The search text is plain ASCII, so the line is found whatever its encoding, and a wrong one
  // shows up in the check of the bytes below.
  const auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("die den Modus, in dem die Transaktion") != std::string::npos;
  });
  ASSERT_NE(it, lines.end());
  // Each umlaut has to be a single byte, FC or E4; in UTF-8 it would take two and the text would
  // not be found. A hex escape runs on through following hex digits, so it matters that "h" and
  // "s" are none.
  EXPECT_NE(it->find("durchgef\xFChrt wurde, repr\xE4sentiert"), std::string::npos) << *it;
}

}  // namespace
}  // namespace jornavo
