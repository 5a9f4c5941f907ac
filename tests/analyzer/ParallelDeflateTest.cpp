// ParallelDeflateTest -- the blocks deflated on several threads join into one stream that inflates
// to the bytes, with the CRC of the whole, about as small as one serial deflate, and cancelling.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <thread>

#include "analyzer/UnitParallelDeflate.h"
#include "support/ThreadLimit.h"

namespace jornavo::test {
namespace {

constexpr size_t kBlock = size_t{128} << 10;

// Text like a CSV journal: rows that repeat with small changes, so matches reach back across
// block edges, mixed with runs of noise that do not compress.
std::string JournalLikeBytes(size_t size) {
  std::mt19937 gen(7);
  std::string bytes;
  bytes.reserve(size + 128);
  int row = 0;
  while (bytes.size() < size) {
    bytes += std::to_string(100000 + row++) + ";20.12.2026;10:15;1;Kasse " +
             std::to_string(gen() % 8) + ";Artikel " + std::to_string(gen() % 300) + ";" +
             std::to_string(gen() % 10000) + "\r\n";
    if (row % 97 == 0)
      for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>('a' + gen() % 26);
  }
  bytes.resize(size);
  return bytes;
}

// Inflates a raw deflate stream; fails the test unless the stream ends exactly at its end.
std::string Inflate(const std::string& deflated) {
  z_stream s{};
  EXPECT_EQ(inflateInit2(&s, -15), Z_OK);
  std::string out;
  char buf[1 << 16];
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  s.avail_in = static_cast<uInt>(deflated.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    s.next_out = reinterpret_cast<Bytef*>(buf);
    s.avail_out = sizeof(buf);
    rc = inflate(&s, Z_NO_FLUSH);
    out.append(buf, sizeof(buf) - s.avail_out);
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(s.avail_in, 0u) << "bytes after the end of the stream";
  inflateEnd(&s);
  return out;
}

size_t SerialDeflateSize(const std::string& bytes) {
  z_stream s{};
  deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&s, static_cast<uLong>(bytes.size())), '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.avail_in = static_cast<uInt>(bytes.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  const size_t size = s.total_out;
  deflateEnd(&s);
  return size;
}

// Writes `bytes` in uneven pieces from this thread while another reads the stream.
std::string RoundTrip(TParallelDeflate& deflate, const std::string& bytes) {
  std::string deflated;
  std::thread consumer([&] {
    char buf[8192];
    for (int64_t n; (n = deflate.Read(buf, sizeof(buf))) > 0;)
      deflated.append(buf, static_cast<size_t>(n));
  });
  constexpr size_t kPiece = 5000 + 3;
  for (size_t pos = 0; pos < bytes.size(); pos += kPiece)
    EXPECT_TRUE(deflate.Write(std::string_view(bytes).substr(pos, kPiece)));
  deflate.Finish();
  consumer.join();
  return deflated;
}

TEST(ParallelDeflate, BlocksJoinIntoOneStreamOfTheBytes) {
  struct Case {
    const char* name;
    size_t size;
    unsigned threads;
  } cases[] = {
      {"empty", 0, 4},
      {"one byte", 1, 4},
      {"one block less a byte", kBlock - 1, 4},
      {"exactly one block", kBlock, 4},
      {"one block and a byte", kBlock + 1, 4},
      {"many blocks, one thread", 40 * kBlock + 17, 1},
      {"many blocks, four threads", 40 * kBlock + 17, 4},
      {"many blocks, more threads than blocks in flight", 40 * kBlock + 17, 32},
  };
  for (const auto& c : cases) {
    const std::string bytes = JournalLikeBytes(c.size);
    TParallelDeflate deflate(6, c.threads);
    const std::string deflated = RoundTrip(deflate, bytes);
    EXPECT_TRUE(Inflate(deflated) == bytes) << c.name;
    EXPECT_EQ(deflate.Size(), bytes.size()) << c.name;
    EXPECT_EQ(deflate.Crc(), crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                   static_cast<uInt>(bytes.size())))
        << c.name;
    EXPECT_EQ(deflate.CompressedSize(), deflated.size()) << c.name;
  }
}

// The dictionary carries matches across the cuts: without it every block would start cold.
TEST(ParallelDeflate, IsAboutAsSmallAsOneSerialStream) {
  const std::string bytes = JournalLikeBytes(60 * kBlock);
  TParallelDeflate deflate(6, 8);
  const size_t parallel = RoundTrip(deflate, bytes).size();
  const size_t serial = SerialDeflateSize(bytes);
  EXPECT_LE(parallel, serial + serial / 200) << "serial " << serial;
}

// Compressor threads that cannot start mean fewer of them, down to none (the writer deflates
// each block itself); a reader that can only start after the writer has finished gets the
// stream whole. In every case the bytes of the stream are those of a run with all threads.
TEST(ParallelDeflate, ThreadsThatCannotStartLeaveTheSameStream) {
  const std::string bytes = JournalLikeBytes(40 * kBlock + 17);
  std::string full;
  {
    TParallelDeflate deflate(6, 4);
    full = RoundTrip(deflate, bytes);
  }
  ASSERT_TRUE(Inflate(full) == bytes);
  const struct Case {
    const char* name;
    int threadsAllowed;
    bool readAfterFinish;
  } cases[] = {
      {"one of four compressors", 1, false},
      {"no compressor", 0, false},
      {"no compressor, read after finish", 0, true},
      {"two compressors, read after finish", 2, true},
  };
  for (const Case& c : cases) {
    std::string deflated;
    uint64_t size = 0;
    uint32_t crc = 0;
    {
      ThreadLimit limit(c.threadsAllowed);
      TParallelDeflate deflate(6, 4);
      if (c.readAfterFinish) {
        deflate.ReadAfterFinish();
        constexpr size_t kPiece = 7001;
        for (size_t pos = 0; pos < bytes.size(); pos += kPiece)
          ASSERT_TRUE(deflate.Write(std::string_view(bytes).substr(pos, kPiece))) << c.name;
        deflate.Finish();
        char buf[8192];
        for (int64_t n; (n = deflate.Read(buf, sizeof(buf))) > 0;)
          deflated.append(buf, static_cast<size_t>(n));
      } else {
        deflated = RoundTrip(deflate, bytes);
      }
      size = deflate.Size();
      crc = deflate.Crc();
    }
    EXPECT_TRUE(deflated == full) << c.name << ": " << deflated.size() << " against " << full.size()
                                  << " bytes";
    EXPECT_EQ(size, bytes.size()) << c.name;
    EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                         static_cast<uInt>(bytes.size())))
        << c.name;
  }
}

TEST(ParallelDeflate, CancelReleasesBothSides) {
  // The producer, held up because nobody reads, is let go by a cancel from the consumer's side.
  {
    TParallelDeflate deflate(6, 2);
    const std::string bytes = JournalLikeBytes(64 * kBlock);
    std::thread canceller([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      deflate.Cancel();
    });
    bool accepted = true;
    for (size_t pos = 0; pos < bytes.size() && accepted; pos += kBlock)
      accepted = deflate.Write(std::string_view(bytes).substr(pos, kBlock));
    canceller.join();
    EXPECT_FALSE(accepted);
    char buf[16];
    EXPECT_EQ(deflate.Read(buf, sizeof(buf)), -1);
    EXPECT_EQ(deflate.Error(), "");
  }
  // The consumer, waiting for blocks that never come, is let go by the producer's cancel.
  {
    TParallelDeflate deflate(6, 2);
    int64_t result = 0;
    std::thread consumer([&] {
      char buf[16];
      result = deflate.Read(buf, sizeof(buf));
    });
    EXPECT_TRUE(deflate.Write("a few bytes"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    deflate.Cancel();
    consumer.join();
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(deflate.Write("more"));
  }
}

}  // namespace
}  // namespace jornavo::test
