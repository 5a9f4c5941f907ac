// UnitSelectedParams -- the parameters of one conversion run; every receiver keeps its own copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jornavo {

// Header-only so the analyser library can take its copy without linking the run library.
class TSelectedParams {
 public:
  std::string DestPath;               // destination folder; need not end with the separator
  std::vector<std::string> SrcFiles;  // full paths of the journal files, in processing order
  int32_t ECRNumber = 0;              // register number written into every CSV row
  bool OpenDestDir = true;            // travels with the run; the run itself does not read it

  void Assign(const TSelectedParams& Source) {
    if (&Source == this) return;
    DestPath = Source.DestPath;
    SrcFiles = Source.SrcFiles;
    ECRNumber = Source.ECRNumber;
    OpenDestDir = Source.OpenDestDir;
  }
};

}  // namespace jornavo
