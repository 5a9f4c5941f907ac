// UnitReceiptPipeline -- batches of receipts analysed on worker threads and taken back in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "analyzer/UnitReceiptBatch.h"

namespace jornavo {

// One producer puts batches in, in journal order; `workers` threads analyse them in any order;
// one consumer takes them back in the order they were put, each once analysed. The producer
// waits while the batches put and not yet taken hold more than `recordsInFlight` records (one
// batch is always let through), so memory does not grow with the journal.
class TReceiptPipeline {
 public:
  using TAnalyse = std::function<void(TReceiptBatch& batch, unsigned worker)>;

  TReceiptPipeline(size_t recordsInFlight, TAnalyse analyse);
  // Starts up to `workers` worker threads (fewer when the system refuses some); false when none
  // could start.
  bool Start(unsigned workers);
  ~TReceiptPipeline();  // stops the workers and waits for them
  TReceiptPipeline(const TReceiptPipeline&) = delete;
  TReceiptPipeline& operator=(const TReceiptPipeline&) = delete;

  // Producer: false once stopped (the batch is dropped).
  bool Put(std::unique_ptr<TReceiptBatch> batch);
  // Producer: no more batches.
  void Close();
  // Consumer: the next batch, analysed; null after the last one or once stopped. What the
  // analysis of it raised is raised here.
  std::unique_ptr<TReceiptBatch> Take();
  // Any side: Put and Take return at once from now on.
  void Stop();

 private:
  struct TSlot {
    std::unique_ptr<TReceiptBatch> Batch;
    size_t Records = 0;
    bool Done = false;
    std::exception_ptr Error;
  };
  void Work(unsigned worker);

  TAnalyse FAnalyse;
  size_t FRecordsInFlight;
  std::mutex FLock;
  // Each side is woken only for what it waits on: one wake-up for all would send every worker
  // through the lock at every batch, and on many cores that costs more than the analysis.
  std::condition_variable FWorkReady;           // a batch to analyse, or the end
  std::condition_variable FFrontDone;           // the batch taken next is analysed, or the end
  std::condition_variable FRoom;                // a batch was taken back, or stopped
  bool FTakerWaits = false;                     // lock
  bool FPutterWaits = false;                    // lock
  std::deque<std::shared_ptr<TSlot>> FInOrder;  // lock: put and not yet taken
  std::deque<std::shared_ptr<TSlot>> FToDo;     // lock: not yet taken by a worker
  size_t FRecords = 0;                          // lock: in FInOrder
  bool FClosed = false;                         // lock
  bool FStopped = false;                        // lock
  std::vector<std::thread> FThreads;
};

}  // namespace jornavo
