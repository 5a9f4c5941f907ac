// UnitTranslate -- the dictionary lookup: German source text in, text of the active language out.
#pragma once

#include <string>
#include <string_view>

namespace jornavo {

// `german` is the source text as written in the code (UTF-8). The result is the text of the
// active language (UILanguage 2 = English when the dictionary has an entry, else German) as a
// Windows-1252 byte string, ready for the log, the CSV or a printf format.
std::string Translate(std::string_view german);
// The same in the given language, whatever the active one is: for reading what a run in either
// language wrote.
std::string TranslateIn(int language, std::string_view german);

// The English entry for `german`, or nullptr when the dictionary has none (used by tests).
const char* DictionaryEnglish(std::string_view german);

}  // namespace jornavo
