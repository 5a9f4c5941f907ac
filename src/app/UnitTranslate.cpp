// UnitTranslate -- looks German source texts up in the compiled dictionary table.
#include "app/UnitTranslate.h"

#include <algorithm>

#include "app/UnitDictionaryTable.h"
#include "app/UnitGlobals.h"
#include "util/UnitUTF8.h"

namespace jornavo {

// Finds English texts by binary search over the generated table, with the German source text as
// key. Translate passes the active language to TranslateIn, which falls back to German when no
// entry exists.
const char* DictionaryEnglish(std::string_view german) {
  const auto* begin = dictionary::kEntries;
  const auto* end = dictionary::kEntries + dictionary::kEntryCount;
  const auto* hit = std::lower_bound(
      begin, end, german,
      [](const dictionary::TEntry& entry, std::string_view key) { return entry.german < key; });
  // lower_bound yields only the insertion point, so a missing key lands on its neighbour or the
  // end.
  if (hit == end || std::string_view(hit->german) != german) return nullptr;
  return hit->english;
}

std::string Translate(std::string_view german) {
  return TranslateIn(UILanguage, german);
}

std::string TranslateIn(int language, std::string_view german) {
  if (language == 2) {
    if (const char* english = DictionaryEnglish(german)) return Utf8ToCp1252(english);
  }
  return Utf8ToCp1252(german);
}

}  // namespace jornavo
