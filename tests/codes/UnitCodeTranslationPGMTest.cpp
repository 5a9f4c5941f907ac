// UnitCodeTranslationPGMTest -- data-file names and programming-line names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "codes/UnitCodeTranslationPGM.h"

namespace jornavo {
namespace {

// Pins two lookups to expected names: one goes from a file number to a name, the other from a line
// code plus model, flag and number. A table row holds the arguments of one call and its expected
// text, where an empty string means no name. Many rows sit at neighbouring numbers where the name
// changes or ends, so a range shifted by one shows up. The table loops use EXPECT and report each
// bad row, while the sweep over the whole code space uses ASSERT and stops at the first. The tests
// share no state.
TEST(PGMCodeName, NamesFileNumbers) {
  struct {
    int Number;
    const char* Expected;
  } const cases[] = {
      {1, "DEPT"},
      {4, "DEPT TEXT"},
      {5, "DEPT TEXT"},
      {6, "DEPT DISPLAYTEXT"},
      {18, "PLU FLAG"},
      {19, "PLU PRICE"},
      {26, "PLU PRICE"},
      {27, "PLU TEXT"},
      {58, "PLU DAILY (WASTE)"},
      {240, "PLU DAILY (WASTE)"},
      {118, "VMP DATA 1"},
      {120, "VMP DATA 3"},
      {327, "ONLINE RJE PFLD5 BUFFER"},
      {336, "ONLINE RJE PFLD5 SCHEDULE BUFFER"},
      {435, "CLOSED TRANSACTION DISPLAY ORDER BY GLU BUFFER"},
      {436, "CLOSED TRANSACTION DISPLAY MEDIA BUFFER"},
      {437, "CLOSED TRANSACTION DISPLAY ORDER BY GLU BUFFER"},
      {456, "EJ FISCAL"},
      {457, ""},
      {0, ""},
      {-1, ""},
      // A number beyond 16 bits names no file, even where its low bits would.
      {0x10001, ""},
      {-0xFFFF, ""},
  };
  // The two wide rows both keep 0x0001 in their low 16 bits, so a lookup that narrowed the number
  // first would answer DEPT for 0x10001 and for -0xFFFF.
  for (const auto& c : cases) {
    EXPECT_EQ(PGMCodeName(c.Number), c.Expected) << "number " << c.Number;
  }
}

// One call of ProgramLineName with its result, shared by the two table tests below. Rows fill the
// fields by position, so the field order must match the tables.
struct TLineCase {
  std::uint16_t Code;
  TModelType Model;
  bool Flag;
  int Number;
  const char* Expected;
};

// Numbered names count on from the first code of their range: 0x009E lies 19 after 0x008B, which
// is MONEY1, and so gives MONEY20. The media names keep two digits, so 0x00BD ends in 09.
TEST(ProgramLineName, TR610NamesByCodeAlone) {
  const TLineCase cases[] = {
      {0x0000, mtTR610, false, 0, "ARTICLE"},
      {0x000E, mtTR610, false, 0, "DIRECT KEY"},
      {0x004A, mtTR610, false, 0, "DIRECT KEY"},
      {0x0041, mtTR610, false, 0, "TAX1"},
      {0x0046, mtTR610, false, 0, "TAX6"},
      {0x008B, mtTR610, false, 0, "MONEY1"},
      {0x009E, mtTR610, false, 0, "MONEY20"},
      {0x00B2, mtTR610, false, 0, "Orderman string resource"},
      {0x00B3, mtTR610, false, 0, "Orderman string resource"},
      {0x00B4, mtTR610, false, 0, "Orderman string resource"},
      {0x00BD, mtTR610, false, 0, "ORDERMAN MEDIA 09"},
      {0x00BE, mtTR610, false, 0, "ORDERMAN MEDIA 10"},
      {0x00C8, mtTR610, false, 0, "ORDERMAN MEDIA 20"},
      {0x00DD, mtTR610, false, 0, "VAT ID"},
      {0x00DE, mtTR610, false, 0, ""},
      {0x0101, mtTR610, false, 0, ""},
      {0x0900, mtTR610, false, 0, "DECLARE & RECOVERY MA/BMA"},
      {0xFFFF, mtTR610, false, 0, ""},
      // Flag and number belong to the ZB-F241 table only.
      {0x0013, mtTR610, true, 0x02, "SERVICE CHARGE"},
      {0x0001, mtTR610, true, 0, "DEPARTMENT"},
  };
  for (const TLineCase& c : cases) {
    // The code is streamed as a decimal number, so a failure in row 0x0018 reads as code 24.
    EXPECT_EQ(ProgramLineName(c.Code, c.Model, c.Flag, c.Number), c.Expected)
        << "code " << c.Code << " flag " << c.Flag << " number " << c.Number;
  }
}

// Covers three kinds of code: some answer only with the flag set, some choose their text by the
// number, and some ignore both. Code 0x0018 has its own names for 0x12 to 0x14 and falls back to
// LOGO PRINTING for 0 and 0x15.
TEST(ProgramLineName, ZBF241LooksAtFlagAndNumber) {
  const TLineCase cases[] = {
      // Report lines (Mode 1 or 12) only.
      {0x0001, mtZBF241, true, 0, "PGM DATA REPORT1: FUNCTIONS"},
      {0x0001, mtZBF241, false, 0, ""},
      {0x0006, mtZBF241, true, 0, "ROM VERSION REPORT"},
      {0x0006, mtZBF241, false, 0x06, ""},
      // Chosen by the "#" number.
      {0x0018, mtZBF241, false, 0x12, "EURO PROGRAMMING"},
      {0x0018, mtZBF241, false, 0x13, "CURRENCY EXCHANGE DATE(LOCAL/EURO)"},
      {0x0018, mtZBF241, true, 0x14, "CURRENCY EXCHANGE TIME(LOCAL/EURO)"},
      {0x0018, mtZBF241, false, 0, "LOGO PRINTING"},
      {0x0018, mtZBF241, false, 0x15, "LOGO PRINTING"},
      {0x0013, mtZBF241, false, 0x02, "CONSECUTIVE NO."},
      {0x0013, mtZBF241, false, 0, "MACHINE NO."},
      {0x0013, mtZBF241, true, 0x03, "MACHINE NO."},
      {0x0025, mtZBF241, false, 0x76, "GENERAL Z1 RESET REPORT COUNTER"},
      {0x0025, mtZBF241, false, 0x75, "GT3 PGM"},
      // Neither flag nor number matter here.
      {0x0012, mtZBF241, false, 0, "DATE AND TIME"},
      {0x0012, mtZBF241, true, 0x76, "DATE AND TIME"},
      {0x002C, mtZBF241, false, 0, "VATID TEXT"},
      // No entry.
      {0x0000, mtZBF241, true, 0, ""},
      {0x0007, mtZBF241, true, 0, ""},
      {0x0011, mtZBF241, true, 0, ""},
      {0x002D, mtZBF241, true, 0, ""},
      {0xFFFF, mtZBF241, true, 0, ""},
      // A number can never stand in for the flag.
      {0x0001, mtZBF241, false, -1, ""},
      {0x0001, mtZBF241, false, -2, ""},
  };
  for (const TLineCase& c : cases) {
    EXPECT_EQ(ProgramLineName(c.Code, c.Model, c.Flag, c.Number), c.Expected)
        << "code " << c.Code << " flag " << c.Flag << " number " << c.Number;
  }
}

TEST(ProgramLineName, OtherModelsHaveNoTable) {
  // The flag is passed as true because ZB-F241 leaves its report lines empty without it; a model
  // wrongly sent to that table would then go unnoticed at a code such as 0x0001.
  for (TModelType model :
       {mtNotSet, mtKMC190, mtTR4200, mtTR4215, mtZBF311321, mtZBF411, mtKMC520_530, mtZBF281}) {
    // The counter is wider than the code on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
      ASSERT_EQ(ProgramLineName(static_cast<std::uint16_t>(code), model, true, 0), "")
          << ModelTypeName(model) << " code " << code;
    }
  }
}

}  // namespace
}  // namespace jornavo
