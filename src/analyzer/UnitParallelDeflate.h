// UnitParallelDeflate -- deflates one byte stream on several threads into one raw deflate stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace jornavo {

// The bytes are cut into blocks of 128 KiB. Each block is deflated on its own by one of the
// compressor threads, primed with the last 32 KiB of the block before it as the dictionary, so
// matches reach across the cut as in one serial stream; every block but the last ends on a byte
// boundary (an empty stored block), so the outputs joined in order form one valid raw deflate
// stream (no zlib or gzip wrapper), as a ZIP entry stores it. The CRC-32 of each block is joined
// with crc32_combine.
//
// One producer thread calls Write and Finish; one consumer thread calls Read. The producer waits
// while a bounded number of blocks is in flight, so memory does not grow with the stream. Cancel
// (from either side, or any other thread) makes Write drop its bytes and Read fail.
class TParallelDeflate {
 public:
  // Up to `threads` compressor threads. Those the system cannot start are done without; with
  // none, the producer deflates each block itself as it hands it over. The stream is the same.
  TParallelDeflate(int level, unsigned threads);
  ~TParallelDeflate();
  TParallelDeflate(const TParallelDeflate&) = delete;
  TParallelDeflate& operator=(const TParallelDeflate&) = delete;

  // The threads to use when nothing else is said: one per core the process may use.
  static unsigned DefaultThreads();

  // Before the first Write: the consumer reads only after Finish, from the same thread. Write
  // then never waits, and each block keeps only its deflated bytes until it is read.
  void ReadAfterFinish();

  // Producer: the stream's bytes in order. False once cancelled (the bytes are dropped).
  bool Write(std::string_view bytes);
  // Producer: the stream ends.
  void Finish();
  void Cancel();

  // Consumer: copies up to `len` bytes of the deflated stream, in order, waiting for them. Returns
  // the count, 0 at the end of the stream, -1 when cancelled or a block could not be deflated
  // (Error says why; it is empty after Cancel).
  int64_t Read(char* data, size_t len);
  // After Read returned 0: the uncompressed size, its CRC-32 and the deflated size.
  uint64_t Size() const;
  uint32_t Crc() const;
  uint64_t CompressedSize() const;
  std::string Error() const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

}  // namespace jornavo
