// UnitExportExtract -- decrypts every archive of an export into plain CSVs for an audit tool.
#pragma once

#include <string>
#include <vector>

namespace jornavo {

struct TExtractResult {
  bool Ok = false;
  int TablesWritten = 0;
  std::vector<std::string> Messages;  // one line per problem, translated (Windows-1252)
};

// Writes into `toDir` each table of `exportDir`/index.xml as its plain CSV (named as its URL),
// decrypted with `password`, beside copies of index.xml and its DTD and a SHA256SUMS of what
// was written, so an audit tool can import the folder directly. Refuses a `toDir` that is the
// export folder or lies inside it, and one that holds anything unless `force`. Each file takes
// its name only when complete.
TExtractResult ExtractExport(const std::string& exportDir, const std::string& toDir,
                             const std::string& password, bool force);

}  // namespace jornavo
