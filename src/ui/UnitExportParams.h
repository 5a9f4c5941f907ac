// UnitExportParams -- the wizard's record of the export choices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jornavo {

struct TExportParams {
  int32_t ECRNo = 0;                  // register number; 0 for every run
  std::string DestPath;               // the saved destination; during and after a run its folder
  std::vector<std::string> SrcFiles;  // the ticked journal files, in list order
  std::string SrcPath;                // the last folder searched for journal files

  void Reset() { *this = TExportParams(); }
};

}  // namespace jornavo
