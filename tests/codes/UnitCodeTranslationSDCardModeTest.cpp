// UnitCodeTranslationSDCardModeTest -- SD-card operation names and the ZB-F241 "#" number map.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "codes/UnitCodeTranslationSDCardMode.h"

namespace jornavo {
namespace {

// Checks the operation names found by key and model, and the map that turns a "#" number into a
// line code. The same key can name different operations on different models, and an empty string
// means there is no entry. Both lookups meet for ZB-F241: 0x0140 maps to 0x0101, and either key
// gives FORMAT SD CARD.
TEST(SDCardModeName, NamesOperationsByTheModelsColumn) {
  struct {
    std::uint16_t Key;
    TModelType Model;
    const char* Expected;
  } const cases[] = {
      {0x0101, mtTR610, "SAVE ONLY SALES DATA DAILY"},
      {0x0101, mtZBF241, "FORMAT SD CARD"},
      {0x0101, mtZBF311321, "SAVE SALES DATA"},
      {0x0101, mtKMC520_530, ""},
      {0x0106, mtZBF281, "SAVE IND.PGM"},
      {0x0106, mtZBF241, ""},
      {0x0304, mtKMC190, "CLEAR LOAD ALL RAM"},
      {0x0304, mtZBF411, "SAVE ALL RAM DATA"},
      {0x0502, mtZBF311321, "FOLDER SELECTION"},
      {0x0502, mtTR4200, ""},
      // The "#" numbers of ZB-F241 are keys of its table only.
      {0x0998, mtZBF241, "LOAD SSR DATA"},
      {0x0998, mtTR4215, ""},
      {0x0140, mtZBF241, "FORMAT SD CARD"},
      {0x0999, mtZBF241, ""},
      {0x0000, mtZBF241, ""},
      {0xFFFF, mtTR610, ""},
      {0x0101, mtNotSet, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SDCardModeName(c.Key, c.Model), c.Expected)
        << "key " << c.Key << " model " << c.Model << " (" << ModelTypeName(c.Model) << ")";
  }
}

// Sweeps all 65,536 keys, since a few sample rows could not show that the model has no names at
// all.
TEST(SDCardModeName, KMC520HasNoTable) {
  for (unsigned key = 0; key <= 0xFFFF; ++key) {
    ASSERT_EQ(SDCardModeName(static_cast<std::uint16_t>(key), mtKMC520_530), "") << "key " << key;
  }
}

// A result of 0 means that the number has no line code. The row 0x10998 guards against narrowing:
// its low 16 bits are 0x0998, which would wrongly map to 0x0602.
TEST(SDCardCodeMap, MapsZBF241NumbersToTheirLineCodes) {
  struct {
    int Number;
    std::uint16_t Code;
  } const cases[] = {
      {0x0140, 0x0101},
      {0x0141, 0x0201},
      {0x0151, 0x0203},
      {0x0650, 0x0401},
      {0x0750, 0x0501},
      {0x0996, 0x0601},
      {0x0998, 0x0602},
      // Not a "#" number: line codes, neighbours, numbers beyond 16 bits.
      {0x0999, 0},
      {0x0101, 0},
      {0x0602, 0},
      {0, 0},
      {-1, 0},
      {0x10998, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SDCardCodeMap(c.Number), c.Code) << "number " << c.Number;
  }
}

}  // namespace
}  // namespace jornavo
