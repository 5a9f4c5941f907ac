// UnitModelTypeTest -- the printed model names and the three families, by ordinal.
#include <gtest/gtest.h>

#include "util/UnitModelType.h"

namespace jornavo {
namespace {

// Runs one table of models through the name lookup and the three family tests. Ordinals are
// checked as well, so an enumerator inserted in the middle fails here.
TEST(UnitModelType, NamesAndFamiliesOfEveryModel) {
  const struct {
    TModelType model;
    int ordinal;
    const char* name;
    char family;  // K, T, Z or - (none)
  } cases[] = {
      {mtNotSet, 0, "", '-'},
      {mtKMC190, 1, "KM-C190", 'K'},
      {mtTR610, 2, "TR-610", 'T'},
      {mtTR4200, 3, "TR-4200", 'T'},
      {mtZBF241, 4, "ZB-F241", 'Z'},
      {mtZBF311321, 5, "ZB-F311/F321", 'Z'},
      {mtZBF411, 6, "ZB-F411", 'Z'},
      {mtTR4215, 7, "TR-4215", 'T'},
      {mtKMC520_530, 8, "KM-C520/C530", 'K'},
      {mtZBF281, 9, "ZB-F281", 'Z'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.model), c.ordinal) << c.name;
    EXPECT_EQ(ModelTypeName(c.model), c.name) << c.ordinal;
    // All three tests run on each row, so a model in two families fails, and '-' demands three
    // times false. Families are no ordinal ranges: T holds 2, 3 and 7.
    EXPECT_EQ(IsKMCFamily(c.model), c.family == 'K') << c.ordinal;
    EXPECT_EQ(IsTRFamily(c.model), c.family == 'T') << c.ordinal;
    EXPECT_EQ(IsZBFFamily(c.model), c.family == 'Z') << c.ordinal;
  }
  // A value outside the enumerators gets an empty name, as mtNotSet does.
  EXPECT_EQ(ModelTypeName(static_cast<TModelType>(42)), "");
}

}  // namespace
}  // namespace jornavo
