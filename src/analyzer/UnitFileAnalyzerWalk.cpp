// UnitFileAnalyzerWalk -- the ordered cut of a journal's records into receipts, handed on in
// batches.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "analyzer/UnitFileAnalyzer.h"
#include "analyzer/UnitReceiptBatch.h"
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

void TFileAnalyzer::CutJournal(TCutCollector& cut, const std::function<bool()>& handReady) {
  for (bool more = true; more;) {
    {
      TLogCapture capture(cut.Pending());
      try {
        more = CutNext(cut);
        if (!more) cut.Finish();
      } catch (...) {
        // Handed on in its place: what was cut before it is analysed, logged and written first.
        cut.Fail(std::current_exception(), FCurrRowIdx);
        more = false;
      }
    }
    if (!handReady()) return;
  }
}

// From the cursor (on a header, or on a damaged record) to the end of the next receipt: the
// header is decoded and its count checked, its records are copied, and it closes where the next
// receipt begins. Only what needs the neighbouring records is done here; the print lines are
// analysed later, receipt by receipt.
bool TFileAnalyzer::CutNext(TCutCollector& cut) {
  const auto count = static_cast<int32_t>(SrcLineCount());
  while (FCurrRowIdx < count) {
    if (Params.CancelRequested()) throw TWalkCancelled{};
    const std::string_view record = SrcLine(static_cast<size_t>(FCurrRowIdx));
    TraceRecord(static_cast<size_t>(FCurrRowIdx), record, true);
    auto receipt = std::make_unique<TReceipt>(cut.Owner(), Params.ECRNumber, record);
    receipt->IsCopy = CopyMarkerTest();
    if (!receipt->IsValidHeader || !IsJournalHeader(receipt->HeaderLine())) {
      // One damaged record costs the records up to the next header, not the journal.
      SkipDamagedRecords(cut);
      continue;
    }
    FHeaderIndex = static_cast<size_t>(FCurrRowIdx);
    FRefHeader = receipt->Header;
    FRefLine = receipt->HeaderLine();
    int remaining = static_cast<int>(EndCheck(*receipt)) - 1;
    if (Params.BeforeLargeReceipt && remaining > 0 &&
        static_cast<size_t>(remaining) >= Params.kLargeReceipt && !Params.BeforeLargeReceipt()) {
      throw TWalkCancelled{};
    }
    if (remaining > 0 && FCurrRowIdx + 1 >= count) {
      // A header as the file's last record, announcing records that never came.
      SkipDamagedRecords(cut);
      continue;
    }
    const TLineDataBlock block = LineDataBlockAhead(remaining, receipt->Header.LineDataCount);
    cut.Begin(std::move(receipt), FHeaderIndex, block, remaining);
    const bool large = static_cast<size_t>(remaining) >= Params.kLargeReceipt;
    for (++FCurrRowIdx; remaining > 0 && FCurrRowIdx < count; --remaining, ++FCurrRowIdx) {
      const auto index = static_cast<size_t>(FCurrRowIdx);
      if (!large) {
        const std::string_view line = SrcLine(index);
        TraceRecord(index, line, false);
        cut.Record(line);
        continue;
      }
      // Copied: reading the record after it can load another window. The copy of the record
      // after it becomes the next record's own.
      if (index == FHeaderIndex + 1) {
        FRecordCopy.assign(SrcLine(index));
      } else {
        std::swap(FRecordCopy, FNextCopy);
      }
      TraceRecord(index, FRecordCopy, false);
      FNextCopy.assign(SrcLine(index + 1));
      cut.AnalyseRecord(FRecordCopy, FNextCopy, block.IsLineData(remaining));
    }
    // Only the end of the file closes a receipt before its count; a receipt cut at its limit
    // closes after the records up to the next header, which are skipped.
    TDamagedSpan skipped;
    bool skips = false;
    if (FCurrRowIdx < count) {
      if (Params.CancelRequested()) throw TWalkCancelled{};
      if (FSkipToHeader) skips = SkipToNextHeader(cut.Receipt(), skipped);
    }
    const size_t end = FHeaderIndex + cut.Records() + 1;
    const TDamagedSpan whole = SpanOf(FHeaderIndex, end);
    cut.Close(FCurrRowIdx, SrcLine(end), whole, skips ? &skipped : nullptr);
    // A long receipt is closed here too, in the memory that holds its lines.
    if (large) AnalyseCutReceipt(cut.Batch(), cut.Current(), nullptr);
    cut.SealIfFull();
    return true;
  }
  return false;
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
