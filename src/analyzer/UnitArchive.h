// UnitArchive -- packs one CSV journal into its password-protected ZIP archive (".dtu").
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "analyzer/UnitParallelDeflate.h"

namespace jornavo {

// Builds the archive of a CSV journal while the CSV is being written, so compressing it costs
// no time after the walk. The archive holds one entry: the bytes handed to Write, under the bare
// file name of `csvFileName`, deflated at level 6 and encrypted with AES-256 under `password`
// (Windows-1252 bytes). `threads` compressor threads deflate the bytes in blocks (one stream,
// as a serial deflate writes it); a worker thread encrypts the deflated stream and writes the
// archive. Write waits while a few blocks per compressor are in flight, so memory stays bounded
// however far the walk runs ahead. Threads the system cannot start are done without: the caller's
// thread then deflates, and without a worker it keeps the deflated stream (about a tenth of the
// CSV) in memory until Finish writes the archive. The archive is the same.
//
// The archive is written as a temporary file of its own (Platform.h) and takes its name only
// when Finish succeeds, so an earlier archive is replaced whole or not at all. When it cannot be
// written, Finish raises std::runtime_error (English text, never holding the password); Abort, or
// the destructor without Finish, stops the worker. Neither leaves anything behind.
class TArchiveStream {
 public:
  TArchiveStream(const std::string& zipFileName, const std::string& csvFileName,
                 const std::string& password,
                 unsigned threads = TParallelDeflate::DefaultThreads());
  ~TArchiveStream();
  TArchiveStream(const TArchiveStream&) = delete;
  TArchiveStream& operator=(const TArchiveStream&) = delete;

  // Bytes of the entry, in order. After a failure of the worker they are dropped at once; the
  // failure is raised by Finish.
  void Write(std::string_view bytes);
  // Ends the entry, waits for the worker and gives the archive its name.
  void Finish();
  void Abort();

 private:
  struct TWorker;
  std::unique_ptr<TWorker> F;
};

}  // namespace jornavo
