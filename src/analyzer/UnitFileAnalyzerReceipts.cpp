// UnitFileAnalyzerReceipts -- the receipts the cut made: analysed (on worker threads when there
// are several), then logged, counted and written in journal order.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <thread>

#include "analyzer/UnitCsvJournal.h"
#include "analyzer/UnitFileAnalyzer.h"
#include "analyzer/UnitJournalOutput.h"
#include "analyzer/UnitReceiptBatch.h"
#include "analyzer/UnitReceiptPipeline.h"
#include "log/UnitSessionLog.h"
#include "platform/PlatformFaults.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// The records the cut gathers before it hands a batch on: enough to keep a worker busy for a
// while, few enough that every worker gets batches early.
constexpr size_t kBatchRecords = 512;
// The batches cut and not yet written, per worker: what they hold (records, then rows) stays a
// few MB, whatever the journal's size.
constexpr size_t kBatchesPerWorker = 3;

}  // namespace

unsigned TFileAnalyzer::ReceiptWorkers() const {
  // Debug traces are written as the cut goes, and a consumer other than the output step takes
  // the receipts themselves; a model name first found in a line would change the receipts after
  // it. Each of these keeps the walk on one thread.
  if (DebugFiles() || !FOutput || FConsumer || ModelName.empty()) return 1;
  const unsigned wanted = std::max(1u, Params.ReceiptWorkers);
  // A small journal is not worth the threads.
  const size_t batches = SrcLineCount() / kBatchRecords;
  return static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(wanted, batches)));
}

void TFileAnalyzer::Walk() {
  FFailRow = -1;
  try {
    const unsigned workers = ReceiptWorkers();
    if (workers > 1) {
      WalkInParallel(workers);
    } else {
      WalkInline();
    }
  } catch (...) {
    // Once the cut stopped, the cursor names the record the walk broke off at.
    if (FFailRow >= 0) FCurrRowIdx = FFailRow;
    throw;
  }
}

void TFileAnalyzer::WalkInline() {
  TCutCollector cut(1, *this, true);
  std::unique_ptr<TCsvJournalWriter> writer;
  if (FOutput && !FConsumer) writer = std::make_unique<TCsvJournalWriter>(FOutput->RowWriter());
  CutJournal(cut, [&] {
    while (std::unique_ptr<TReceiptBatch> batch = cut.TakeReady()) {
      AnalyseBatch(*batch, writer.get());
      ApplyBatch(*batch);
    }
    return true;
  });
}

// The cut runs on this thread, a step ahead, as the walk on its own does (a long receipt is
// analysed here, in this thread's memory, as it is read); the workers analyse its batches and
// make their rows; one more thread takes them back in order and logs where this thread logs.
void TFileAnalyzer::WalkInParallel(unsigned workers) {
  std::vector<TCsvJournalWriter> writers(workers, FOutput->RowWriter());
  auto pipeline = std::make_unique<TReceiptPipeline>(
      kBatchesPerWorker * kBatchRecords * workers,
      [&writers](TReceiptBatch& batch, unsigned w) { AnalyseBatch(batch, &writers[w]); });
  TLogBuffer* const journalLog = CurrentLogCapture();
  std::exception_ptr applyError;
  std::thread applier;
  try {
    applier = platform::StartThread([&] {
      std::optional<TLogCapture> capture;
      if (journalLog != nullptr) capture.emplace(*journalLog);
      try {
        while (std::unique_ptr<TReceiptBatch> batch = pipeline->Take())
          ApplyBatch(*batch);
      } catch (...) {
        applyError = std::current_exception();
        pipeline->Stop();  // the cut stops at its next batch
      }
    });
  } catch (const std::system_error&) {
    WalkInline();  // no thread to be had: the walk analyses the receipts itself
    return;
  }
  if (!pipeline->Start(workers)) {
    pipeline->Stop();
    applier.join();
    WalkInline();
    return;
  }
  TCutCollector cut(kBatchRecords, *this, false);
  try {
    CutJournal(cut, [&] {
      while (std::unique_ptr<TReceiptBatch> batch = cut.TakeReady()) {
        if (!pipeline->Put(std::move(batch))) return false;
      }
      return true;
    });
  } catch (...) {
    pipeline->Stop();
    applier.join();
    throw;
  }
  pipeline->Close();
  applier.join();
  if (applyError) std::rethrow_exception(applyError);
}

void TFileAnalyzer::AnalyseBatch(TReceiptBatch& batch, TCsvJournalWriter* writer) {
  for (TCutReceipt& cut : batch.Receipts)
    AnalyseCutReceipt(batch, cut, writer);
  batch.Owner.Next = {};
  std::vector<TReceiptBatch::TPiece>().swap(batch.Pieces);
}

// What the walk on its own did with a receipt between its header and its consumer: its lines
// analysed, the receipt closed, its summary made; with a writer also its rows.
void TFileAnalyzer::AnalyseCutReceipt(TReceiptBatch& batch, TCutReceipt& cut,
                                      TCsvJournalWriter* writer) {
  if (!cut.HasReceipt || cut.Analysed) return;
  cut.Analysed = true;
  TLogCapture capture(cut.Log);
  TReceipt& receipt = *cut.Receipt;
  try {
    for (size_t m = 0; m < cut.Records && !cut.LinesAnalysed; ++m) {
      cut.FailRow = static_cast<int32_t>(cut.HeaderIndex + 1 + m);
      batch.Owner.Next = batch.Record(cut.First + m + 1);
      const bool lineData = cut.Block.IsLineData(cut.FromEnd - static_cast<int>(m));
      receipt.AddPrintImageLine(batch.Record(cut.First + m), lineData);
      if (m % TReceiptBatch::kPieceRecords == 0) batch.DropRecordsBefore(cut.First + m);
    }
    if (cut.CutError) return;  // the walk ends before this receipt closes
    cut.FailedAtClose = true;
    cut.FailRow = cut.CloseRow;
    // Only the end of the file closes a receipt before its count: its rows are written as far
    // as they go, and the log says that the receipt is not whole.
    const THeader& h = receipt.Header;
    const int records = receipt.LineCount() + 1;
    if (records < h.RecData && receipt.FwarningMsg.empty()) {
      receipt.FwarningMsg =
          Format(Utf8ToCp1252("Bon #%d %s abgeschnitten: %d von %d Datensätzen vorhanden"), h.CCNo,
                 ReceiptDateTime(h), records, static_cast<int>(h.RecData));
    }
    try {
      receipt.UpdateLineData();
    } catch (const std::runtime_error& e) {
      // Line data that do not fit the receipt's lines cost this receipt, not the journal.
      const TDamagedSpan& span = cut.Span;
      cut.LineDataError = Format(
          Utf8ToCp1252("Bon #%d %s: %s; Datensätze %d bis %d (Byte %llu bis %llu) übersprungen"),
          h.CCNo, ReceiptDateTime(h), std::string(e.what()), static_cast<int>(span.First),
          static_cast<int>(span.Last), static_cast<unsigned long long>(span.FirstByte),
          static_cast<unsigned long long>(span.EndByte - 1));
      cut.Receipt.reset();
      return;
    }
    receipt.ReNumberLines();
    cut.Summary = TReceiptSummary::Of(receipt);
    cut.Summary.HeaderIndex = cut.HeaderIndex;
    // Counted now, by where its records go if it is written.
    TRecordAccount& parts = cut.Parts;
    parts.Headers = 1;
    for (const TLineBuffer& line : receipt.Items()) {
      if (line.IsPrintable()) {
        ++parts.InRows;
      } else if (line.IsLineDataRecord) {
        ++parts.LineData;
      } else {
        ++parts.NoRow;
      }
    }
    // The rows do not depend on the receipts before it: whether it is written at all (a repeated
    // copy is not) is decided in journal order.
    if (writer != nullptr) {
      writer->AppendReceiptRows(receipt, cut.Rows, [&cut] { ++cut.RowCount; });
      cut.ClerkAfterRows = receipt.Header.ClerkCode;
      cut.RowsMade = true;
      cut.Receipt.reset();
    }
  } catch (const std::exception& e) {
    cut.Failed = true;
    cut.FailText = e.what();
    cut.Receipt.reset();
  }
}

void TFileAnalyzer::ApplyBatch(TReceiptBatch& batch) {
  for (TCutReceipt& cut : batch.Receipts) {
    ApplyCut(cut);
  }
}

void TFileAnalyzer::FailAt(int32_t row, const std::string& text) {
  FFailRow = row;
  throw std::runtime_error(text);
}

// In journal order: the log entries where the walk on its own made them, the damaged spans, the
// copy detection and the rows, the account, the totals and the completeness report.
void TFileAnalyzer::ApplyCut(TCutReceipt& cut) {
  // The cut may have run ahead of a cancel: the walk stops at the next receipt all the same.
  if (Params.CancelRequested()) throw TWalkCancelled{};
  for (TCutNotes& notes : cut.Before)
    ApplyNotes(notes);
  if (cut.HasReceipt) {
    cut.Log.Replay();
    if (cut.Failed && !cut.FailedAtClose) FailAt(cut.FailRow, cut.FailText);
    ApplyNotes(cut.AtClose);
  }
  if (cut.CutError) {
    FFailRow = cut.CutErrorRow;
    std::rethrow_exception(cut.CutError);
  }
  if (!cut.HasReceipt) return;
  if (cut.Failed) FailAt(cut.FailRow, cut.FailText);
  if (!cut.LineDataError.empty()) {
    TakeDamagedSpan(cut.Span);
    LogError(cut.LineDataError);
    return;
  }
  TReceiptSummary& summary = cut.Summary;
  if (cut.RowsMade) {
    FOutput->ConsumeRows(cut.Rows, cut.RowCount, cut.ClerkAfterRows, summary);
  } else if (FConsumer) {
    FConsumer(std::move(cut.Receipt), summary);
  } else {
    FOutput->Consume(std::move(cut.Receipt), summary);
  }
  cut.Receipt.reset();
  std::string().swap(cut.Rows);
  const TRecordAccount& parts = cut.Parts;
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

}  // namespace jornavo
