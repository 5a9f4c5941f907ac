// UnitJournalOutput -- the output step of one journal: CSV rows as receipts arrive, then the files.
#include "analyzer/UnitJournalOutput.h"

#include <stdexcept>

#include "analyzer/UnitArchive.h"
#include "analyzer/UnitCompletenessReport.h"
#include "analyzer/UnitFileAnalyzer.h"
#include "analyzer/UnitTableDescription.h"
#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "receipt/UnitReceipt.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

constexpr size_t kFlushSize = 1 << 18;

// A repeated copy: the same header fields and the same print records. Equal header fields alone
// are not enough; two sales can share number, time and counts when the register's counter or
// clock stood still.
bool SameReceipt(const TReceiptSummary& own, const TReceiptSummary& prev) {
  return own.CCNo == prev.CCNo && own.Date == prev.Date && own.Time == prev.Time &&
         own.ClerkCode == prev.ClerkCode && own.RecData == prev.RecData &&
         own.LineDataCount == prev.LineDataCount && own.Content == prev.Content;
}

}  // namespace

TJournalOutput::TJournalOutput(TFileAnalyzer& owner)
    : FOwner(owner),
      FWriter(owner.FRowSink ? TCsvJournalWriter(owner.Params.ECRNumber, owner.FSinkHexItemCodes,
                                                 owner.FSinkTimeSeparator)
                             : TCsvJournalWriter(owner.Params.ECRNumber)) {}

TJournalOutput::~TJournalOutput() {
  if (FFile || FArchive) Abort();
}

void TJournalOutput::BackupEarlierCsv(const std::string& destFileName,
                                      const std::string& backupName) {
  // Copied, not moved: the earlier CSV keeps its name until the new one replaces it.
  if (platform::FileExists(destFileName)) platform::CopyFile(destFileName, backupName);
}

void TJournalOutput::Consume(std::unique_ptr<TReceipt> receipt, TReceiptSummary& summary) {
  if (!BeginReceipt(summary)) return;
  // Written out as the rows go, so a receipt of many lines does not gather them all in memory.
  FWriter.AppendReceiptRows(*receipt, FBuffer, [this, &summary] {
    ++summary.Rows;
    if (FBuffer.size() >= kFlushSize) Flush();
  });
  EndReceipt(receipt->Header.ClerkCode, summary);
}

void TJournalOutput::ConsumeRows(std::string_view rows, uint32_t rowCount, int32_t clerkAfterRows,
                                 TReceiptSummary& summary) {
  if (!BeginReceipt(summary)) return;
  FBuffer.append(rows);
  summary.Rows = rowCount;
  EndReceipt(clerkAfterRows, summary);
}

bool TJournalOutput::BeginReceipt(TReceiptSummary& summary) {
  // The receipt before this one, as it was written. The summary holds the receipt's header
  // fields as they stood before its rows were made.
  const TReceiptSummary* prev = FOwner.LastReceipt();
  if (prev != nullptr) {
    if (SameReceipt(summary, *prev)) summary.IsCopy = true;
    if (summary.IsCopy && summary.CCNo == prev->CCNo) return false;  // a repeated copy
  }
  if (!FOpened) OpenFiles();
  if (!FOwner.FRowSink && ExtractMode && prev == nullptr) FWriter.AppendHeaderRow(FBuffer);
  FReceiptNumber = summary.CCNo;
  return true;
}

void TJournalOutput::EndReceipt(int32_t clerkAfterRows, TReceiptSummary& summary) {
  ++FOwner.FRcptsWritten;
  summary.ClerkCode = clerkAfterRows;  // a sign-on/off row may have changed it
  summary.Written = true;
  // A sink gets every receipt's rows on their own, so that each piece names its receipt.
  if (FOwner.FRowSink || FBuffer.size() >= kFlushSize) Flush();
}

void TJournalOutput::OpenFiles() {
  FOpened = true;
  if (FOwner.FRowSink) return;
  const std::string& dest = FOwner.Params.DestPath;
  if (!dest.empty() && !platform::DirectoryExists(dest)) {
    ForceFolders(dest);
    if (!platform::DirectoryExists(dest)) {
      FFolderError = Format("Can't create folder \"%s\"", dest);
      return;
    }
  }
  if (ExtractMode) {
    // The file is written under a temporary name and takes its final name only at Close.
    FFile = platform::OutputFile::Create(FOwner.DestFileName());
    if (!FFile) SetError(Format("Can't create file \"%s\"", FOwner.DestFileName()));
    return;
  }
  // Packed while the walk goes on, so the archive is ready soon after the last receipt.
  const unsigned threads = FOwner.Params.DeflateThreads > 0 ? FOwner.Params.DeflateThreads
                                                            : TParallelDeflate::DefaultThreads();
  FArchive = std::make_unique<TArchiveStream>(FOwner.ZipFileName(), FOwner.DestFileName(),
                                              ArchivePassword, threads);
  const std::string& copyFolder = FOwner.Params.CsvCopyFolder;
  if (!copyFolder.empty()) {
    FFile = platform::OutputFile::Create(copyFolder + ExtractFileName(FOwner.DestFileName()));
  }
}

void TJournalOutput::SetError(const std::string& text) {
  if (FError.empty()) FError = text;
}

void TJournalOutput::Flush() {
  if (FOwner.FRowSink) {
    if (!FBuffer.empty()) FOwner.FRowSink(FBuffer, FReceiptNumber);
    FBuffer.clear();
    return;
  }
  if (FArchive) FArchive->Write(FBuffer);
  // After a failure the rows are dropped at once, so memory stays bounded to the end.
  if (FFile && FError.empty()) {
    if (!FFile->Write(FBuffer)) {
      if (ExtractMode) {
        SetError(WriteFailureText(FOwner.DestFileName(), FFile->Problem()));
      } else {
        FFile.reset();  // the copy's disk is full or its file limit reached: no copy is kept
      }
    } else if (ExtractMode) {
      // Only an extraction-mode CSV is in the export and listed by its digest.
      FCsvDigest.Update(FBuffer);
    }
  }
  FBuffer.clear();
}

void TJournalOutput::Abort() {
  FBuffer.clear();
  FArchive.reset();  // an unfinished archive is given up and removed
  FFile.reset();     // an unclosed file is removed
}

void TJournalOutput::Finish() {
  if (FOwner.FRcptsWritten == 0) {
    Abort();
    return;
  }
  Flush();
  if (FOwner.FRowSink) {
    FOwner.XMLList = MakeTableDescription(FOwner.DestFileName(), FOwner.FFileIdx, FOwner.FMindate,
                                          FOwner.FMaxDate, FOwner.FSinkHexItemCodes);
    FOwner.Completeness().Write();
    return;
  }
  // The folder comes before the table description and the report; a failure to write the CSV
  // is the save's failure, which comes after them.
  if (!FFolderError.empty()) {
    Abort();
    throw std::runtime_error(FFolderError);
  }

  const std::string destFileName = FOwner.DestFileName();
  FOwner.XMLList =
      MakeTableDescription(destFileName, FOwner.FFileIdx, FOwner.FMindate, FOwner.FMaxDate);
  FOwner.Completeness().Write();

  if (!FError.empty()) {
    Abort();
    throw std::runtime_error(FError);
  }
  if (!ExtractMode) {
    // The copy is finished first, so that a failing archive leaves it whole; one that cannot be
    // finished is simply not kept.
    if (FFile) FFile->Close();
    FFile.reset();
    FOpened = false;
    std::unique_ptr<TArchiveStream> archive = std::move(FArchive);
    archive->Finish();
    // An earlier CSV of this name (of a run in extraction mode, or one that failed) becomes the
    // backup, as if this run's CSV had replaced it: only the archive is this run's.
    if (platform::FileExists(destFileName) &&
        platform::CopyFile(destFileName, FOwner.BackupFileName())) {
      platform::DeleteFile(destFileName);
    }
    return;
  }
  // The save: the complete CSV replaces any file of its name, which is kept as the backup first.
  BackupEarlierCsv(destFileName, FOwner.BackupFileName());
  const bool saved = FFile->Close();
  const platform::EntryError problem = FFile->Problem();
  FFile.reset();
  FOpened = false;
  if (!saved) throw std::runtime_error(WriteFailureText(destFileName, problem));
  // The export's checksum list takes this digest instead of reading the file once more; the
  // verification still hashes the file from disk against it.
  FOwner.FCsvSha256 = FCsvDigest.HexDigest();
  LogMsg(Format(Translate("Schreibe Zieldatei \"%s\""), destFileName));
}

}  // namespace jornavo
