// UnitExportExtract -- decrypts every archive of an export into plain CSVs for an audit tool.
#pragma once

#include <string>
#include <vector>

#include "verify/UnitExportVerifier.h"

namespace jornavo {

struct TExtractResult {
  bool Ok = false;
  int TablesWritten = 0;
  std::vector<std::string> Messages;  // one line per problem, translated (Windows-1252)
  TVerifyReport Verification;         // what the verification before the extraction found
};

// Writes into `toDir` each table of `exportDir`/index.xml as its plain CSV (named as its URL),
// decrypted with `password`, beside copies of index.xml and the published DTD and a SHA256SUMS
// of what was written, so an audit tool can import the folder directly.
// Refuses a `toDir` that is the export folder or lies inside it (links and mounts resolved),
// and one that holds anything unless `force`. The export is verified first; one with findings
// is refused unless `force`, which extracts what can be read and writes no SHA256SUMS (that
// would vouch for an export that is not sound) and still reports failure. Nothing in the
// export is read through a link; each file takes its name only when complete, and a link in
// `toDir` is replaced, never written through. `receiptWorkers`: as TVerifyOptions' for the
// verification.
TExtractResult ExtractExport(const std::string& exportDir, const std::string& toDir,
                             const std::string& password, bool force, unsigned receiptWorkers = 1);

}  // namespace jornavo
