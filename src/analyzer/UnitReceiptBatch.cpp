// UnitReceiptBatch -- receipts cut from a journal, on their way through the analysis to the output.
#include "analyzer/UnitReceiptBatch.h"

#include <algorithm>
#include <utility>

namespace jornavo {

namespace {

// The entries logged so far move on with `notes`; the cut logs into an empty buffer again.
void TakeLog(TLogBuffer& pending, TCutNotes& notes) {
  std::swap(pending, notes.Log);
}

}  // namespace

TCutCollector::TCutCollector(size_t batchRecords, TReceiptOwner& analyser, bool forward)
    : FBatchRecords(batchRecords), FAnalyser(analyser), FForward(forward) {}

TReceiptBatch& TCutCollector::Batch() {
  if (!FBatch) {
    FBatch = std::make_unique<TReceiptBatch>();
    // A receipt has a dozen records or more: room for a batch's receipts at once, so they are
    // not moved as the list grows.
    FBatch->Receipts.reserve(std::max<size_t>(2, FBatchRecords / 8));
    FBatch->Owner.Model = FAnalyser.OwnerModelType();
    FBatch->Owner.Name = FAnalyser.OwnerModelName();
    if (FForward) FBatch->Owner.Forward = &FAnalyser;
  }
  return *FBatch;
}

TCutReceipt& TCutCollector::Current() {
  return Batch().Receipts.back();
}

TCutReceipt& TCutCollector::NewItem() {
  TCutReceipt& item = Batch().Receipts.emplace_back();
  // Most receipts follow one another with nothing logged between them.
  if (!FPending.Empty()) TakeLog(FPending, FNotes.emplace_back());
  item.Before = std::move(FNotes);
  FNotes.clear();
  return item;
}

TReceiptOwner* TCutCollector::Owner() {
  return &Batch().Owner;
}

void TCutCollector::Skip(const TFileAnalyzer::TDamagedSpan& span, std::string after) {
  TCutNotes& notes = FNotes.emplace_back();
  TakeLog(FPending, notes);
  notes.Skipped = true;
  notes.Logged = true;
  notes.Span = span;
  notes.After = std::move(after);
}

void TCutCollector::Begin(std::unique_ptr<TReceipt> receipt, size_t headerIndex,
                          TLineDataBlock block, int fromEnd) {
  TCutReceipt& item = NewItem();
  item.HasReceipt = true;
  item.Receipt = std::move(receipt);
  item.HeaderIndex = headerIndex;
  item.First = Batch().RecordCount();
  item.Block = block;
  item.FromEnd = fromEnd;
  FExpected = fromEnd > 0 ? static_cast<size_t>(fromEnd) : 0;
  FOpen = true;
}

void TCutCollector::Record(std::string_view record) {
  Batch().Add(record, FExpected);
  if (FExpected > 0) --FExpected;
  ++Current().Records;
}

void TCutCollector::AnalyseRecord(std::string_view record, std::string_view next, bool lineData) {
  TCutReceipt& item = Current();
  item.LinesAnalysed = true;
  ++item.Records;
  FBatch->Owner.Next = next;
  item.Receipt->AddPrintImageLine(record, lineData);
  FBatch->Owner.Next = {};
}

void TCutCollector::Close(int32_t row, std::string_view next,
                          const TFileAnalyzer::TDamagedSpan& span,
                          const TFileAnalyzer::TDamagedSpan* skipped) {
  TCutReceipt& item = Current();
  Batch().Add(next, 0);
  item.CloseRow = row;
  item.Span = span;
  TakeLog(FPending, item.AtClose);
  if (skipped != nullptr) {
    item.AtClose.Skipped = true;
    item.AtClose.Span = *skipped;
  }
  FOpen = false;
}

void TCutCollector::SealIfFull() {
  if (FBatch && FBatch->RecordCount() >= FBatchRecords) Seal();
}

void TCutCollector::Fail(std::exception_ptr error, int32_t row) {
  if (FOpen) {
    TCutReceipt& item = Current();
    Batch().Add({}, 0);  // no record after the last one read
    TakeLog(FPending, item.AtClose);
    item.CutError = std::move(error);
    item.CutErrorRow = row;
    FOpen = false;
    Seal();
    return;
  }
  TCutReceipt& item = NewItem();
  item.CutError = std::move(error);
  item.CutErrorRow = row;
  Seal();
}

void TCutCollector::Finish() {
  NewItem();
  Seal();
}

void TCutCollector::Seal() {
  if (FBatch) FReady.push_back(std::move(FBatch));
}

std::unique_ptr<TReceiptBatch> TCutCollector::TakeReady() {
  if (FReady.empty()) return nullptr;
  std::unique_ptr<TReceiptBatch> batch = std::move(FReady.front());
  FReady.erase(FReady.begin());
  return batch;
}

}  // namespace jornavo
