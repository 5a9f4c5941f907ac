// UnitReceiptPipeline -- batches of receipts analysed on worker threads and taken back in order.
#include "analyzer/UnitReceiptPipeline.h"

#include <system_error>
#include <utility>

#include "platform/PlatformFaults.h"

namespace jornavo {

// Put places one shared slot per batch in two queues: workers drain FToDo and may finish in any
// order, while Take looks only at the front of FInOrder, which restores the order of putting.
// FLock guards the queues, the record count and the flags, but the analysis runs outside it. Close
// lets Take run out once the slots still held are taken; Stop ends the waits at once.
TReceiptPipeline::TReceiptPipeline(size_t recordsInFlight, TAnalyse analyse)
    : FAnalyse(std::move(analyse)), FRecordsInFlight(recordsInFlight) {}

bool TReceiptPipeline::Start(unsigned workers) {
  for (unsigned w = 0; w < workers; ++w) {
    try {
      FThreads.push_back(platform::StartThread([this, w] { Work(w); }));
    } catch (const std::system_error&) {
      break;  // fewer workers analyse every batch all the same
    }
  }
  return !FThreads.empty();
}

TReceiptPipeline::~TReceiptPipeline() {
  // Stopping comes first: a worker waiting for a batch returns only once FStopped is set, so join
  // would otherwise hang.
  Stop();
  for (std::thread& t : FThreads)
    t.join();
}

void TReceiptPipeline::Stop() {
  std::lock_guard<std::mutex> guard(FLock);
  FStopped = true;
  FWorkReady.notify_all();
  FFrontDone.notify_all();
  FRoom.notify_all();
}

bool TReceiptPipeline::Put(std::unique_ptr<TReceiptBatch> batch) {
  auto slot = std::make_shared<TSlot>();
  slot->Records = batch->RecordCount();
  slot->Batch = std::move(batch);
  std::unique_lock<std::mutex> guard(FLock);
  FPutterWaits = true;
  FRoom.wait(guard, [&] {
    // With a limit of 1000 and 900 held, a batch of 200 waits; an empty queue admits even one of
    // 1500, which could never fit otherwise.
    return FStopped || FInOrder.empty() || FRecords + slot->Records <= FRecordsInFlight;
  });
  FPutterWaits = false;
  if (FStopped) return false;
  FRecords += slot->Records;
  FInOrder.push_back(slot);
  FToDo.push_back(std::move(slot));
  FWorkReady.notify_one();
  return true;
}

void TReceiptPipeline::Close() {
  std::lock_guard<std::mutex> guard(FLock);
  FClosed = true;
  FFrontDone.notify_all();
}

std::unique_ptr<TReceiptBatch> TReceiptPipeline::Take() {
  std::unique_lock<std::mutex> guard(FLock);
  FTakerWaits = true;
  FFrontDone.wait(
      guard, [&] { return FStopped || (FInOrder.empty() ? FClosed : FInOrder.front()->Done); });
  FTakerWaits = false;
  if (FStopped || FInOrder.empty()) return nullptr;
  std::shared_ptr<TSlot> slot = std::move(FInOrder.front());
  FInOrder.pop_front();
  FRecords -= slot->Records;
  // Read under the lock but acted on after unlocking, so the woken producer does not run straight
  // into a held mutex.
  const bool wake = FPutterWaits;
  guard.unlock();
  if (wake) FRoom.notify_one();
  if (slot->Error) std::rethrow_exception(slot->Error);
  return std::move(slot->Batch);
}

void TReceiptPipeline::Work(unsigned worker) {
  for (;;) {
    std::shared_ptr<TSlot> slot;
    {
      std::unique_lock<std::mutex> guard(FLock);
      FWorkReady.wait(guard, [&] { return FStopped || !FToDo.empty(); });
      if (FStopped) return;
      slot = std::move(FToDo.front());
      FToDo.pop_front();
    }
    try {
      FAnalyse(*slot->Batch, worker);
    } catch (...) {
      // Kept in the slot for Take to rethrow on the consumer's thread; Done is still set below, or
      // Take would wait on this slot forever.
      slot->Error = std::current_exception();
    }
    std::unique_lock<std::mutex> guard(FLock);
    slot->Done = true;
    // Only the batch taken next can let the taker go on.
    const bool wake = FTakerWaits && !FInOrder.empty() && FInOrder.front() == slot;
    guard.unlock();
    if (wake) FFrontDone.notify_one();
  }
}

}  // namespace jornavo
