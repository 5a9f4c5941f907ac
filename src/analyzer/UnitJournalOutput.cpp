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

bool SameReceipt(const THeader& h, const TReceiptSummary& prev) {
  return h.CCNo == prev.CCNo && h.Date == prev.Date && h.Time == prev.Time &&
         h.ClerkCode == prev.ClerkCode && h.RecData == prev.RecData &&
         h.LineDataCount == prev.LineDataCount;
}

}  // namespace

TJournalOutput::TJournalOutput(TFileAnalyzer& owner)
    : FOwner(owner), FWriter(owner.Params.ECRNumber) {}

TJournalOutput::~TJournalOutput() {
  if (FFile) Abort();
}

std::string TJournalOutput::PartFileName() const {
  return FOwner.DestFileName() + ".part";
}

void TJournalOutput::BackupEarlierCsv(const std::string& destFileName,
                                      const std::string& backupName) {
  if (!platform::FileExists(destFileName)) return;
  if (platform::FileExists(backupName)) platform::DeleteFile(backupName);
  platform::RenameFile(destFileName, backupName);
  if (platform::FileExists(destFileName)) platform::DeleteFile(destFileName);
}

void TJournalOutput::Consume(std::unique_ptr<TReceipt> receipt, TReceiptSummary& summary) {
  const auto& all = FOwner.FData;
  const size_t i = all.size() - 1;
  if (i > 0) {
    const TReceiptSummary& prev = all[i - 1];
    if (SameReceipt(receipt->Header, prev)) {
      receipt->IsCopy = true;
      summary.IsCopy = true;
    }
    if (receipt->IsCopy && receipt->Header.CCNo == prev.CCNo) return;  // a repeated copy
  }
  if (!FOpened) OpenPartFile();
  if (ExtractMode && i == 0) FWriter.AppendHeaderRow(FBuffer);
  FWriter.AppendReceiptRows(*receipt, FBuffer);
  ++FOwner.FRcptsWritten;
  summary.ClerkCode = receipt->Header.ClerkCode;  // a sign-on/off row may have changed it
  summary.Written = true;
  if (FBuffer.size() >= kFlushSize) Flush();
}

void TJournalOutput::OpenPartFile() {
  FOpened = true;
  const std::string& dest = FOwner.Params.DestPath;
  if (!dest.empty() && !platform::DirectoryExists(dest)) {
    ForceFolders(dest);
    if (!platform::DirectoryExists(dest)) {
      FFolderError = Format("Can't create folder \"%s\"", dest);
      return;
    }
  }
  // The file is written under PartFileName() and takes its final name only at Close.
  FFile = platform::OutputFile::Create(FOwner.DestFileName());
  if (!FFile) SetError(Format("Can't create file \"%s\"", FOwner.DestFileName()));
}

void TJournalOutput::SetError(const std::string& text) {
  if (FError.empty()) FError = text;
}

void TJournalOutput::Flush() {
  // After a failure the rows are dropped at once, so memory stays bounded to the end.
  if (FFile && FError.empty() && !FFile->Write(FBuffer)) {
    SetError(Format("Can't write file \"%s\"", FOwner.DestFileName()));
  }
  FBuffer.clear();
}

void TJournalOutput::Abort() {
  FBuffer.clear();
  FFile.reset();  // an unclosed file is removed
  if (FOpened) platform::DeleteFile(PartFileName());
}

void TJournalOutput::Finish() {
  if (FOwner.FRcptsWritten == 0) {
    Abort();
    return;
  }
  Flush();
  // The folder comes before the table description and the report; a failure to write the CSV
  // is the save's failure, which comes after them.
  if (!FFolderError.empty()) {
    Abort();
    throw std::runtime_error(FFolderError);
  }

  const std::string destFileName = FOwner.DestFileName();
  FOwner.XMLList =
      MakeTableDescription(destFileName, FOwner.FFileIdx, FOwner.FMindate, FOwner.FMaxDate);
  WriteCompletenessReport(FOwner.FData);

  if (!FError.empty()) {
    Abort();
    throw std::runtime_error(FError);
  }
  // The save: the complete CSV replaces any file of its name.
  const bool saved = FFile->Close();
  FFile.reset();
  FOpened = false;
  if (!saved) {
    platform::DeleteFile(PartFileName());
    throw std::runtime_error(Format("Can't write file \"%s\"", destFileName));
  }

  if (!ExtractMode) {
    // On failure the exception leaves the plain CSV in place.
    WriteEncryptedArchive(FOwner.ZipFileName(), destFileName, ArchivePassword);
    platform::DeleteFile(destFileName);
  } else {
    LogMsg(Format(Translate("Schreibe Zieldatei \"%s\""), destFileName));
  }
}

}  // namespace jornavo
