// UnitCodeTranslationSRVTest -- service-mode job names by register family.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "codes/UnitCodeTranslationSRV.h"

namespace jornavo {
namespace {

// Checks the job names found by code and model, first by sample rows and then by a sweep over all
// codes for the model that is not set. One code can differ by model: 0x0106 is SSP on TR-4200 but
// SSR on ZB-F241. An empty string means no entry, which is also expected for a model value one
// past mtZBF281.
TEST(SRVCodeName, NamesJobsByTheModelsColumn) {
  struct {
    std::uint16_t Code;
    TModelType Model;
    const char* Expected;
  } const cases[] = {
      {0x0106, mtTR4200, "SSP"},
      {0x0106, mtKMC520_530, "SSR"},
      {0x0106, mtZBF241, "SSR"},
      {0x0106, mtZBF311321, "SSR"},
      {0x0106, mtZBF411, "SSR"},
      {0x0106, mtZBF281, "SSR"},
      {0x010D, mtTR610, "MEMORY INITIAL"},
      {0x010D, mtZBF281, "MEMORY INITIAL"},
      {0x010D, mtKMC520_530, ""},
      {0x0101, mtKMC190, "SYSTEM PRESET"},
      {0x0101, mtKMC520_530, "SYSTEM PRESET"},
      {0x0101, mtZBF241, ""},
      {0x0049, mtTR4215, "MASTER RESET GERMANY"},
      {0x0048, mtTR4215, ""},
      {0x0031, mtKMC190, "MASTER RESET NETHERLAND"},
      {0x0105, mtKMC520_530, "FILE"},
      {0x042C, mtTR610, "BACKUP SEND TIME OUT"},
      {0x042D, mtTR610, ""},
      {0x0000, mtTR610, ""},
      {0xFFFF, mtTR610, ""},
      {0xFFFF, mtKMC520_530, ""},
      {0xFFFF, mtZBF241, ""},
      {0x0106, mtNotSet, ""},
      {0x0106, static_cast<TModelType>(mtZBF281 + 1), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SRVCodeName(c.Code, c.Model), c.Expected)
        << "code " << c.Code << " model " << c.Model << " (" << ModelTypeName(c.Model) << ")";
  }
}

// Uses ASSERT so that a table wrongly reached by mtNotSet stops at its first named code instead of
// reporting each one.
TEST(SRVCodeName, NoTableGivesNothing) {
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    ASSERT_EQ(SRVCodeName(static_cast<std::uint16_t>(code), mtNotSet), "") << "code " << code;
  }
}

}  // namespace
}  // namespace jornavo
