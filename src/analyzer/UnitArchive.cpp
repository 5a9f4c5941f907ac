// UnitArchive -- packs one CSV journal into its password-protected ZIP archive (".dtu").
#include "analyzer/UnitArchive.h"

#include <zip.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

constexpr size_t kChunkSize = size_t{1} << 20;
constexpr size_t kQueueDepth = 4;  // chunks written but not yet taken by the worker
// The entry carries the mode a CSV journal gets on disk: rw-r--r-- (a regular file).
constexpr zip_uint32_t kEntryAttributes = zip_uint32_t{0100644} << 16;

[[noreturn]] void Fail(const std::string& zipFileName, const std::string& why) {
  throw std::runtime_error(Format("Can't write archive \"%s\": %s", zipFileName, why));
}

}  // namespace

// Shared by the writing thread (the producer) and the worker that runs zip_close, which pulls
// the entry's bytes through Callback. Fields under Lock are marked; the rest belongs to one side.
struct TArchiveStream::TWorker {
  std::string ZipFileName;
  std::string TempName;
  zip_t* Zip = nullptr;  // the constructor's until the worker starts, then the worker's
  std::thread Thread;
  std::string Error;  // why the archive failed; set before the worker starts or by it

  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<std::string> Full;    // Lock: chunks waiting for the worker, in order
  std::vector<std::string> Spare;  // Lock: chunks the worker emptied, for reuse
  bool Ended = false;              // Lock: no more chunks will come
  bool Cancelled = false;          // Lock: the archive is given up
  bool Done = false;               // Lock: zip_close has returned

  // Producer side.
  std::string Filling;
  bool WorkerGone = false;  // Done seen: further bytes are dropped at once
  bool Stopped = false;     // Finish or Abort has run

  // Worker side.
  std::string Reading;
  size_t ReadPos = 0;
  bool SourceOpened = false;
  zip_error_t SourceError;

  TWorker() { zip_error_init(&SourceError); }
  ~TWorker() { zip_error_fini(&SourceError); }

  // Drops the archive before the worker has started; nothing was written.
  void Discard() {
    if (Error.empty()) Error = zip_strerror(Zip);
    zip_discard(Zip);
    Zip = nullptr;
  }

  void Run() {
    std::string why;
    if (zip_close(Zip) != 0) {
      why = zip_strerror(Zip);
      zip_discard(Zip);  // a failed zip_close leaves the archive open
    }
    Zip = nullptr;
    {
      std::lock_guard<std::mutex> guard(Lock);
      Done = true;
      Error = why;
    }
    Changed.notify_all();
  }

  // Hands the full chunk to the worker, waiting while the queue is full.
  void Hand() {
    std::unique_lock<std::mutex> lock(Lock);
    Changed.wait(lock, [this] { return Full.size() < kQueueDepth || Done; });
    if (Done) {
      WorkerGone = true;
      Filling.clear();
      return;
    }
    Full.push_back(std::move(Filling));
    if (Spare.empty()) {
      Filling = std::string();
      Filling.reserve(kChunkSize);
    } else {
      Filling = std::move(Spare.back());
      Spare.pop_back();
    }
    lock.unlock();
    Changed.notify_all();
  }

  zip_int64_t Read(char* data, zip_uint64_t len) {
    if (ReadPos == Reading.size()) {
      std::unique_lock<std::mutex> lock(Lock);
      if (Reading.capacity() > 0) {
        Reading.clear();
        Spare.push_back(std::move(Reading));
        Reading = std::string();
      }
      ReadPos = 0;
      Changed.wait(lock, [this] { return Cancelled || Ended || !Full.empty(); });
      if (Cancelled) {
        zip_error_set(&SourceError, ZIP_ER_CANCELLED, 0);
        return -1;
      }
      if (Full.empty()) return 0;  // the end of the entry
      Reading = std::move(Full.front());
      Full.pop_front();
      lock.unlock();
      Changed.notify_all();
    }
    const size_t n = std::min<size_t>(static_cast<size_t>(len), Reading.size() - ReadPos);
    std::memcpy(data, Reading.data() + ReadPos, n);
    ReadPos += n;
    return static_cast<zip_int64_t>(n);
  }

  static zip_int64_t Callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    TWorker& w = *static_cast<TWorker*>(state);
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        // The bytes pass once; a second reading cannot be served.
        if (w.SourceOpened) {
          zip_error_set(&w.SourceError, ZIP_ER_INTERNAL, 0);
          return -1;
        }
        w.SourceOpened = true;
        return 0;
      case ZIP_SOURCE_READ:
        return w.Read(static_cast<char*>(data), len);
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:  // the state belongs to the TArchiveStream
        return 0;
      case ZIP_SOURCE_STAT: {
        // Size and CRC are unknown until the end; libzip records them after the data.
        if (len < sizeof(zip_stat_t)) {
          zip_error_set(&w.SourceError, ZIP_ER_INVAL, 0);
          return -1;
        }
        zip_stat_init(static_cast<zip_stat_t*>(data));
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&w.SourceError, data, len);
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
      default:
        zip_error_set(&w.SourceError, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

TArchiveStream::TArchiveStream(const std::string& zipFileName, const std::string& csvFileName,
                               const std::string& password)
    : F(std::make_unique<TWorker>()) {
  F->ZipFileName = zipFileName;
  F->TempName = zipFileName + ".part";
  platform::DeleteFile(F->TempName);
  // Creating the archive replaces an earlier one of that name at once: a pack that fails must
  // not leave an older run's archive beside this run's CSV.
  platform::DeleteFile(zipFileName);

  // A failure here is kept and raised by Finish, at the step where the archive is saved.
  int openError = 0;
  F->Zip = zip_open(F->TempName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
  if (F->Zip == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    F->Error = zip_error_strerror(&error);
    zip_error_fini(&error);
    return;
  }
  zip_source_t* source = zip_source_function(F->Zip, &TWorker::Callback, F.get());
  if (source == nullptr) {
    F->Discard();
    return;
  }
  const zip_int64_t index =
      zip_file_add(F->Zip, ExtractFileName(csvFileName).c_str(), source, ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    F->Discard();
    return;
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(F->Zip, entry, ZIP_CM_DEFLATE, 6) != 0 ||
      zip_file_set_encryption(F->Zip, entry, ZIP_EM_AES_256, password.c_str()) != 0 ||
      zip_file_set_external_attributes(F->Zip, entry, 0, ZIP_OPSYS_UNIX, kEntryAttributes) != 0) {
    F->Discard();
    return;
  }
  F->Filling.reserve(kChunkSize);
  try {
    F->Thread = std::thread([w = F.get()] { w->Run(); });
  } catch (const std::system_error& e) {
    F->Error = e.what();
    F->Discard();
  }
}

TArchiveStream::~TArchiveStream() {
  if (!F->Stopped) Abort();
}

void TArchiveStream::Write(std::string_view bytes) {
  TWorker& w = *F;
  if (!w.Thread.joinable() || w.WorkerGone || w.Stopped) return;
  while (!bytes.empty() && !w.WorkerGone) {
    const size_t n = std::min(kChunkSize - w.Filling.size(), bytes.size());
    w.Filling.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
    if (w.Filling.size() == kChunkSize) w.Hand();
  }
}

void TArchiveStream::Finish() {
  TWorker& w = *F;
  if (w.Stopped) return;
  w.Stopped = true;
  if (w.Thread.joinable()) {
    if (!w.Filling.empty() && !w.WorkerGone) w.Hand();
    {
      std::lock_guard<std::mutex> guard(w.Lock);
      w.Ended = true;
    }
    w.Changed.notify_all();
    w.Thread.join();
  }
  if (!w.Error.empty()) {
    platform::DeleteFile(w.TempName);
    Fail(w.ZipFileName, w.Error);
  }
  if (!platform::RenameFile(w.TempName, w.ZipFileName)) {
    platform::DeleteFile(w.TempName);
    Fail(w.ZipFileName, "can't rename the finished archive");
  }
}

void TArchiveStream::Abort() {
  TWorker& w = *F;
  if (w.Stopped) return;
  w.Stopped = true;
  if (w.Thread.joinable()) {
    {
      std::lock_guard<std::mutex> guard(w.Lock);
      w.Cancelled = true;
    }
    w.Changed.notify_all();
    w.Thread.join();
  }
  platform::DeleteFile(w.TempName);
}

}  // namespace jornavo
