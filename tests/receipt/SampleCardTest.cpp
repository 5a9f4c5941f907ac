// SampleCardTest -- the committed demo SD card is what its generator makes, and it decodes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "receipt/UnitReceipt.h"
#include "support/JournalBuilder.h"
#include "support/SampleCard.h"
#include "support/TestOwner.h"

namespace jornavo {
namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, so a missing sample shows up as a mismatch in the comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(SampleCard, CommittedFilesMatchTheGenerator) {
  for (const test::SampleJournal& journal : test::SampleCardJournals()) {
    const std::string path = std::string(JORNAVO_SOURCE_DIR) + "/samples/sdcard/" + journal.path;
    EXPECT_EQ(ReadFile(path), test::JournalBytes(journal.records))
        << path << " is out of date: run jornavo-samplecard samples/sdcard";
  }
}

TEST(SampleCard, EveryReceiptDecodesAndTheCountsTileTheFile) {
  const TModelType models[] = {mtTR4200, mtKMC190};
  const auto journals = test::SampleCardJournals();
  ASSERT_EQ(journals.size(), 2u);
  for (size_t j = 0; j < journals.size(); ++j) {
    const std::vector<std::string>& records = journals[j].records;
    SCOPED_TRACE(journals[j].path);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(static_cast<unsigned char>(records[0][0]), 0x09) << "fiscal mode: opens with mode 9";
    // One owner that already knows the model serves the whole file, so each header can be decoded
    // at construction.
    test::TestOwner owner(models[j]);
    size_t at = 0;
    int articles = 0;
    while (at < records.size()) {
      TReceipt r(&owner, 1, records[at]);
      ASSERT_TRUE(r.IsValidHeader) << "header at record " << at;
      // RecData counts the header too; a 0 would leave `at` where it is and the loop would not
      // end.
      ASSERT_GE(r.Header.RecData, 1);
      const size_t end = at + r.Header.RecData;
      ASSERT_LE(end, records.size()) << "receipt " << r.Header.CCNo;
      for (size_t k = at + 1; k < end; ++k) {
        // end - k is the number of records left including this one: with end 10 and LineDataCount
        // 2, k = 8 and k = 9 are passed as line data.
        r.AddPrintImageLine(records[k], end - k <= r.Header.LineDataCount);
      }
      r.UpdateLineData();
      // Has to follow UpdateLineData, which suppresses the data records that renumbering must
      // skip.
      r.ReNumberLines();
      for (const TLineBuffer& line : r.Items()) {
        if (line.Itemcode >= 0x200 && line.Itemcode < 0x300 && line.Code > 1000000) ++articles;
      }
      at = end;
    }
    EXPECT_EQ(articles, 1) << "the sale's article line gets its EAN from the line data";
  }
}

}  // namespace
}  // namespace jornavo
