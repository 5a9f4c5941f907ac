// UnitParallelDeflate -- deflates one byte stream on several threads into one raw deflate stream.
#include "analyzer/UnitParallelDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"

namespace jornavo {

namespace {

constexpr size_t kBlockSize = size_t{128} << 10;
constexpr size_t kWindowSize = size_t{32} << 10;  // how far back a deflate match may reach
constexpr int kRawDeflate = -15;                  // window of 32 KiB, no zlib or gzip wrapper
constexpr int kMemLevel = 8;                      // zlib's default

struct TBlock {
  std::string Input;
  std::string Dictionary;  // the last bytes of the block before, empty for the first
  size_t InputSize = 0;    // kept when the input is let go before the block is read
  std::unique_ptr<unsigned char[]> Output;
  size_t OutputCapacity = 0;
  size_t OutputSize = 0;
  uint32_t Crc = 0;
  bool Last = false;
  bool Done = false;    // deflated (or failed); the block belongs to the consumer again
  bool Failed = false;  // zlib refused it (out of memory)

  void Clear() {
    Input.clear();
    Dictionary.clear();
    InputSize = 0;
    OutputSize = 0;
    Crc = 0;
    Last = Done = Failed = false;
  }
};

// Deflates one block with the compressor's own stream, which is reset for every block.
bool DeflateBlock(z_stream& stream, TBlock& block) {
  if (deflateReset(&stream) != Z_OK) return false;
  if (!block.Dictionary.empty() &&
      deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(block.Dictionary.data()),
                           static_cast<uInt>(block.Dictionary.size())) != Z_OK)
    return false;
  // Room for the worst case, the closing empty stored block and a little slack.
  const size_t bound = deflateBound(&stream, static_cast<uLong>(block.Input.size())) + 64;
  if (block.OutputCapacity < bound) {
    block.Output = std::make_unique<unsigned char[]>(bound);
    block.OutputCapacity = bound;
  }
  stream.next_in = reinterpret_cast<Bytef*>(block.Input.data());
  stream.avail_in = static_cast<uInt>(block.Input.size());
  stream.next_out = block.Output.get();
  stream.avail_out = static_cast<uInt>(block.OutputCapacity);
  // Z_SYNC_FLUSH ends the block's output on a byte boundary without marking the stream's end.
  const int flush = block.Last ? Z_FINISH : Z_SYNC_FLUSH;
  const int rc = deflate(&stream, flush);
  const bool complete =
      block.Last ? rc == Z_STREAM_END : rc == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
  if (!complete) return false;
  block.InputSize = block.Input.size();
  block.OutputSize = block.OutputCapacity - stream.avail_out;
  block.Crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(block.Input.data()),
                                          static_cast<uInt>(block.Input.size())));
  return true;
}

// A block that waits for its reader until the stream's end keeps its deflated bytes only.
void KeepOutputOnly(TBlock& block) {
  std::string().swap(block.Input);
  std::string().swap(block.Dictionary);
  auto output = std::make_unique<unsigned char[]>(std::max<size_t>(block.OutputSize, 1));
  std::memcpy(output.get(), block.Output.get(), block.OutputSize);
  block.Output = std::move(output);
  block.OutputCapacity = std::max<size_t>(block.OutputSize, 1);
}

}  // namespace

// Fields under Lock are marked; the others belong to the producer or to the consumer alone.
struct TParallelDeflate::TState {
  int Level = 6;
  size_t MaxInFlight = 4;
  bool Unbounded = false;  // no reader before Finish: see ReadAfterFinish
  std::vector<std::thread> Compressors;
  // Without a compressor thread the producer deflates each block itself, with this stream.
  z_stream InlineStream{};
  bool InlineReady = false;

  std::mutex Lock;
  // One for each kind of waiter, so a change wakes only the thread that can act on it.
  std::condition_variable WorkReady;             // the compressors: a block waits for them
  std::condition_variable BlockDone;             // the consumer: the oldest block may be done
  std::condition_variable RoomFreed;             // the producer: a block left the flight
  std::deque<std::unique_ptr<TBlock>> InFlight;  // Lock: handed over, not yet read, in order
  std::deque<TBlock*> Pending;                   // Lock: of those, the ones nobody deflates yet
  std::vector<std::unique_ptr<TBlock>> Spare;    // Lock: emptied blocks for reuse
  bool Stopping = false;                         // Lock: the compressors end
  std::string Failure;                           // Lock: why Read failed, empty when cancelled
  std::atomic<bool> Cancelled{false};            // set under Lock, read without it by Write

  // Producer side.
  std::unique_ptr<TBlock> Filling;
  std::string Tail;  // the last kWindowSize bytes handed over, the next block's dictionary
  bool Finished = false;

  // Consumer side.
  std::unique_ptr<TBlock> Reading;
  size_t ReadPos = 0;
  bool AtEnd = false;
  uint64_t Size = 0;
  uint32_t Crc = 0;
  uint64_t CompressedSize = 0;

  std::unique_ptr<TBlock> TakeSpare() {
    {
      std::lock_guard<std::mutex> guard(Lock);
      if (!Spare.empty()) {
        std::unique_ptr<TBlock> block = std::move(Spare.back());
        Spare.pop_back();
        return block;
      }
    }
    auto block = std::make_unique<TBlock>();
    block->Input.reserve(kBlockSize);
    return block;
  }

  void Recycle(std::unique_ptr<TBlock> block) {
    if (Unbounded) return;  // read once the stream is whole: what was read is freed at once
    block->Clear();
    std::lock_guard<std::mutex> guard(Lock);
    Spare.push_back(std::move(block));
  }

  // Hands the filled block to the compressors, waiting while too many are in flight.
  bool Hand(bool last) {
    TBlock& block = *Filling;
    block.Last = last;
    block.Dictionary = Tail;
    if (!last) {
      const size_t keep = std::min(kWindowSize, block.Input.size());
      Tail.assign(block.Input, block.Input.size() - keep, keep);
    }
    if (Compressors.empty()) DeflateHere(block);
    std::unique_lock<std::mutex> lock(Lock);
    // Read only after Finish, the deflated blocks all stay; the ones not yet deflated are held
    // to the bound, so the input never piles up ahead of the compressors.
    RoomFreed.wait(lock, [this] {
      return (Unbounded ? Pending.size() : InFlight.size()) < MaxInFlight || Cancelled;
    });
    if (Cancelled) {
      lock.unlock();
      Recycle(std::move(Filling));
      return false;
    }
    const bool done = block.Done;
    if (!done) Pending.push_back(Filling.get());
    InFlight.push_back(std::move(Filling));
    lock.unlock();
    if (done) {
      BlockDone.notify_one();
    } else {
      WorkReady.notify_one();
    }
    return true;
  }

  // The producer's own thread does a compressor's work: the stream is the same, only slower.
  void DeflateHere(TBlock& block) {
    if (!InlineReady) {
      InlineReady = deflateInit2(&InlineStream, Level, Z_DEFLATED, kRawDeflate, kMemLevel,
                                 Z_DEFAULT_STRATEGY) == Z_OK;
    }
    block.Failed = !(InlineReady && DeflateBlock(InlineStream, block));
    if (!block.Failed && Unbounded) KeepOutputOnly(block);
    block.Done = true;  // not yet handed over: no other thread sees the block
  }

  void RunCompressor() {
    z_stream stream{};
    const bool ready = deflateInit2(&stream, Level, Z_DEFLATED, kRawDeflate, kMemLevel,
                                    Z_DEFAULT_STRATEGY) == Z_OK;
    std::unique_lock<std::mutex> lock(Lock);
    for (;;) {
      WorkReady.wait(lock, [this] { return Stopping || Cancelled || !Pending.empty(); });
      if (Stopping || Cancelled) break;
      TBlock* block = Pending.front();
      Pending.pop_front();
      if (Unbounded) RoomFreed.notify_one();  // the producer waits for pending room then
      lock.unlock();
      const bool ok = ready && DeflateBlock(stream, *block);
      if (ok && Unbounded) KeepOutputOnly(*block);
      lock.lock();
      block->Done = true;
      block->Failed = !ok;
      if (block == InFlight.front().get()) BlockDone.notify_one();
    }
    lock.unlock();
    if (ready) deflateEnd(&stream);
  }

  void Fail(std::unique_lock<std::mutex>& lock, const std::string& why) {
    Failure = why;
    Cancelled = true;
    lock.unlock();
    WakeAll();
  }

  void WakeAll() {
    WorkReady.notify_all();
    BlockDone.notify_all();
    RoomFreed.notify_all();
  }
};

TParallelDeflate::TParallelDeflate(int level, unsigned threads) : F(std::make_unique<TState>()) {
  F->Level = level;
  threads = std::max(threads, 1u);
  // Two blocks per compressor keep every one busy while the consumer drains the oldest.
  F->MaxInFlight = 2 * size_t{threads} + 2;
  for (unsigned i = 0; i < threads; ++i) {
    try {
      F->Compressors.push_back(platform::StartThread([s = F.get()] { s->RunCompressor(); }));
    } catch (const std::system_error&) {
      break;  // fewer threads, down to none (the producer's own), still do the work
    }
  }
}

void TParallelDeflate::ReadAfterFinish() {
  F->Unbounded = true;
}

TParallelDeflate::~TParallelDeflate() {
  {
    std::lock_guard<std::mutex> guard(F->Lock);
    F->Stopping = true;
  }
  F->WakeAll();
  for (std::thread& t : F->Compressors)
    t.join();
  if (F->InlineReady) deflateEnd(&F->InlineStream);
}

unsigned TParallelDeflate::DefaultThreads() {
  return platform::CoreCount();
}

bool TParallelDeflate::Write(std::string_view bytes) {
  TState& s = *F;
  if (s.Finished) return false;
  while (!bytes.empty()) {
    if (s.Cancelled) return false;
    if (!s.Filling) s.Filling = s.TakeSpare();
    std::string& input = s.Filling->Input;
    const size_t n = std::min(kBlockSize - input.size(), bytes.size());
    input.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
    if (input.size() == kBlockSize && !s.Hand(false)) return false;
  }
  return !s.Cancelled;
}

void TParallelDeflate::Finish() {
  TState& s = *F;
  if (s.Finished) return;
  s.Finished = true;
  if (s.Cancelled) return;
  if (!s.Filling) s.Filling = s.TakeSpare();
  s.Hand(true);
}

void TParallelDeflate::Cancel() {
  {
    std::lock_guard<std::mutex> guard(F->Lock);
    F->Cancelled = true;
  }
  F->WakeAll();
}

int64_t TParallelDeflate::Read(char* data, size_t len) {
  TState& s = *F;
  for (;;) {
    if (s.Reading) {
      TBlock& block = *s.Reading;
      if (s.ReadPos < block.OutputSize) {
        const size_t n = std::min(len, block.OutputSize - s.ReadPos);
        std::memcpy(data, block.Output.get() + s.ReadPos, n);
        s.ReadPos += n;
        return static_cast<int64_t>(n);
      }
      s.AtEnd = block.Last;
      s.Recycle(std::move(s.Reading));
    }
    if (s.AtEnd) return 0;
    std::unique_lock<std::mutex> lock(s.Lock);
    s.BlockDone.wait(
        lock, [&s] { return s.Cancelled || (!s.InFlight.empty() && s.InFlight.front()->Done); });
    if (s.Cancelled) return -1;
    s.Reading = std::move(s.InFlight.front());
    s.InFlight.pop_front();
    if (s.Reading->Failed) {
      s.Fail(lock, "can't deflate the data (out of memory)");
      return -1;
    }
    lock.unlock();
    s.RoomFreed.notify_one();
    const TBlock& block = *s.Reading;
    s.Crc = static_cast<uint32_t>(
        crc32_combine(s.Crc, block.Crc, static_cast<z_off_t>(block.InputSize)));
    s.Size += block.InputSize;
    s.CompressedSize += block.OutputSize;
    s.ReadPos = 0;
  }
}

uint64_t TParallelDeflate::Size() const {
  return F->Size;
}
uint32_t TParallelDeflate::Crc() const {
  return F->Crc;
}
uint64_t TParallelDeflate::CompressedSize() const {
  return F->CompressedSize;
}

std::string TParallelDeflate::Error() const {
  std::lock_guard<std::mutex> guard(F->Lock);
  return F->Failure;
}

}  // namespace jornavo
