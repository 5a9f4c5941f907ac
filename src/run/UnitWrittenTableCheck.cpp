// UnitWrittenTableCheck -- a journal's table checked as soon as the run has written it, with its
// rows converted a second time from the RawData copy beside the run's own conversion.
#include "run/UnitWrittenTableCheck.h"

#include <exception>
#include <system_error>

#include "analyzer/UnitCsvJournal.h"
#include "app/UnitGlobals.h"
#include "platform/PlatformFaults.h"

namespace jornavo {

TWrittenTableCheck::TWrittenTableCheck(const std::string& exportDir, const std::string& copy,
                                       int index, unsigned receiptWorkers)
    : FExportDir(exportDir),
      FReceiptWorkers(receiptWorkers),
      FCopy(copy),
      FHexItemCodes(UseHexItemCodes) {
  // The form the run's own rows get: the check of the table uses these rows only when the
  // table asks for the same.
  const bool hexItemCodes = FHexItemCodes;
  const char timeSeparator = CsvTimeSeparator();
  try {
    FThread =
        platform::StartThread([this, copy, index, hexItemCodes, timeSeparator, receiptWorkers] {
          try {
            FDerived = DeriveRows(
                FExportDir, copy, index, hexItemCodes, timeSeparator, &FStop, [] { return false; },
                receiptWorkers);
          } catch (...) {
            FDerived.reset();  // the check converts the copy itself
          }
        });
  } catch (const std::system_error&) {
    // No thread: the check converts the copy itself, beside its reading of the table.
  }
}

TWrittenTableCheck::~TWrittenTableCheck() {
  Stop();
}

void TWrittenTableCheck::Stop() {
  FStop = true;
  if (FThread.joinable()) FThread.join();
}

std::optional<TCheckedTable> TWrittenTableCheck::Check(const std::vector<std::string>& xmlList,
                                                       const std::string& password,
                                                       const std::atomic<bool>* cancelFlag) {
  TIndexTable table;
  if (!DescribedTable(xmlList, table)) return std::nullopt;
  return CheckWrittenTable(FExportDir, table, password, Derived(), cancelFlag, FReceiptWorkers);
}

std::optional<TCheckedTable> TWrittenTableCheck::CheckJournal(const std::string& csvName,
                                                              const std::atomic<bool>* cancelFlag) {
  return CheckWrittenJournal(FExportDir, csvName, FCopy, FHexItemCodes, Derived(), cancelFlag,
                             FReceiptWorkers);
}

const TDerivedRows* TWrittenTableCheck::Derived() {
  if (FThread.joinable()) FThread.join();
  return FDerived && FDerived->Done ? &*FDerived : nullptr;
}

}  // namespace jornavo
