// UnitFileAnalyzer -- the analyser of one journal file: loading, model, walk, summary, outputs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/UnitCompletenessReport.h"
#include "analyzer/UnitReceiptSummary.h"
#include "app/UnitGlobals.h"
#include "receipt/UnitReceipt.h"
#include "run/UnitSelectedParams.h"
#include "util/UnitDateTime.h"
#include "util/UnitModelType.h"

namespace jornavo {

class TCsvJournalWriter;
class TCutCollector;
class TJournalOutput;
class TJournalRecords;
struct TCutNotes;
struct TCutReceipt;
struct TReceiptBatch;

// One analyser per journal file: create (counts the file's records; raises std::runtime_error
// when it cannot be opened or is too large, TSourceReadError when it cannot be read to its end),
// Execute once, read DestFileName, ZipFileName, XMLList and RcptsWritten. The file is read with
// plain reads through TJournalRecords, never mapped, so a file shortened meanwhile by another
// program is an error of this file and not the end of the process.
//
// The walk streams: each receipt, once closed (UpdateLineData + ReNumberLines), is handed with
// its ownership to the receipt consumer. What stays of it is fed to running totals and to the
// completeness report, and its TReceiptSummary is kept until the next receipt closes. The
// default consumer is the output step, which writes the receipt's CSV rows at once into a
// temporary file beside DestFileName; that file becomes DestFileName at the end of a successful
// Execute and is deleted when the walk fails.
class TFileAnalyzer : public TReceiptOwner {
 public:
  // Where every record of the journal went. The parts add up to Read: a record is a header of a
  // written receipt, in a CSV row, line data (its codes are in the rows of its lines), part of a
  // receipt left out as a repeated copy, a record without a row of its own (no-code texts,
  // suppressed continuation lines), or skipped as damaged.
  struct TRecordAccount {
    size_t Read = 0;
    size_t Headers = 0;
    size_t InRows = 0;
    size_t LineData = 0;
    size_t InCopies = 0;
    size_t NoRow = 0;
    size_t Damaged = 0;
    uint64_t TrailingBytes = 0;  // after the last CR LF: no record, kept in the RawData copy
    bool AddsUp() const { return Headers + InRows + LineData + InCopies + NoRow + Damaged == Read; }
  };
  // Records skipped because no receipt could be read from them, with their byte offsets.
  struct TDamagedSpan {
    size_t First = 0;
    size_t Last = 0;
    uint64_t FirstByte = 0;
    uint64_t EndByte = 0;  // one past the span's last byte
  };

  // Takes the closed receipt and its summary, which the consumer may complete (ClerkCode after
  // writing, IsCopy, Written) before the totals and the report take it.
  using TReceiptConsumer =
      std::function<void(std::unique_ptr<TReceipt> receipt, TReceiptSummary& summary)>;
  // Sees each receipt's summary as the consumer left it.
  using TReceiptObserver = std::function<void(const TReceiptSummary& summary)>;
  // Takes the CSV rows of a re-derivation, a receipt at a time (a long receipt in several
  // pieces), with that receipt's number.
  using TRowSink = std::function<void(std::string_view rows, int32_t receiptNumber)>;

  TFileAnalyzer(const std::string& aFileName, int aIdx, const TSelectedParams& aParams);
  ~TFileAnalyzer() override;
  TFileAnalyzer(const TFileAnalyzer&) = delete;
  TFileAnalyzer& operator=(const TFileAnalyzer&) = delete;

  // 0 when the file was processed to its end without a fatal error (also when nothing was
  // written), -1 otherwise. An error while writing the outputs is raised (std::runtime_error,
  // English text) after the summary, a failure to save the CSV after the completeness report
  // too; an unsaved CSV is then gone, while a saved one whose archive failed stays. A file that
  // can no longer be read as it was counted raises TSourceReadError, after dropping its output.
  // A cancel (Params.CancelFlag) seen at a receipt boundary ends the walk as a failure does: the
  // CSV and archive being written are removed, and Cancelled() tells the two apart.
  int Execute();

  // Output names: base = DestPath (+ separator) + "EJ" + StartDate + "_" + index (4+ digits).
  std::string BaseName() const;
  std::string DestFileName() const;                                // base + ".csv"
  const std::string& ZipFileName() const { return FZipFileName; }  // DestFileName with ".dtu"
  std::string BackupFileName() const;                              // DestFileName with ".bak"
  std::string DebugListFileName() const;                           // base + ".dbg"
  std::string DebugTraceFileName() const;  // base + ".debug.txt", appended per record

  // The record after the cursor, or empty when the cursor stands on the last record or beyond.
  std::string_view NextSrcLine() const;

  bool FatalError() const { return FFatalError; }
  // Records were skipped as damaged: the intact receipts are written, but the file is not clean.
  bool Damaged() const { return !FDamagedSpans.empty() || FUnaccounted; }
  const std::vector<TDamagedSpan>& DamagedSpans() const { return FDamagedSpans; }
  const TRecordAccount& Account() const { return FAccount; }
  // The account as one line for the log and the check report.
  std::string AccountText() const;
  bool Cancelled() const { return FCancelled; }
  TDateTime Mindate() const { return FMindate; }
  TDateTime MaxDate() const { return FMaxDate; }
  int32_t RegRcpts() const { return FRegRcpts; }
  int32_t RcptsWritten() const { return FRcptsWritten; }
  int32_t FileIdx() const { return FFileIdx; }
  const std::string& FileName() const { return FFileName; }
  // SHA-256 (hex) of the file's bytes as they were read for the conversion.
  const std::string& SourceSha256() const;
  // SHA-256 (hex) of the CSV's bytes as they were written, once it is saved; empty before.
  const std::string& CsvSha256() const { return FCsvSha256; }

  // The records, in file order. A view stays valid until records of other windows are read (see
  // TJournalRecords::Record): copy it before reading further records. Raises TSourceReadError.
  size_t SrcLineCount() const;
  std::string_view SrcLine(size_t index) const;
  int32_t CurrRowIdx() const { return FCurrRowIdx; }

  // The receipts the walk closed so far, skipped copies included.
  size_t ReceiptCount() const { return FTotals.Count(); }
  // The last receipt handed to the consumer, as the consumer left it; null before the first.
  // While the consumer runs, that is the receipt before the one it was given.
  const TReceiptSummary* LastReceipt() const { return FTotals.Count() > 0 ? &FLast : nullptr; }
  const TCompletenessReport& Completeness() const { return FCompleteness; }

  // Replaces the output step as the receiver of closed receipts (tests). With a consumer set,
  // Execute still walks, summarises and logs, but writes no output of its own.
  void SetReceiptConsumer(TReceiptConsumer consumer) { FConsumer = std::move(consumer); }
  void SetReceiptObserver(TReceiptObserver observer) { FObserver = std::move(observer); }
  // Re-derives a table someone else's run wrote (Params.WritesFiles false): the output step
  // skips copies and makes rows and XMLList exactly as for a conversion, in that run's item-code
  // form and time separator, and hands the rows to `sink` instead of any file.
  void SetRowSink(TRowSink sink, bool hexItemCodes, char timeSeparator);

  // Opening steps, usable on their own.
  bool IsFiscalMode() const;  // the first record begins with the mode byte 0x09
  void DetectModel();         // sets ModelType and ModelName from the first matching record
  static bool IsModelAccepted(TModelType model);

  // TReceiptOwner: the receipts read and write the model through their analyser.
  TModelType OwnerModelType() const override { return ModelType; }
  const std::string& OwnerModelName() const override { return ModelName; }
  void SetOwnerModelType(TModelType model) override { ModelType = model; }
  void SetOwnerModelName(const std::string& name) override { ModelName = name; }
  std::string_view OwnerNextSrcLine() const override { return NextSrcLine(); }

  TSelectedParams Params;
  TModelType ModelType = mtNotSet;
  std::string ModelName;
  std::vector<std::string> XMLList;  // the table description, made by the output step

 private:
  friend class TJournalOutput;

  int ExecuteSteps();
  void WriteRecordDump() const;
  bool WalkUnlessCancelled();  // false when the run was cancelled at a receipt boundary
  // The walk: an ordered cut into receipts (CutNext), the analysis of whole receipts
  // (AnalyseCutReceipt, on worker threads when there are several), and the ordered step that
  // logs, counts and writes them (ApplyCut) in journal order.
  void Walk();
  void WalkInline();
  void WalkInParallel(unsigned workers);
  unsigned ReceiptWorkers() const;   // 1: the walk analyses the receipts itself
  bool CutNext(TCutCollector& cut);  // false at the end of the file
  void CutJournal(TCutCollector& cut, const std::function<bool()>& handReady);
  // Touch nothing of the analyser: they run on worker threads. With a writer, the rows are made.
  static void AnalyseBatch(TReceiptBatch& batch, TCsvJournalWriter* writer);
  static void AnalyseCutReceipt(TReceiptBatch& batch, TCutReceipt& cut, TCsvJournalWriter* writer);
  void ApplyBatch(TReceiptBatch& batch);
  void ApplyCut(TCutReceipt& cut);
  void ApplyNotes(TCutNotes& notes);
  [[noreturn]] void FailAt(int32_t row, const std::string& text);
  bool ProbeHeader(size_t index, uint8_t& mode);
  // A valid header of this journal whose number and date continue those of `ref`.
  bool IsPlausibleHeader(size_t index, const THeader& ref, std::string_view refLine);
  size_t EndCheck(TReceipt& receipt);  // the receipt's record count (header included)
  size_t FindReceiptEnd(TReceipt& receipt, size_t claimed);
  size_t EndReceiptAt(TReceipt& receipt, size_t claimed, size_t records, size_t lastHeader);
  void SetCutWarning(TReceipt& receipt, size_t claimed, size_t records);
  size_t CutReceipt(TReceipt& receipt, size_t records, size_t lastHeader);
  // Moves the cursor to the next header; false when it stood on one.
  bool SkipToNextHeader(TReceipt& receipt, TDamagedSpan& skipped);
  // A header written by the journal's register: the machine number of the headers before it.
  bool IsJournalHeader(std::string_view record) const;
  // Skips from the damaged record at the cursor to the next plausible header (or the end).
  void SkipDamagedRecords(TCutCollector& cut);
  TDamagedSpan SpanOf(size_t first, size_t end);  // the records [first, end)
  void TakeDamagedSpan(const TDamagedSpan& span);
  static std::string ReceiptDateTime(const THeader& h);  // "dd.mm.yyyy hh:nn" for warnings
  bool CopyMarkerTest() const;
  // The line-data block of the receipt whose header is at the cursor and which has `records`
  // records after it.
  TLineDataBlock LineDataBlockAhead(int records, int lineDataCount) const;
  void TraceRecord(size_t index, std::string_view record, bool isHeader);
  void ComputeDateRange();
  bool DebugFiles() const { return DebugMode && Params.WritesFiles; }
  void WriteSummary() const;

  std::string FFileName;
  std::string FZipFileName;
  bool FFatalError = false;
  bool FCancelled = false;
  int32_t FFileIdx = 0;
  std::unique_ptr<TJournalRecords> FRecords;  // read by the cut only while the walk runs
  std::string FRecordCopy;  // the record a long receipt's analysis is given, and the one after it
  std::string FNextCopy;
  bool FSkipToHeader = false;  // a receipt was cut where no header follows
  // The last valid header the walk took: the next receipts must continue its sequence.
  size_t FHeaderIndex = 0;  // of the current receipt
  THeader FRefHeader;
  std::string FRefLine;
  std::vector<TDamagedSpan> FDamagedSpans;
  TRecordAccount FAccount;
  bool FUnaccounted = false;  // the account did not add up
  TReceiptTotals FTotals;
  TCompletenessReport FCompleteness;
  TReceiptSummary FLast;
  TDateTime FMindate = 0;
  TDateTime FMaxDate = 0;
  int32_t FRegRcpts = 0;
  int32_t FRcptsWritten = 0;
  std::string FCsvSha256;
  int32_t FCurrRowIdx = 0;  // the cut's cursor
  int32_t FFailRow = -1;    // where the walk broke off, once the cut stopped
  TReceiptConsumer FConsumer;
  TReceiptObserver FObserver;
  TRowSink FRowSink;
  bool FSinkHexItemCodes = false;
  char FSinkTimeSeparator = ':';
  std::unique_ptr<TJournalOutput> FOutput;
};

// The record account as one line, in `language` (1 German, 2 English), as the log and the
// check report give it.
std::string RecordAccountText(const TFileAnalyzer::TRecordAccount& account, int language);
// The count lines of a journal's summary in the log, in `language`: its receipts, the ones
// relevant to the turnover, the repeated copies left out (only when `withCopies`, a run that
// writes rows) and the record account.
std::vector<std::string> SummaryCountLines(size_t receipts, int32_t salesReceipts, size_t copies,
                                           bool withCopies,
                                           const TFileAnalyzer::TRecordAccount& account,
                                           int language);

}  // namespace jornavo
