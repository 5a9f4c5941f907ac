// UnitFileAnalyzerWalk -- the walk that cuts a journal's records into receipts and hands them on.
#include <algorithm>
#include <stdexcept>

#include "analyzer/UnitFileAnalyzer.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// The most records a receipt holds: what its 16-bit count can announce. A damaged count can send
// the search for the receipt's end far beyond it, and the receipt's lines stay in memory until it
// closes.
constexpr size_t kMaxReceiptRecords = 0xFFFF;

// The titles a register prints on a receipt copy, as the records hold them.
constexpr std::string_view kCopyTitlesZBF241[] = {
    "\x2A\x20\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x20\x2A",  // KOPIE
    "\x2A\x20\xFF\x43\xFF\x4F\xFF\x50\xFF\x59\x20\x2A",          // COPY
    "\x2A\x20\xFF\x43\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x20\x2A",  // COPIE
    "\x2A\x20\xFF\x43\xFF\x4F\xFF\x50\xFF\x49\xFF\x41\x20\x2A",  // COPIA
    "\x2A\x20\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x41\x20\x2A",  // KOPIA
};
constexpr std::string_view kCopyTitlesKMC520[] = {
    "\x2A\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x2A",  // KOPIE
    "\x2A\xFF\x43\xFF\x4F\xFF\x50\xFF\x59\x2A",          // COPY
    "\x2A\xFF\x43\xFF\x4F\xFF\x50\xFF\x49\xFF\x45\x2A",  // COPIE
    "\x2A\xFF\x43\xFF\x4F\xFF\x50\xFF\x49\xFF\x41\x2A",  // COPIA
    "\x2A\xFF\x4B\xFF\x4F\xFF\x50\xFF\x49\xFF\x41\x2A",  // KOPIA
};

// Thrown at a receipt boundary when the run was cancelled; Execute ends the file without a
// record error.
struct TWalkCancelled {};

std::string_view TrimControls(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<uint8_t>(s[b]) <= 32)
    ++b;
  while (e > b && static_cast<uint8_t>(s[e - 1]) <= 32)
    --e;
  return s.substr(b, e - b);
}

char TimeSeparator() {
  for (char c : platform::LongTimeFormat()) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return c;
  }
  return ':';
}

// "dd.mm.yyyy hh:nn" in the user's short date and time separator.
std::string ReceiptDateTime(const THeader& h) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(h.Time, hour, minute, second, msec);
  return ShortDateString(h.Date) + " " + Format("%.2d%c%.2d", hour, TimeSeparator(), minute);
}

}  // namespace

bool TFileAnalyzer::WalkUnlessCancelled() {
  try {
    Walk();
  } catch (const TWalkCancelled&) {
    return false;
  }
  return true;
}

void TFileAnalyzer::Walk() {
  const auto count = static_cast<int32_t>(SrcLineCount());
  int remaining = 0;
  std::unique_ptr<TReceipt> current;
  TLineDataBlock block;  // of the current receipt, counted back from its last record

  while (FCurrRowIdx < count) {
    if (remaining == 0) {
      if (Params.CancelRequested()) throw TWalkCancelled{};
      if (FSkipToHeader) {
        SkipToNextHeader(*current);
        if (FCurrRowIdx >= count) break;
      }
      if (current) CloseReceipt(current);
      const std::string_view record = SrcLine(static_cast<size_t>(FCurrRowIdx));
      TraceRecord(static_cast<size_t>(FCurrRowIdx), record, true);
      current = std::make_unique<TReceipt>(this, Params.ECRNumber, record);
      current->IsCopy = CopyMarkerTest();
      if (!current->IsValidHeader) {
        throw std::runtime_error(
            Format(Utf8ToCp1252("Ungültiger Header in Zeile %d"), FCurrRowIdx));
      }
      remaining = static_cast<int>(EndCheck(*current)) - 1;
      block = LineDataBlockAhead(remaining, current->Header.LineDataCount);
      if (remaining > 0) ++FCurrRowIdx;
    }
    if (current && remaining > 0) {
      if (FCurrRowIdx >= count) {
        throw std::runtime_error("Datei ist fehlerhaft, unerwartetes Dateiende");
      }
      // Copied: analysing it may read the record after it, which can load another window.
      FRecordCopy.assign(SrcLine(static_cast<size_t>(FCurrRowIdx)));
      TraceRecord(static_cast<size_t>(FCurrRowIdx), FRecordCopy, false);
      current->AddPrintImageLine(FRecordCopy, block.IsLineData(remaining));
    }
    if (remaining > 0) --remaining;
    ++FCurrRowIdx;
  }
  if (current) CloseReceipt(current);
}

void TFileAnalyzer::CloseReceipt(std::unique_ptr<TReceipt>& receipt) {
  // Only the end of the file closes a receipt before its count: its rows are written as far as
  // they go, and the log says that the receipt is not whole.
  const THeader& h = receipt->Header;
  const int records = receipt->LineCount() + 1;
  if (records < h.RecData && receipt->FwarningMsg.empty()) {
    receipt->FwarningMsg =
        Format(Utf8ToCp1252("Bon #%d %s abgeschnitten: %d von %d Datensätzen vorhanden"), h.CCNo,
               ReceiptDateTime(h), records, static_cast<int>(h.RecData));
  }
  receipt->UpdateLineData();
  receipt->ReNumberLines();
  TReceiptSummary summary = TReceiptSummary::Of(*receipt);
  // The consumer owns the receipt from here on; the walk keeps only what the totals and the
  // report take of it, and the summary until the next receipt.
  FConsumer(std::move(receipt), summary);
  receipt.reset();
  FTotals.Add(summary);
  FCompleteness.Add(summary);
  if (FObserver) FObserver(summary);
  FLast = std::move(summary);
}

bool TFileAnalyzer::ProbeHeader(size_t index, uint8_t& mode) {
  const TReceipt probe(this, Params.ECRNumber, SrcLine(index));
  mode = probe.Header.Mode;
  return probe.IsValidHeader;
}

size_t TFileAnalyzer::EndCheck(TReceipt& receipt) {
  THeader& header = receipt.Header;
  const auto c = static_cast<size_t>(FCurrRowIdx);
  const size_t n = SrcLineCount();
  // A header counts itself, so a count of 0 is read as 1.
  if (header.RecData == 0) header.RecData = 1;
  uint8_t mode = 0;
  for (bool mayShift = true;; mayShift = false) {
    const size_t r = header.RecData;
    if (c + r == n) return r;
    if (c + r < n && ProbeHeader(c + r, mode)) return r;
    // A mode-11 receipt without a date can carry its count in the high byte.
    if (mayShift && header.Mode == 11 && header.IsZeroDate && (r & 0xFF) == 0 && (r >> 8) != 0) {
      header.RecData = static_cast<uint16_t>(r >> 8);
      continue;
    }
    break;
  }
  size_t lastHeader = 0;  // the last valid header the receipt could be cut at
  for (size_t k = 1; c + k < n; ++k) {
    if (!ProbeHeader(c + k, mode)) continue;
    if (mode != 9 && mode != 11) {
      if (k <= kMaxReceiptRecords) lastHeader = k;
      continue;
    }
    if (k > kMaxReceiptRecords) return CutReceipt(receipt, k, lastHeader);
    if (mode == 9) {
      receipt.FwarningMsg =
          Format("Bon #%d %s wurde abgebrochen", header.CCNo, ReceiptDateTime(header));
    } else {
      receipt.FwarningMsg =
          Format(Utf8ToCp1252("Bon #%d %s unvollständig"), header.CCNo, ReceiptDateTime(header));
    }
    header.RecData = static_cast<uint16_t>(k);
    return k;
  }
  return header.RecData;
}

// The search found the receipt's end `records` records on, more than a receipt holds. It is cut at
// the last header within reach, so the walk goes on there and no record is lost; without one it
// is cut at the limit, and the walk skips to the next header.
size_t TFileAnalyzer::CutReceipt(TReceipt& receipt, size_t records, size_t lastHeader) {
  THeader& header = receipt.Header;
  const size_t cut = lastHeader > 0 ? lastHeader : kMaxReceiptRecords;
  receipt.FwarningMsg = Format(
      Utf8ToCp1252("Bon #%d %s hat mehr als %d Datensätze (%d) und wurde nach %d abgeschnitten"),
      header.CCNo, ReceiptDateTime(header), static_cast<int>(kMaxReceiptRecords),
      static_cast<int>(records), static_cast<int>(cut));
  header.RecData = static_cast<uint16_t>(cut);
  FSkipToHeader = lastHeader == 0;
  return cut;
}

void TFileAnalyzer::SkipToNextHeader(TReceipt& receipt) {
  FSkipToHeader = false;
  const auto count = static_cast<int32_t>(SrcLineCount());
  const int32_t from = FCurrRowIdx;
  uint8_t mode = 0;
  while (FCurrRowIdx < count && !ProbeHeader(static_cast<size_t>(FCurrRowIdx), mode))
    ++FCurrRowIdx;
  receipt.FwarningMsg += Format(Utf8ToCp1252("; %d Datensätze bis zum nächsten Bon ausgelassen"),
                                static_cast<int>(FCurrRowIdx - from));
}

bool TFileAnalyzer::CopyMarkerTest() const {
  size_t offset = 0;
  const std::string_view* titles = nullptr;
  if (ModelType == mtZBF241) {
    offset = 2;
    titles = kCopyTitlesZBF241;
  } else if (ModelType == mtKMC520_530) {
    offset = 3;
    titles = kCopyTitlesKMC520;
  } else {
    return false;
  }
  const size_t index = static_cast<size_t>(FCurrRowIdx) + offset;
  if (index >= SrcLineCount()) return false;
  const std::string_view text = TrimControls(SrcLine(index));
  for (size_t i = 0; i < 5; ++i) {
    if (text.starts_with(titles[i])) return true;
  }
  return false;
}

// The block is found from the receipt's own last record, the one UpdateLineData will see last
// (the file's last when the receipt runs past its end), never from a record of the next receipt.
TLineDataBlock TFileAnalyzer::LineDataBlockAhead(int records, int lineDataCount) const {
  const auto header = static_cast<size_t>(FCurrRowIdx);
  if (records <= 0 || header + 1 >= SrcLineCount()) return LineDataBlock(lineDataCount, false);
  const size_t last = std::min(header + static_cast<size_t>(records), SrcLineCount() - 1);
  return LineDataBlock(lineDataCount, IsErrorClearRecord(SrcLine(last)));
}

void TFileAnalyzer::TraceRecord(size_t index, std::string_view record, bool isHeader) {
  if (!DebugFiles()) return;
  std::string text;
  if (isHeader) text = "HEADER : " + std::string(64, '*') + "\r\n";
  text += Format("%.6d SOURCE : ", static_cast<int>(index));
  for (char ch : record)
    text += static_cast<uint8_t>(ch) < 32 ? '\xB7' : ch;  // "·"
  text += "\r\n";
  text += Format("%.6d CONVERT: ", static_cast<int>(index)) + StringToHex(std::string(record));
  text += "\r\n";
  // Appended as it happens, so the trace survives a crash in the record that follows; the debug
  // list holds the same lines, and keeping them in memory would grow with the journal.
  platform::AppendToFile(DebugTraceFileName(), text);
  platform::AppendToFile(DebugListFileName(), text);
}

}  // namespace jornavo
