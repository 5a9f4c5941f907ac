// UnitPiecePipe -- hands pieces of a stream to a consumer on a thread of its own, so reading
// (decrypting, inflating) and checking the rows of a table run at the same time.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/PlatformFaults.h"

namespace jornavo {

class TPiecePipe {
 public:
  // Without a thread to start (a process limit) each piece is consumed as it is pushed.
  explicit TPiecePipe(std::function<void(std::string_view)> consumer)
      : FConsumer(std::move(consumer)) {
    try {
      FThread = platform::StartThread([this] { Run(); });
    } catch (const std::system_error&) {
      FAlone = true;
    }
  }
  ~TPiecePipe() {
    try {
      Close();
    } catch (...) {
      // Only reached when the owner gave up before Close: its own failure is the one reported.
    }
  }
  TPiecePipe(const TPiecePipe&) = delete;
  TPiecePipe& operator=(const TPiecePipe&) = delete;

  // Waits while kMaxPieces are queued, so memory stays bounded.
  void Push(std::string_view piece) {
    if (FAlone) {
      if (!FFailed) Consume(piece);
      return;
    }
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [this] { return FQueue.size() < kMaxPieces || FFailed; });
    if (FFailed) return;
    FQueue.emplace_back(piece);
    FChanged.notify_all();
  }

  // Waits until every piece was consumed; raises what the consumer raised.
  void Close() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      if (FClosed) return;
      FClosed = true;
      FChanged.notify_all();
    }
    if (FThread.joinable()) FThread.join();
    if (FError) std::rethrow_exception(FError);
  }

 private:
  static constexpr size_t kMaxPieces = 4;

  void Run() {
    for (;;) {
      std::string piece;
      {
        std::unique_lock<std::mutex> lock(FLock);
        FChanged.wait(lock, [this] { return !FQueue.empty() || FClosed; });
        if (FQueue.empty()) return;
        piece = std::move(FQueue.front());
        FQueue.pop_front();
        FChanged.notify_all();
      }
      if (!Consume(piece)) return;
    }
  }

  // False when the consumer raised: its error is kept and the queue dropped.
  bool Consume(std::string_view piece) {
    try {
      FConsumer(piece);
      return true;
    } catch (...) {
      std::lock_guard<std::mutex> lock(FLock);
      FError = std::current_exception();
      FFailed = true;
      FQueue.clear();
      FChanged.notify_all();
      return false;
    }
  }

  std::function<void(std::string_view)> FConsumer;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<std::string> FQueue;
  bool FClosed = false;
  bool FFailed = false;
  std::exception_ptr FError;
  bool FAlone = false;  // no thread: Push consumes (kept after Close, unlike FThread)
  std::thread FThread;  // started in the constructor's body, once every member is set up
};

}  // namespace jornavo
