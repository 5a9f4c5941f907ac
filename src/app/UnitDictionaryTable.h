// UnitDictionaryTable -- the table the dictionary generator writes: German -> English, sorted.
#pragma once

#include <cstddef>
#include <string_view>

namespace jornavo::dictionary {

struct TEntry {
  std::string_view german;  // UTF-8, the key; entries sorted by its bytes
  const char* english;      // UTF-8
};

extern const TEntry kEntries[];
extern const size_t kEntryCount;

}  // namespace jornavo::dictionary
