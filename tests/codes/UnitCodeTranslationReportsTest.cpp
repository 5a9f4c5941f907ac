// UnitCodeTranslationReportsTest -- transaction and report code names by register model.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codes/UnitCodeTranslationReports.h"

namespace jornavo {
namespace {

struct TNameCase {
  std::uint16_t Code;
  TModelType Model;
  const char* Expected;
};

std::string Describe(const TNameCase& c) {
  return "code " + std::to_string(c.Code) + " model " + std::to_string(c.Model) + " (" +
         ModelTypeName(c.Model) + ")";
}

const std::vector<TModelType> kModels = {mtKMC190, mtTR610,  mtTR4200,     mtZBF241, mtZBF311321,
                                         mtZBF411, mtTR4215, mtKMC520_530, mtZBF281};

TEST(TransactionCodeName, NamesCodesByTheModelsTable) {
  const TNameCase cases[] = {
      // The same code is spelt differently in table A and in the shared rows of B and C.
      {0x0300, mtZBF241, "Z1-COUNTER"},
      {0x0300, mtZBF281, "Z1 Counter"},
      {0x0300, mtTR4200, "Z1 Counter"},
      // Counted ranges: the number follows the code, also when it sits inside the text.
      {0x0301, mtZBF241, "GT1"},
      {0x0302, mtZBF241, "GT2"},
      {0x0303, mtKMC190, "GT3"},
      {0x0304, mtZBF241, ""},
      {0x0304, mtZBF411, "TRAINING GT"},
      {0x0341, mtTR610, "DEPT GROUP 17 TTL"},
      {0x0345, mtZBF241, "TAX 4 SBTTL"},
      {0x0346, mtZBF241, ""},
      {0x0347, mtZBF311321, "TAX 6 SBTTL"},
      {0x3A06, mtTR4215, "VIP1 SALES TAXABLE 6 AMOUNT"},
      {0xF30A, mtTR610, "GROUP DISCOUNT10 ST"},
      // Departments: 0x0400 is no department; table A counts to 255, B and C to 99.
      {0x0400, mtZBF241, ""},
      {0x0401, mtZBF241, "DEPT 1"},
      {0x0401, mtZBF411, "DEPT 1"},
      {0x0401, mtKMC190, "DEPT 1"},
      {0x0463, mtKMC190, "DEPT 99"},
      {0x0464, mtKMC190, ""},
      {0x04FF, mtZBF241, "DEPT 255"},
      // Past the departments of B and C, 0x04FF lies among their clerks.
      {0x04FF, mtZBF411, "CLERK 143"},
      {0x04FF, mtKMC190, "CLERK 143"},
      {0x0500, mtZBF241, ""},
      // Clerks exist in B and C only; in A the code still lies in the department range.
      {0x0470, mtZBF311321, ""},
      {0x0470, mtKMC520_530, ""},
      {0x0471, mtZBF311321, "CLERK 1"},
      {0x0471, mtKMC520_530, "CLERK 1"},
      {0x056F, mtZBF281, "CLERK 255"},
      {0x056F, mtTR4200, "CLERK 255"},
      {0x0570, mtTR4200, ""},
      {0x0471, mtZBF241, "DEPT 113"},
      // Codes that the further rows of B and C name differently.
      {0xF301, mtZBF241, "(+)DEPT TOTAL"},
      {0xF301, mtZBF311321, "(+)DEPT TOTAL"},
      {0xF301, mtTR610, "GROUP DISCOUNT1 ST"},
      {0xF30B, mtTR610, "(+)DEPT TOTAL"},
      {0xF30B, mtZBF241, ""},
      {0xF30B, mtZBF411, ""},
      {0xF30E, mtZBF241, "MDS SBTL"},
      {0xF30E, mtZBF411, "MDSE SBTL"},
      {0xF30E, mtKMC190, "HASH (-)DPT TOTAL"},
      // "reserved" is a real entry of table C only.
      {0x030B, mtTR4200, "reserved"},
      {0x030F, mtKMC520_530, "reserved"},
      {0x0310, mtTR4200, "GENERAL Z1"},
      {0x032F, mtKMC190, "reserved"},
      {0x030B, mtZBF241, ""},
      {0x030B, mtZBF281, ""},
      // Texts with "%" are names, never formats.
      {0x1001, mtZBF241, "%"},
      {0x1001, mtZBF411, "%1"},
      {0x1001, mtTR610, "%1"},
      {0x1009, mtTR610, "%9"},
      {0x1009, mtZBF411, ""},
      {0x1082, mtZBF411, "%2 (ST)"},
      {0x190A, mtKMC190, "GROUP DISCOUNT%10"},
      {0xF354, mtTR4215, "LABOR%"},
      // Neither the empty code nor "no code" has a name.
      {0x0000, mtZBF241, ""},
      {0xFFFF, mtTR610, ""},
  };
  for (const TNameCase& c : cases) {
    EXPECT_EQ(TransactionCodeName(c.Code, c.Model), c.Expected) << Describe(c);
  }
}

TEST(TransactionCodeName, NoTableGivesNothing) {
  for (TModelType model : {mtNotSet, static_cast<TModelType>(mtZBF281 + 1)}) {
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
      ASSERT_EQ(TransactionCodeName(static_cast<std::uint16_t>(code), model), "")
          << "model " << model << " code " << code;
    }
  }
  for (TModelType model : kModels) {
    EXPECT_EQ(TransactionCodeName(0x0000, model), "") << ModelTypeName(model);
    EXPECT_EQ(TransactionCodeName(0xFFFF, model), "") << ModelTypeName(model);
  }
}

// The models that share a table must agree on every code.
void ExpectSameNames(std::string (*lookup)(std::uint16_t, TModelType),
                     const std::vector<TModelType>& models) {
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    const auto key = static_cast<std::uint16_t>(code);
    const std::string first = lookup(key, models.front());
    for (TModelType model : models) {
      ASSERT_EQ(lookup(key, model), first) << ModelTypeName(model) << " code " << code;
    }
  }
}

TEST(TransactionCodeName, ModelsOfOneTableAgree) {
  ExpectSameNames(TransactionCodeName, {mtZBF311321, mtZBF411, mtZBF281});
  ExpectSameNames(TransactionCodeName, {mtKMC190, mtTR610, mtTR4200, mtTR4215, mtKMC520_530});
}

TEST(ReportName, NamesReportsByTheModelsColumn) {
  const TNameCase cases[] = {
      {0x0001, mtZBF241, "GENERAL"},
      {0x0003, mtTR4200, "DEPT ALL"},
      {0x0003, mtKMC520_530, "DEPT/GROUP"},
      {0x0003, mtZBF411, "DEPT"},
      {0x0003, mtZBF241, ""},
      {0x0047, mtKMC190, "CLOSED TRANSACTION"},
      {0x0047, mtZBF281, "SCM(+)"},
      {0x0047, mtKMC520_530, ""},
      {0x00B0, mtZBF241, "ELECTRONIC JOURNAL (LATEST 10 RECS)"},
      {0x00B0, mtKMC190, ""},
      {0x00B0, mtZBF311321, ""},
      {0x0025, mtTR610, "STACKDE REPORT 2"},
      {0x0025, mtKMC190, "STACKDE REPORT 2"},
      {0x0025, mtKMC520_530, "STACKDE REPORT 2"},
      {0x0025, mtZBF411, ""},
      {0x000D, mtTR4215, "PLU_ZERO_SALES"},
      {0x000D, mtKMC520_530, "PLU ZERO SALES"},
      {0x000D, mtZBF311321, "0 SALES"},
      {0x00A0, mtZBF281, "ELECTRONIC JOURNAL"},
      {0x00C1, mtTR4200, "XZ_RESET_CLEAR"},
      // Gaps between the report codes and the codes around them.
      {0x000B, mtKMC190, ""},
      {0x0000, mtKMC190, ""},
      {0x00C2, mtKMC190, ""},
      {0xFFFF, mtZBF241, ""},
      {0x0001, mtNotSet, ""},
      {0x0001, static_cast<TModelType>(15), ""},
  };
  for (const TNameCase& c : cases) {
    EXPECT_EQ(ReportName(c.Code, c.Model), c.Expected) << Describe(c);
  }
}

TEST(ReportName, ModelsOfOneColumnAgree) {
  ExpectSameNames(ReportName, {mtKMC190, mtTR610, mtTR4200, mtTR4215});
  ExpectSameNames(ReportName, {mtZBF311321, mtZBF411, mtZBF281});
}

// Report lines ask for the report name first and the transaction name second: for any one code
// at most one of them may answer.
TEST(ReportName, NeverCompetesWithATransactionName) {
  for (TModelType model : kModels) {
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
      const auto key = static_cast<std::uint16_t>(code);
      if (ReportName(key, model).empty()) continue;
      ASSERT_EQ(TransactionCodeName(key, model), "") << ModelTypeName(model) << " code " << code;
    }
  }
}

}  // namespace
}  // namespace jornavo
