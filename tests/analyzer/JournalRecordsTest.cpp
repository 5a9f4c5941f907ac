// JournalRecordsTest -- records read window by window are the records of the whole file, across
// read pieces and windows, for regular and irregular records, in any order of access.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyzer/UnitJournalRecords.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

// The records as the format defines them, split the simple way.
std::vector<std::string> SplitRecords(const std::string& bytes) {
  std::vector<std::string> records;
  size_t start = 0;
  for (size_t cr; (cr = bytes.find("\r\n", start)) != std::string::npos; start = cr + 2)
    records.push_back(bytes.substr(start, cr - start));
  return records;
}

std::string RegularRecord(size_t i) {
  std::string r(32, ' ');
  for (size_t k = 0; k < 32; ++k)
    r[k] = static_cast<char>((i * 7 + k * 13) & 0xFF);
  for (char& c : r)
    if (c == '\r') c = 'R';  // a lone CR is tested on purpose below
  return r;
}

TEST(JournalRecords, WindowsGiveTheRecordsOfTheWholeFile) {
  TempFolder tmp;
  std::string regular;  // over three windows of whole 34-byte records
  for (size_t i = 0; i < 40000; ++i)
    regular += RegularRecord(i) + "\r\n";
  std::string mixed = regular.substr(0, 20000 * 34);
  mixed += std::string("short") + "\r\n" + "\r\n" + "with a lone \r inside" + "\r\n";
  mixed += std::string(3 << 20, 'x') + "\r\n";  // one record longer than a window
  // A CR LF split by the 1 MiB read pieces, then regular records again and a tail without CR LF.
  while ((mixed.size() + 1) % (1 << 20) != 0)
    mixed += 'y';
  mixed += "\r\n";
  mixed += regular.substr(0, 30000 * 34) + "tail without end";

  for (const auto& [name, bytes] : {std::pair{"regular", regular}, std::pair{"mixed", mixed}}) {
    SCOPED_TRACE(name);
    tmp.WriteFile("EJFILE.SDA", bytes);
    TJournalRecords records(tmp.Path("EJFILE.SDA"));
    const std::vector<std::string> expected = SplitRecords(bytes);
    ASSERT_EQ(records.Count(), expected.size());
    EXPECT_EQ(records.FileSize(), bytes.size());
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(records.Record(i), expected[i]) << "record " << i;
    // Backwards and in strides, so windows are loaded again and replaced.
    for (size_t i = expected.size(); i-- > 0;)
      ASSERT_EQ(records.Record(i), expected[i]) << "record " << i << " backwards";
    for (size_t i = 0; i < expected.size(); i += 9973)
      ASSERT_EQ(records.Record(expected.size() - 1 - i), expected[expected.size() - 1 - i]);
    EXPECT_TRUE(records.Record(expected.size()).empty());
  }
}

// Same size, other contents: the windows no longer hold the counted records.
TEST(JournalRecords, AFileRewrittenSinceItWasCountedIsUnreadable) {
  TempFolder tmp;
  std::string bytes;
  for (size_t i = 0; i < 40000; ++i)
    bytes += RegularRecord(i) + "\r\n";
  for (const bool regular : {true, false}) {
    SCOPED_TRACE(regular ? "regular" : "irregular");
    std::string journal = bytes;
    if (!regular) journal.insert(100, "z");
    tmp.WriteFile("EJFILE.SDA", journal);
    TJournalRecords records(tmp.Path("EJFILE.SDA"));
    std::string other = journal;
    other.replace(other.size() - 34 * 100 + 32, 2, "ab");  // a CR LF near the end is gone
    tmp.WriteFile("EJFILE.SDA", other);
    EXPECT_EQ(records.Record(0), SplitRecords(journal)[0]);
    EXPECT_THROW(
        {
          for (size_t i = 0; i < records.Count(); ++i)
            records.Record(i);
        },
        TSourceReadError);
  }
}

}  // namespace
}  // namespace jornavo::test
