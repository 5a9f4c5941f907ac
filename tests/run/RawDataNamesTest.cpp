// RawDataNamesTest -- every source of a run gets its own RawData name.
#include "run/UnitRawDataNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace jornavo {
namespace {

// Checks how sources with clashing names are told apart, comparing the whole list because a name
// depends on the sources before it. The first source keeps its short name; a later one that
// clashes gets leading folders, as ECR002/EJFILE.SDA does. If such a folder occurs in another
// source, the name reaches further up, giving y/ECR002/EJFILE.SDA. Paths that resolve to one file
// have no differing folder, so their position is used: 2/, then 3/. Clashes ignore letter case,
// and a file name equal to another's folder counts too. Native adapts the expected separators to
// the platform.
TEST(RawDataNames, EverySourceOfARunKeepsItsOwnCopy) {
  const struct {
    const char* what;
    std::vector<std::string> sources;
    std::vector<std::string> names;
  } cases[] = {
      {"the sample card's two registers",
       {"/card/KORAX/EJ/ECR001/EJFILE.SDA", "/card/KORAX/EJ/ECR002/EJFILE.SDA"},
       {"EJFILE.SDA", "ECR002/EJFILE.SDA"}},
      {"unique names stay as they are",
       {"/a/KORAX/EJ/ECRXXX/2021/EJFILE.SDA", "/b/KORAX/EJ/EJFILE.SDA"},
       {"ECRXXX/2021/EJFILE.SDA", "EJFILE.SDA"}},
      {"a folder two sources share is not distinguishing",
       {"/x/ECR002/EJFILE.SDA", "/y/ECR002/EJFILE.SDA", "/z/ECR001/EJFILE.SDA"},
       {"EJFILE.SDA", "y/ECR002/EJFILE.SDA", "ECR001/EJFILE.SDA"}},
      {"names differing in letter case only",
       {"/a/EJFILE.SDA", "/b/ejfile.sda"},
       {"EJFILE.SDA", "b/ejfile.sda"}},
      {"marker tails",
       {"/m1/ECRXXX/EJFILE.SDA", "/m2/ecrxxx/EJFILE.SDA"},
       {"ECRXXX/EJFILE.SDA", "m2/ecrxxx/EJFILE.SDA"}},
      {"a name that would be a folder of another",
       {"/a/ECRXXX", "/b/ECRXXX/EJFILE.SDA"},
       {"ECRXXX", "EJFILE.SDA"}},
      {"a marker inside a folder name",
       {"/p/ECRXXX/EJFILE.SDA", "/q/ECRXXX/EJFILE.SDA", "/r/MyEcrXxx/EJFILE.SDA"},
       {"ECRXXX/EJFILE.SDA", "q/ECRXXX/EJFILE.SDA", "MyEcrXxx/EJFILE.SDA"}},
      {"the same file given twice",
       {"/a/EJFILE.SDA", "/a/./EJFILE.SDA", "/a/b/../EJFILE.SDA"},
       {"EJFILE.SDA", "2/EJFILE.SDA", "3/EJFILE.SDA"}},
      {"never outside RawData",
       {"/media/ECRXXX/../../etc/EJFILE.SDA", "/etc/EJFILE.SDA"},
       {"EJFILE.SDA", "2/EJFILE.SDA"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RawDataNames(c.sources), test::Native(c.names)) << c.what;
  }
}

}  // namespace
}  // namespace jornavo
