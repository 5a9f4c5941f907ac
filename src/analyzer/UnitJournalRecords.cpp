// UnitJournalRecords -- counting a journal's records once, then reading them window by window.
#include "analyzer/UnitJournalRecords.h"

#include <algorithm>
#include <cstring>

#include "platform/Platform.h"
#include "util/UnitFormat.h"
#include "util/UnitSha256.h"

namespace jornavo {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr size_t kRecordData = 32;
constexpr size_t kRecordBytes = 34;  // with its CR LF

}  // namespace

TSourceReadError::TSourceReadError(const std::string& fileName)
    : std::runtime_error(Format("Can't read file \"%s\" to its end", fileName)),
      FFileName(fileName) {}

TJournalRecords::TJournalRecords(const std::string& fileName) : FFileName(fileName) {
  FFile = platform::SourceFile::Open(fileName);
  if (!FFile) throw std::runtime_error(Format("Can't open file \"%s\"", fileName));
  // Checked before anything is read.
  if (FFile->Size() > kMaxFileSize) {
    throw std::runtime_error(Format("File \"%s\" is too large", fileName));
  }
  CountRecords();
}

TJournalRecords::~TJournalRecords() = default;

uint64_t TJournalRecords::FileSize() const {
  return FFile->Size();
}

void TJournalRecords::ReadPiece(uint64_t pos, size_t maxSize, std::string& piece) const {
  const auto size = static_cast<size_t>(std::min<uint64_t>(maxSize, FileSize() - pos));
  piece.resize(size);
  if (!FFile->ReadAt(pos, piece.data(), size)) throw TSourceReadError(FFileName);
}

void TJournalRecords::CountRecords() {
  FStarts.clear();
  FStarts.push_back({0, 0, true});
  FCount = 0;
  FEnd = 0;
  // A record ends at the CR of the CR LF at `cr`; the next one starts after it, in a new window
  // when the current one is full.
  const auto recordEnds = [this](uint64_t cr) {
    TWindowStart& window = FStarts.back();
    if (cr - FEnd != kRecordData) window.Regular = false;  // FEnd: where this record began
    ++FCount;
    FEnd = cr + 2;
    if (FCount - window.FirstRecord >= kWindowRecords || FEnd - window.Offset >= kWindowBytes) {
      FStarts.push_back({FCount, FEnd, true});
    }
  };
  std::string piece;
  bool crAtPieceEnd = false;
  // The digest comes with the one pass over the whole file; the export's SHA256SUMS proves the
  // RawData copy against it.
  TSha256 digest;
  for (uint64_t base = 0; base < FileSize(); base += piece.size()) {
    ReadPiece(base, kWindowBytes, piece);
    digest.Update(piece);
    const char* const data = piece.data();
    const size_t size = piece.size();
    if (crAtPieceEnd && data[0] == kLF) recordEnds(base - 1);
    crAtPieceEnd = false;
    for (size_t pos = 0; pos < size;) {
      const void* hit = std::memchr(data + pos, kCR, size - pos);
      if (hit == nullptr) break;
      const size_t cr = static_cast<size_t>(static_cast<const char*>(hit) - data);
      if (cr + 1 == size) {
        crAtPieceEnd = true;
        break;
      }
      if (data[cr + 1] == kLF) {
        recordEnds(base + cr);
        pos = cr + 2;
      } else {
        pos = cr + 1;
      }
    }
  }
  FSha256 = digest.HexDigest();
  // A window opened after the last record holds none.
  if (FStarts.back().FirstRecord == FCount) FStarts.pop_back();
}

TJournalRecords::TWindow& TJournalRecords::Load(size_t windowIndex) {
  TWindow* slot = &FWindows[0];
  for (TWindow& w : FWindows) {
    if (w.Index == windowIndex) return w;
    if (w.LastUse < slot->LastUse) slot = &w;
  }
  const TWindowStart& start = FStarts[windowIndex];
  const bool last = windowIndex + 1 == FStarts.size();
  const uint64_t end = last ? FEnd : FStarts[windowIndex + 1].Offset;
  const uint64_t records =
      (last ? FCount : FStarts[windowIndex + 1].FirstRecord) - start.FirstRecord;
  slot->Index = SIZE_MAX;
  slot->FirstRecord = start.FirstRecord;
  slot->Count = static_cast<size_t>(records);
  slot->Regular = start.Regular;
  slot->Bytes.resize(static_cast<size_t>(end - start.Offset));
  FLast = nullptr;
  if (!FFile->ReadAt(start.Offset, slot->Bytes.data(), slot->Bytes.size())) {
    throw TSourceReadError(FFileName);
  }
  slot->Starts.clear();
  if (!slot->Regular) {
    slot->Starts.push_back(0);
    const char* const data = slot->Bytes.data();
    const size_t size = slot->Bytes.size();
    for (size_t pos = 0; pos < size;) {
      const void* hit = std::memchr(data + pos, kCR, size - pos);
      if (hit == nullptr) break;
      const size_t cr = static_cast<size_t>(static_cast<const char*>(hit) - data);
      if (cr + 1 < size && data[cr + 1] == kLF) {
        slot->Starts.push_back(static_cast<uint32_t>(cr + 2));
        pos = cr + 2;
      } else {
        pos = cr + 1;
      }
    }
    // The window must hold the records it held when they were counted: a file rewritten in the
    // meantime is as unreadable as a shortened one.
    if (slot->Starts.size() != records + 1 || slot->Starts.back() != size) {
      throw TSourceReadError(FFileName);
    }
  }
  slot->Index = windowIndex;
  return *slot;
}

std::string_view TJournalRecords::Record(size_t index) {
  if (index >= FCount) return {};
  TWindow* window = FLast;
  if (window == nullptr || index < window->FirstRecord ||
      index - window->FirstRecord >= window->Count) {
    const auto next = std::upper_bound(
        FStarts.begin(), FStarts.end(), index,
        [](uint64_t i, const TWindowStart& start) { return i < start.FirstRecord; });
    window = &Load(static_cast<size_t>(next - FStarts.begin()) - 1);
    FLast = window;
  }
  window->LastUse = ++FUses;
  const size_t k = index - window->FirstRecord;
  if (window->Regular) {
    // Checked record by record: a file rewritten since it was counted is unreadable.
    const size_t begin = k * kRecordBytes;
    if (window->Bytes[begin + kRecordData] != kCR ||
        window->Bytes[begin + kRecordData + 1] != kLF) {
      throw TSourceReadError(FFileName);
    }
    return std::string_view(window->Bytes).substr(begin, kRecordData);
  }
  const uint32_t begin = window->Starts[k];
  return std::string_view(window->Bytes).substr(begin, window->Starts[k + 1] - 2 - begin);
}

uint64_t TJournalRecords::Offset(size_t index) {
  if (index >= FCount) return FileSize();
  Record(index);  // loads its window
  const TWindow& window = *FLast;
  const size_t k = index - window.FirstRecord;
  const uint64_t begin = FStarts[window.Index].Offset;
  return begin + (window.Regular ? k * kRecordBytes : window.Starts[k]);
}

}  // namespace jornavo
