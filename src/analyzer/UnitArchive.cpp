// UnitArchive -- packs one CSV journal into its password-protected ZIP archive (".dtu").
#include "analyzer/UnitArchive.h"

#include <zip.h>

#include <stdexcept>
#include <system_error>
#include <thread>

#include "analyzer/UnitParallelDeflate.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

constexpr int kCompressionLevel = 6;
// The entry carries the mode a CSV journal gets on disk: rw-r--r-- (a regular file).
constexpr zip_uint32_t kEntryAttributes = zip_uint32_t{0100644} << 16;

// A full disk or a file-size limit is said in the user's language, naming the archive; any other
// failure in the ZIP library's words.
[[noreturn]] void Fail(const std::string& zipFileName, const std::string& why,
                       platform::EntryError problem = platform::EntryError::Other) {
  if (problem != platform::EntryError::Other && problem != platform::EntryError::None)
    throw std::runtime_error(WriteFailureText(zipFileName, problem));
  throw std::runtime_error(Format("Can't write archive \"%s\": %s", zipFileName, why));
}

}  // namespace

// Shared by the writing thread (the producer) and the worker that runs zip_close. The bytes are
// deflated in parallel by Deflate; the worker's source hands libzip the deflated stream as data
// that is already compressed, so libzip only encrypts it and writes the container.
struct TArchiveStream::TWorker {
  std::string ZipFileName;
  std::string TempName;
  zip_t* Zip = nullptr;  // the constructor's until the worker starts, then the worker's
  std::unique_ptr<TParallelDeflate> Deflate;
  std::thread Thread;
  // No worker thread could start: the bytes are deflated and kept until Finish, which writes
  // the archive on the producer's thread.
  bool WritesAtFinish = false;
  std::string Error;  // why the archive failed; set before the worker starts or by it
  platform::EntryError Problem = platform::EntryError::Other;  // its kind, when the system said

  // Producer side.
  bool WorkerGone = false;  // further bytes are dropped at once
  bool Stopped = false;     // Finish or Abort has run

  // Worker side.
  bool SourceOpened = false;
  bool SourceEnded = false;  // the whole stream was read: size and CRC are known
  zip_error_t SourceError;

  TWorker() { zip_error_init(&SourceError); }
  ~TWorker() { zip_error_fini(&SourceError); }

  // True once the archive can take bytes: on its worker thread, or at Finish.
  bool Open() const;

  // Drops the archive before the worker has started; nothing was written.
  void Discard() {
    if (Error.empty()) Error = zip_strerror(Zip);
    zip_discard(Zip);
    Zip = nullptr;
  }

  void Run() {
    if (zip_close(Zip) != 0) {
      Error = zip_strerror(Zip);
      zip_error_t* error = zip_get_error(Zip);
      if (zip_error_system_type(error) == ZIP_ET_SYS)
        Problem = platform::ErrnoProblem(zip_error_code_system(error));
      zip_discard(Zip);  // a failed zip_close leaves the archive open
    }
    Zip = nullptr;
    Deflate->Cancel();  // a producer waiting for room must not wait for a worker that has gone
  }

  zip_int64_t Read(char* data, zip_uint64_t len) {
    const int64_t n = Deflate->Read(data, static_cast<size_t>(len));
    if (n < 0) {
      zip_error_set(&SourceError, Deflate->Error().empty() ? ZIP_ER_CANCELLED : ZIP_ER_MEMORY, 0);
      return -1;
    }
    if (n == 0) SourceEnded = true;
    return n;
  }

  // What libzip asks before reading: the data is deflated and not encrypted. After the last
  // read it asks again and records size and CRC in the entry's headers.
  zip_int64_t Stat(zip_stat_t* st) {
    zip_stat_init(st);
    st->valid = ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    st->comp_method = ZIP_CM_DEFLATE;
    st->encryption_method = ZIP_EM_NONE;
    if (SourceEnded) {
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
      st->size = Deflate->Size();
      st->comp_size = Deflate->CompressedSize();
      st->crc = Deflate->Crc();
    }
    return sizeof(zip_stat_t);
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
      case ZIP_SOURCE_STAT:
        if (len < sizeof(zip_stat_t)) {
          zip_error_set(&w.SourceError, ZIP_ER_INVAL, 0);
          return -1;
        }
        return w.Stat(static_cast<zip_stat_t*>(data));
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
                               const std::string& password, unsigned threads)
    : F(std::make_unique<TWorker>()) {
  F->ZipFileName = zipFileName;
  // An earlier archive of that name stays until this one is complete and replaces it.
  F->TempName = platform::CreateTempFile(zipFileName);
  // A failure here is kept and raised by Finish, at the step where the archive is saved.
  if (F->TempName.empty()) {
    F->Error = "can't create its temporary file";
    return;
  }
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
  if (zip_set_file_compression(F->Zip, entry, ZIP_CM_DEFLATE, kCompressionLevel) != 0 ||
      zip_file_set_encryption(F->Zip, entry, ZIP_EM_AES_256, password.c_str()) != 0 ||
      zip_file_set_external_attributes(F->Zip, entry, 0, ZIP_OPSYS_UNIX, kEntryAttributes) != 0) {
    F->Discard();
    return;
  }
  F->Deflate = std::make_unique<TParallelDeflate>(kCompressionLevel, threads);
  try {
    F->Thread = platform::StartThread([w = F.get()] { w->Run(); });
  } catch (const std::system_error&) {
    F->Deflate->ReadAfterFinish();
    F->WritesAtFinish = true;
  }
}

bool TArchiveStream::TWorker::Open() const {
  return Thread.joinable() || WritesAtFinish;
}

TArchiveStream::~TArchiveStream() {
  if (!F->Stopped) Abort();
}

void TArchiveStream::Write(std::string_view bytes) {
  TWorker& w = *F;
  if (!w.Open() || w.WorkerGone || w.Stopped) return;
  if (!w.Deflate->Write(bytes)) w.WorkerGone = true;
}

void TArchiveStream::Finish() {
  TWorker& w = *F;
  if (w.Stopped) return;
  w.Stopped = true;
  if (w.Thread.joinable()) {
    w.Deflate->Finish();
    w.Thread.join();
  } else if (w.WritesAtFinish) {
    w.Deflate->Finish();
    w.Run();
  }
  if (!w.Error.empty()) {
    if (!w.TempName.empty()) platform::DeleteFile(w.TempName);
    Fail(w.ZipFileName, w.Error, w.Problem);
  }
  if (!platform::CommitFile(w.TempName, w.ZipFileName)) {
    Fail(w.ZipFileName, "can't rename the finished archive");
  }
}

void TArchiveStream::Abort() {
  TWorker& w = *F;
  if (w.Stopped) return;
  w.Stopped = true;
  if (w.Thread.joinable()) {
    w.Deflate->Cancel();
    w.Thread.join();
  } else if (w.WritesAtFinish) {
    w.Deflate->Cancel();
    w.Discard();  // never closed: nothing of it was written
  }
  if (!w.TempName.empty()) platform::DeleteFile(w.TempName);
}

}  // namespace jornavo
