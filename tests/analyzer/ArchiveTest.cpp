// ArchiveTest -- the archive packed while its CSV is written: buffer edges, a worker that fails
// midway, and an archive given up before its end.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "analyzer/UnitArchive.h"
#include "support/ArchiveContents.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"
#include "support/ThreadLimit.h"

namespace jornavo::test {
namespace {

constexpr size_t kMiB = size_t{1} << 20;
const char* const kPassword = "pw-for-tests";

// Bytes that deflate cannot shrink, so the archive on disk grows as fast as the entry.
std::string RandomBytes(size_t size) {
  std::mt19937 gen(42);
  std::string bytes(size, '\0');
  for (char& c : bytes)
    c = static_cast<char>(gen());
  return bytes;
}

// Hands `bytes` over in pieces that do not line up with the archive's buffers.
void WriteInPieces(TArchiveStream& archive, const std::string& bytes) {
  constexpr size_t kPiece = (size_t{1} << 18) + 3;
  for (size_t pos = 0; pos < bytes.size(); pos += kPiece)
    archive.Write(std::string_view(bytes).substr(pos, kPiece));
}

// The entry "j.csv" of `zip` as 7-Zip unpacks it; where 7-Zip is missing, as the program's own
// reader does. Nothing when the archive does not open.
std::optional<std::string> Unpacked(const TempFolder& tmp, const std::string& zip) {
  return UnpackedEntry(zip, "j.csv", kPassword, tmp.Path("out"));
}

std::vector<std::string> Names(const TempFolder& tmp) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tmp.Path("")))
    names.push_back(e.path().filename().string());
  return names;
}

TEST(ArchiveStream, EntryHoldsExactlyTheBytesAcrossBufferEdges) {
  struct Case {
    const char* name;
    size_t size;
  } cases[] = {
      {"one byte", 1},
      {"exactly one buffer", kMiB},
      {"more than the queue, not on an edge", 6 * kMiB + 1},
  };
  for (const auto& c : cases) {
    TempFolder tmp;
    const std::string bytes = RandomBytes(c.size);
    {
      TArchiveStream archive(tmp.Path("j.dtu"), tmp.Path("j.csv"), kPassword);
      WriteInPieces(archive, bytes);
      archive.Finish();
    }
    EXPECT_EQ(Names(tmp), std::vector<std::string>{"j.dtu"}) << c.name;
    const auto unpacked = Unpacked(tmp, tmp.Path("j.dtu"));
    ASSERT_TRUE(unpacked.has_value()) << c.name;
    EXPECT_TRUE(*unpacked == bytes) << c.name << ": " << unpacked->size();
  }
}

// With no thread to start, neither a compressor nor the worker, the caller's thread deflates the
// bytes and writes the archive at Finish: the entry is the same. Given up, it leaves nothing.
TEST(ArchiveStream, WithoutAnyThreadTheCallerWritesTheSameArchive) {
  for (const size_t size : {size_t{1}, 6 * kMiB + 1}) {
    TempFolder tmp;
    const std::string bytes = RandomBytes(size);
    {
      ThreadLimit limit(0);
      TArchiveStream archive(tmp.Path("j.dtu"), tmp.Path("j.csv"), kPassword);
      WriteInPieces(archive, bytes);
      archive.Finish();
      EXPECT_GE(limit.Refused(), 2) << "a compressor and the worker were asked for";
    }
    EXPECT_EQ(Names(tmp), std::vector<std::string>{"j.dtu"}) << size;
    const auto unpacked = Unpacked(tmp, tmp.Path("j.dtu"));
    ASSERT_TRUE(unpacked.has_value()) << size;
    EXPECT_TRUE(*unpacked == bytes) << size << ": " << unpacked->size();
  }
  TempFolder tmp;
  {
    ThreadLimit limit(0);
    TArchiveStream archive(tmp.Path("j.dtu"), tmp.Path("j.csv"), kPassword);
    WriteInPieces(archive, RandomBytes(3 * kMiB));
    archive.Abort();
  }
  EXPECT_EQ(Names(tmp), std::vector<std::string>{});
}

#ifndef _WIN32
// A file-size limit in this process makes the worker's writes fail as a full disk would, while
// bytes keep coming: the writer must not wait for a worker that has gone. Windows has no such
// limit; there the fault tests' injected write failures stand in for it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    FOldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    const rlimit limit{bytes, FOld.rlim_max};
    FSet = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    ::signal(SIGXFSZ, FOldHandler);
  }
  bool Set() const { return FSet; }

 private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
  bool FSet = false;
};

TEST(ArchiveStream, WorkerFailingMidwayIsRaisedAtFinishAndLeavesNothing) {
  TempFolder tmp;
  const std::string zip = tmp.Path("j.dtu");
  const std::string bytes = RandomBytes(24 * kMiB);
  TArchiveStream archive(zip, tmp.Path("j.csv"), kPassword);
  {
    FileSizeLimit limit(2 * kMiB);
    ASSERT_TRUE(limit.Set());
    WriteInPieces(archive, bytes);
    try {
      archive.Finish();
      ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& e) {
      // The system's reason, in the user's language, naming the archive.
      EXPECT_EQ(std::string(e.what()), "Die Datei \"" + zip +
                                           "\" kann nicht geschrieben werden: die Datei wird "
                                           "gr\xF6\xDF"
                                           "er, als das Dateisystem zul\xE4sst.");
    }
  }
  EXPECT_EQ(Names(tmp), std::vector<std::string>{});
}
#endif

// Given up (the walk failed) with the worker waiting for bytes, busy, or held up by a full
// queue: nothing is left, and the next archive of the same name is written whole.
TEST(ArchiveStream, GivenUpBeforeItsEndLeavesNothing) {
  struct Case {
    const char* name;
    size_t written;
    bool byDestructor;
  } cases[] = {
      {"nothing written", 0, false},
      {"half a buffer", kMiB / 2, false},
      {"many buffers", 12 * kMiB, false},
      {"destroyed unfinished", 12 * kMiB, true},
  };
  TempFolder tmp;
  const std::string zip = tmp.Path("j.dtu");
  for (const auto& c : cases) {
    {
      TArchiveStream archive(zip, tmp.Path("j.csv"), kPassword);
      WriteInPieces(archive, RandomBytes(c.written));
      if (!c.byDestructor) archive.Abort();
    }
    EXPECT_EQ(Names(tmp), std::vector<std::string>{}) << c.name;
  }
  TArchiveStream archive(zip, tmp.Path("j.csv"), kPassword);
  archive.Write("after all");
  archive.Finish();
  EXPECT_EQ(Unpacked(tmp, zip), std::optional<std::string>("after all"));
}

}  // namespace
}  // namespace jornavo::test
