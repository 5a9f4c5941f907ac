// UnitJournalRecords -- the records of one journal file, read through a few bounded windows.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jornavo {

namespace platform {
class SourceFile;
}

// A source that could not be read to its end, most often because another program shortened it
// while the run read it. The message names the file.
class TSourceReadError : public std::runtime_error {
 public:
  explicit TSourceReadError(const std::string& fileName);
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

// Records end at each CR LF; a CR without LF belongs to the record, and bytes after the last
// CR LF belong to none. Opening counts the records in one pass and keeps only where each window
// of them begins; a record is then read with its window (at most kWindowRecords records or about
// kWindowBytes), and a few windows stay loaded. Memory is bounded whatever the file's size.
class TJournalRecords {
 public:
  static constexpr size_t kWindowRecords = 1u << 14;
  static constexpr size_t kWindowBytes = 1u << 20;
  static constexpr size_t kWindowsKept = 4;
  // The largest journal read: record offsets are 32-bit.
  static constexpr uint64_t kMaxFileSize = UINT32_MAX;

  // Raises std::runtime_error when the file cannot be opened, TSourceReadError when it cannot
  // be read to its end.
  explicit TJournalRecords(const std::string& fileName);
  ~TJournalRecords();
  TJournalRecords(const TJournalRecords&) = delete;
  TJournalRecords& operator=(const TJournalRecords&) = delete;

  const std::string& FileName() const { return FFileName; }
  uint64_t FileSize() const;
  size_t Count() const { return FCount; }
  // SHA-256 (hex) of every byte of the file as the count read it: the bytes that are converted.
  const std::string& Sha256() const { return FSha256; }

  // The record's bytes without its CR LF; empty beyond the last record. Raises TSourceReadError
  // when its window cannot be read again as it was counted. The view stays valid while records
  // of no more than kWindowsKept - 1 other windows are read.
  std::string_view Record(size_t index);
  // Where the record begins in the file; FileSize() beyond the last record. Raises
  // TSourceReadError as Record does.
  uint64_t Offset(size_t index);
  // The bytes after the last CR LF: a record the writer never finished (a card pulled while it
  // was written). They belong to no record.
  uint64_t TrailingBytes() const { return FileSize() - FEnd; }

  // Every byte of the file in order, in pieces whose sizes are multiples of `unit` (the last may
  // be shorter). Raises TSourceReadError.
  template <typename F>
  void ForEachPiece(size_t unit, F&& use) const {
    std::string piece;
    const size_t pieceSize = (kWindowBytes / unit + 1) * unit;
    for (uint64_t pos = 0; pos < FileSize(); pos += pieceSize) {
      ReadPiece(pos, pieceSize, piece);
      use(std::string_view(piece));
    }
  }

 private:
  struct TWindowStart {
    uint64_t FirstRecord;
    uint64_t Offset;
    bool Regular;  // every record 32 bytes + CR LF: no offsets needed
  };
  struct TWindow {
    size_t Index = SIZE_MAX;  // into FStarts; SIZE_MAX while empty
    uint64_t FirstRecord = 0;
    size_t Count = 0;
    bool Regular = false;
    std::string Bytes;
    std::vector<uint32_t> Starts;  // unless Regular: each record's offset in Bytes, and the end
    uint64_t LastUse = 0;
  };

  void CountRecords();
  void ReadPiece(uint64_t pos, size_t maxSize, std::string& piece) const;
  TWindow& Load(size_t windowIndex);

  std::string FFileName;
  std::unique_ptr<platform::SourceFile> FFile;
  size_t FCount = 0;
  std::string FSha256;
  uint64_t FEnd = 0;  // one past the last CR LF
  std::vector<TWindowStart> FStarts;
  TWindow FWindows[kWindowsKept];
  TWindow* FLast = nullptr;  // the window of the last record read
  uint64_t FUses = 0;
};

}  // namespace jornavo
