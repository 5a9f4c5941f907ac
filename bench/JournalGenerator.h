// JournalGenerator -- a deterministic, realistic journal of N receipts for benchmarks and fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/UnitModelType.h"

namespace jornavo::bench {

struct GeneratorOptions {
  TModelType model = mtTR4200;
  int receipts = 1000;
  uint32_t seed = 1;
};

// The records of the journal (32 data bytes each), in file order; with `headers`, also where
// every receipt's header stands.
std::vector<std::string> GenerateJournal(const GeneratorOptions& options,
                                         std::vector<size_t>* headers = nullptr);

}  // namespace jornavo::bench
