// MappedFileReleaseTest -- pages a pass over a mapped journal lets go read back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

TEST(MappedFileRelease, ReleasedBytesReadBackUnchanged) {
  TempFolder tmp;
  std::string bytes(3 * 1024 * 1024 + 123, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
  tmp.WriteFile("EJFILE.SDA", bytes);
  const auto map = platform::MappedFile::Open(tmp.Path("EJFILE.SDA"));
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->Bytes(), bytes);
  // Ranges that begin and end inside pages, one past the end, and the whole file twice.
  const std::pair<size_t, size_t> ranges[] = {
      {0, 1}, {100, 70000}, {5000, bytes.size() + 9999}, {0, bytes.size()}, {0, bytes.size()}};
  for (const auto& [begin, end] : ranges) {
    map->Release(begin, end);
    EXPECT_EQ(map->Bytes(), bytes) << "after releasing " << begin << ".." << end;
  }
}

}  // namespace
}  // namespace jornavo::test
