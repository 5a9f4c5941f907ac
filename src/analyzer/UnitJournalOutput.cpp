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
bool SameReceipt(const THeader& h, const TReceiptSummary& own, const TReceiptSummary& prev) {
  return h.CCNo == prev.CCNo && h.Date == prev.Date && h.Time == prev.Time &&
         h.ClerkCode == prev.ClerkCode && h.RecData == prev.RecData &&
         h.LineDataCount == prev.LineDataCount && own.Content == prev.Content;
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
  // The receipt before this one, as it was written.
  const TReceiptSummary* prev = FOwner.LastReceipt();
  if (prev != nullptr) {
    if (SameReceipt(receipt->Header, summary, *prev)) {
      receipt->IsCopy = true;
      summary.IsCopy = true;
    }
    if (receipt->IsCopy && receipt->Header.CCNo == prev->CCNo) return;  // a repeated copy
  }
  const bool sink = static_cast<bool>(FOwner.FRowSink);
  if (!FOpened) OpenPartFile();
  if (!sink && ExtractMode && prev == nullptr) FWriter.AppendHeaderRow(FBuffer);
  FReceiptNumber = receipt->Header.CCNo;
  // Written out as the rows go, so a receipt of many lines does not gather them all in memory.
  FWriter.AppendReceiptRows(*receipt, FBuffer, [this, &summary] {
    ++summary.Rows;
    if (FBuffer.size() >= kFlushSize) Flush();
  });
  ++FOwner.FRcptsWritten;
  summary.ClerkCode = receipt->Header.ClerkCode;  // a sign-on/off row may have changed it
  summary.Written = true;
  // A sink gets every receipt's rows on their own, so that each piece names its receipt.
  if (sink || FBuffer.size() >= kFlushSize) Flush();
}

void TJournalOutput::OpenPartFile() {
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
  // The file is written under a temporary name and takes its final name only at Close.
  FFile = platform::OutputFile::Create(FOwner.DestFileName());
  if (!FFile) {
    SetError(Format("Can't create file \"%s\"", FOwner.DestFileName()));
    return;
  }
  // Packed while the walk goes on, so the archive is ready soon after the CSV.
  if (!ExtractMode) {
    const unsigned threads = FOwner.Params.DeflateThreads > 0 ? FOwner.Params.DeflateThreads
                                                              : TParallelDeflate::DefaultThreads();
    FArchive = std::make_unique<TArchiveStream>(FOwner.ZipFileName(), FOwner.DestFileName(),
                                                ArchivePassword, threads);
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
  // After a failure the rows are dropped at once, so memory stays bounded to the end.
  if (FFile && FError.empty()) {
    if (FFile->Write(FBuffer)) {
      // Only an extraction-mode CSV stays in the export and is listed by its digest; an
      // archived one goes at the run's end, so hashing it would be wasted on every row.
      if (ExtractMode) FCsvDigest.Update(FBuffer);
      if (FArchive) FArchive->Write(FBuffer);
    } else {
      SetError(Format("Can't write file \"%s\"", FOwner.DestFileName()));
      FArchive.reset();  // no archive without its CSV; the worker stops now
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
  // The save: the complete CSV replaces any file of its name, which is kept as the backup first.
  BackupEarlierCsv(destFileName, FOwner.BackupFileName());
  const bool saved = FFile->Close();
  FFile.reset();
  FOpened = false;
  std::unique_ptr<TArchiveStream> archive = std::move(FArchive);
  if (!saved) {
    archive.reset();
    throw std::runtime_error(Format("Can't write file \"%s\"", destFileName));
  }
  // The export's checksum list takes this digest instead of reading the file once more; the
  // verification still hashes the file from disk against it.
  if (ExtractMode) FOwner.FCsvSha256 = FCsvDigest.HexDigest();

  if (!ExtractMode) {
    // On failure the exception leaves the plain CSV in place. On success it stays too: the run
    // driver removes the archived CSVs at its end, unless a file of the run failed.
    archive->Finish();
  } else {
    LogMsg(Format(Translate("Schreibe Zieldatei \"%s\""), destFileName));
  }
}

}  // namespace jornavo
