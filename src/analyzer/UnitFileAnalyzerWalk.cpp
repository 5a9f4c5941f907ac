// UnitFileAnalyzerWalk -- the walk that cuts a journal's records into receipts and hands them on.
#include <algorithm>
#include <stdexcept>

#include "analyzer/UnitFileAnalyzer.h"
#include "app/UnitGlobals.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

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
      if (!current->IsValidHeader || !IsJournalHeader(current->HeaderLine())) {
        // One damaged record costs the records up to the next header, not the journal.
        current.reset();
        SkipDamagedRecords();
        continue;
      }
      FHeaderIndex = static_cast<size_t>(FCurrRowIdx);
      FRefHeader = current->Header;
      FRefLine = current->HeaderLine();
      remaining = static_cast<int>(EndCheck(*current)) - 1;
      if (Params.BeforeLargeReceipt && remaining > 0 &&
          static_cast<size_t>(remaining) >= Params.kLargeReceipt && !Params.BeforeLargeReceipt()) {
        throw TWalkCancelled{};
      }
      if (remaining > 0 && FCurrRowIdx + 1 >= count) {
        // A header as the file's last record, announcing records that never came.
        current.reset();
        SkipDamagedRecords();
        break;
      }
      block = LineDataBlockAhead(remaining, current->Header.LineDataCount);
      if (remaining > 0) ++FCurrRowIdx;
    }
    if (current && remaining > 0) {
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
  try {
    receipt->UpdateLineData();
  } catch (const std::runtime_error& e) {
    // Line data that do not fit the receipt's lines cost this receipt, not the journal.
    const size_t end = FHeaderIndex + static_cast<size_t>(receipt->LineCount()) + 1;
    AddDamagedSpan(FHeaderIndex, end);
    const TDamagedSpan& span = FDamagedSpans.back();
    LogError(Format(Utf8ToCp1252("Bon #%d %s: %s; Datensätze %d bis %d (Byte %llu bis %llu) "
                                 "übersprungen"),
                    h.CCNo, ReceiptDateTime(h), std::string(e.what()), static_cast<int>(span.First),
                    static_cast<int>(span.Last), static_cast<unsigned long long>(span.FirstByte),
                    static_cast<unsigned long long>(span.EndByte - 1)));
    receipt.reset();
    return;
  }
  receipt->ReNumberLines();
  TReceiptSummary summary = TReceiptSummary::Of(*receipt);
  summary.HeaderIndex = FHeaderIndex;
  // Counted before the consumer takes it, by where its records go if it is written.
  TRecordAccount parts;
  parts.Headers = 1;
  for (const TLineBuffer& line : receipt->Items()) {
    if (line.IsPrintable()) {
      ++parts.InRows;
    } else if (line.IsLineDataRecord) {
      ++parts.LineData;
    } else {
      ++parts.NoRow;
    }
  }
  // The consumer owns the receipt from here on; the walk keeps only what the totals and the
  // report take of it, and the summary until the next receipt.
  FConsumer(std::move(receipt), summary);
  receipt.reset();
  if (summary.Written) {
    FAccount.Headers += parts.Headers;
    FAccount.InRows += parts.InRows;
    FAccount.LineData += parts.LineData;
    FAccount.NoRow += parts.NoRow;
  } else {
    FAccount.InCopies += parts.Headers + parts.InRows + parts.LineData + parts.NoRow;
  }
  FTotals.Add(summary);
  FCompleteness.Add(summary);
  if (FObserver) FObserver(summary);
  FLast = std::move(summary);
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
