// UnitReceiptBatch -- receipts cut from a journal, on their way through the analysis to the output.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/UnitFileAnalyzer.h"
#include "log/UnitSessionLog.h"
#include "receipt/UnitReceipt.h"

namespace jornavo {

// Thrown at a receipt boundary when the run was cancelled; Execute ends the file without a
// record error.
struct TWalkCancelled {};

// What the cut logged between two of its steps, and the records it skipped after that.
struct TCutNotes {
  TLogBuffer Log;
  bool Skipped = false;
  // The skip is logged with what lies around it (damaged records); the records left after a
  // receipt cut at its limit are only counted, its warning names them.
  bool Logged = false;
  TFileAnalyzer::TDamagedSpan Span;
  std::string After;  // what follows the skipped records: "Bon #n" or "Dateiende"
};

// One receipt as the cut leaves it, then as its analysis leaves it; without a receipt, only what
// the cut noted after the last one (or before it broke off).
struct TCutReceipt {
  // --- the cut: everything that needs the receipt's neighbours ---
  std::vector<TCutNotes> Before;  // noted before the receipt's header was taken
  bool HasReceipt = false;
  std::unique_ptr<TReceipt> Receipt;  // header decoded and end-checked; dropped by the analysis
  size_t HeaderIndex = 0;
  size_t First = 0;    // its first record in the batch; the record after its last follows them
  size_t Records = 0;  // the print records after the header
  int FromEnd = 0;     // the first record's place counted back from the receipt's last record
  TLineDataBlock Block;
  int32_t CloseRow = 0;  // the walk's cursor when the receipt closes
  TCutNotes AtClose;     // noted after its records, before it closes
  // The header and its records: skipped as damaged when the line data do not fit the lines.
  TFileAnalyzer::TDamagedSpan Span;
  std::exception_ptr CutError;  // the cut broke off after what this holds
  int32_t CutErrorRow = 0;

  // --- the analysis: line by line, then what closing the receipt makes of it ---
  // A long receipt's lines are analysed by the cut as it reads them, as the walk on its own does:
  // copying its records first would hold them twice, and its rows are written out as they are
  // made instead of being made ahead and held whole.
  bool LinesAnalysed = false;
  bool Analysed = false;  // closed too: the workers leave it
  TLogBuffer Log;
  bool Failed = false;         // an exception ended the analysis, and with it the walk
  bool FailedAtClose = false;  // ... once the receipt's records were analysed
  int32_t FailRow = 0;
  std::string FailText;
  std::string LineDataError;  // the line data did not fit: the receipt is skipped, logged so
  TReceiptSummary Summary;
  TFileAnalyzer::TRecordAccount Parts;  // where its records go if it is written
  bool RowsMade = false;                // Rows hold its CSV rows; the receipt is dropped
  std::string Rows;
  uint32_t RowCount = 0;
  int32_t ClerkAfterRows = 0;  // Header.ClerkCode once the rows were made
};

// The analyser as the receipts of one batch see it: the model, and the journal record after the
// one being analysed, taken from the batch's own copy of the records. Worker threads never reach
// the analyser through it; when the walk analyses the batch itself, a model found by a line
// goes on to the analyser, as it does without batches.
class TBatchOwner : public TReceiptOwner {
 public:
  TModelType OwnerModelType() const override { return Model; }
  const std::string& OwnerModelName() const override { return Name; }
  void SetOwnerModelType(TModelType model) override {
    Model = model;
    if (Forward != nullptr) Forward->SetOwnerModelType(model);
  }
  void SetOwnerModelName(const std::string& name) override {
    Name = name;
    if (Forward != nullptr) Forward->SetOwnerModelName(name);
  }
  std::string_view OwnerNextSrcLine() const override { return Next; }

  TModelType Model = mtNotSet;
  std::string Name;
  std::string_view Next;
  TReceiptOwner* Forward = nullptr;
};

// Whole receipts and copies of their records, analysed together by one thread, in order. The
// records are kept in pieces, so those of a long receipt go as its analysis passes them.
struct TReceiptBatch {
  static constexpr size_t kPieceRecords = 2048;
  struct TPiece {
    std::string Bytes;
    std::vector<uint32_t> Ends;  // record k is Bytes[Ends[k - 1], Ends[k]) (from 0 for the first)
  };

  TBatchOwner Owner;  // the receipts refer to it: a batch is never moved
  std::vector<TPiece> Pieces;
  size_t Count = 0;
  std::vector<TCutReceipt> Receipts;

  size_t RecordCount() const { return Count; }
  std::string_view Record(size_t i) const {
    const TPiece& piece = Pieces[i / kPieceRecords];
    const size_t k = i % kPieceRecords;
    const uint32_t begin = k == 0 ? 0 : piece.Ends[k - 1];
    return std::string_view(piece.Bytes).substr(begin, piece.Ends[k] - begin);
  }
  // `expected`: the records still to come for the receipt being cut, so a piece is made its size
  // at once instead of growing (a long receipt would leave every smaller size behind).
  void Add(std::string_view record, size_t expected) {
    if (Count % kPieceRecords == 0) {
      TPiece& piece = Pieces.emplace_back();
      const size_t records = std::min(kPieceRecords, std::max<size_t>(expected, 1) + 1);
      piece.Bytes.reserve(records * (record.size() + 2));
      piece.Ends.reserve(records);
    }
    TPiece& piece = Pieces.back();
    piece.Bytes.append(record);
    piece.Ends.push_back(static_cast<uint32_t>(piece.Bytes.size()));
    ++Count;
  }
  // The records before `i` are no longer needed: the receipts before it were analysed.
  void DropRecordsBefore(size_t i) {
    for (size_t p = 0; p < i / kPieceRecords && p < Pieces.size(); ++p)
      Pieces[p] = TPiece();
  }
};

// Gathers what the cut makes: receipts into batches of about `batchRecords` records (1: one
// receipt a batch), with the log entries of the cut in the place the walk made them.
class TCutCollector {
 public:
  // `analyser` gives each batch's receipts the model; `forward` passes model changes on to it.
  TCutCollector(size_t batchRecords, TReceiptOwner& analyser, bool forward);

  // The cut logs into this while it runs.
  TLogBuffer& Pending() { return FPending; }
  // The owner for the receipt the cut is about to create.
  TReceiptOwner* Owner();

  // Damaged records skipped; logged in the walk's order, before what comes next.
  void Skip(const TFileAnalyzer::TDamagedSpan& span, std::string after);
  void Begin(std::unique_ptr<TReceipt> receipt, size_t headerIndex, TLineDataBlock block,
             int fromEnd);
  TReceipt& Receipt() { return *Current().Receipt; }
  size_t Records() { return Current().Records; }  // of the open receipt, so far
  void Record(std::string_view record);
  // A record of a long receipt, analysed by the cut itself; `next` is the record after it.
  void AnalyseRecord(std::string_view record, std::string_view next, bool lineData);
  // The open receipt closes with the cursor at `row`; `next` is the record after its last,
  // `span` covers it whole, `skipped` the records after it cut at its limit (or null).
  void Close(int32_t row, std::string_view next, const TFileAnalyzer::TDamagedSpan& span,
             const TFileAnalyzer::TDamagedSpan* skipped);
  // The batch being filled, and its last item: the receipt closed last, until SealIfFull hands
  // the batch on.
  TReceiptBatch& Batch();
  TCutReceipt& Current();
  void SealIfFull();
  // The cut broke off with `error`, the cursor at `row`.
  void Fail(std::exception_ptr error, int32_t row);
  // The cut ended: what it noted after the last receipt becomes the last item.
  void Finish();
  // A batch to hand on (full, or the last); null when none is ready.
  std::unique_ptr<TReceiptBatch> TakeReady();

 private:
  TCutReceipt& NewItem();  // after what the cut noted before it
  void Seal();             // the batch being filled is ready

  size_t FBatchRecords;
  TReceiptOwner& FAnalyser;
  bool FForward;
  TLogBuffer FPending;
  std::vector<TCutNotes> FNotes;  // before the next receipt
  std::unique_ptr<TReceiptBatch> FBatch;
  std::vector<std::unique_ptr<TReceiptBatch>> FReady;
  bool FOpen = false;
  size_t FExpected = 0;  // records the open receipt still announces
};

}  // namespace jornavo
