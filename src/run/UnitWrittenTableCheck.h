// UnitWrittenTableCheck -- a journal's table checked as soon as the run has written it, with its
// rows converted a second time from the RawData copy beside the run's own conversion.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "verify/UnitExportVerifier.h"
#include "verify/UnitTableRederive.h"

namespace jornavo {

// One per journal of a run, made once its RawData copy stands: the copy is converted again on a
// thread of its own while the run converts it, keeping only the rows' digest. Once the archive is
// closed, Check reads the table back from disk (decrypted, inflated, every row checked) and
// compares it with that digest; the end of the run takes the result over for the table when
// index.xml and the files still agree with it. In extraction mode CheckJournal does the same for
// the CSV, against what the export marker will say of it. The second conversion gives up at a
// receipt of many records (the two would hold it at once, each in its own memory): Check then
// converts the copy itself, once the run's conversion is through.
class TWrittenTableCheck {
 public:
  // `copy`: the RawData path relative to `exportDir`; `index`: the journal's file index. When
  // no thread can be started, Check converts the copy itself.
  // `receiptWorkers`: threads analysing the copy's receipts, as in the run's own conversion.
  TWrittenTableCheck(const std::string& exportDir, const std::string& copy, int index,
                     unsigned receiptWorkers);
  ~TWrittenTableCheck();  // stops the second conversion at its next receipt
  TWrittenTableCheck(const TWrittenTableCheck&) = delete;
  TWrittenTableCheck& operator=(const TWrittenTableCheck&) = delete;

  // The table the run's description (`xmlList`, as it goes into index.xml) declares, read back
  // and checked; nullopt when `cancelFlag` stopped it or the description is not one table.
  std::optional<TCheckedTable> Check(const std::vector<std::string>& xmlList,
                                     const std::string& password,
                                     const std::atomic<bool>* cancelFlag);
  // Extraction mode: the CSV journal `csvName`, closed under its name in the export, read back
  // and checked as the export marker will describe it (the copy this check was made for, the
  // run's item-code form); nullopt when `cancelFlag` stopped it.
  std::optional<TCheckedTable> CheckJournal(const std::string& csvName,
                                            const std::atomic<bool>* cancelFlag);

 private:
  // The second conversion, once it ended; null when it stopped before the end.
  const TDerivedRows* Derived();

  void Stop();

  std::string FExportDir;
  unsigned FReceiptWorkers;  // also for the copy converted again by Check
  std::string FCopy;
  bool FHexItemCodes = false;
  std::atomic<bool> FStop{false};
  std::optional<TDerivedRows> FDerived;  // set by the thread, read once it is joined
  std::thread FThread;
};

}  // namespace jornavo
