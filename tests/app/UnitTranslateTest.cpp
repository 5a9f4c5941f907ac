// UnitTranslateTest -- the dictionary lookup, and that every translated literal has an entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"

namespace jornavo {
namespace {

// Tests Translate in both languages and then scans the program's sources for literals passed to
// it, reporting those without an English entry. LanguageGuard sets the global language for one
// test and restores it on leaving, even when an ASSERT ends the test early. The scan works line by
// line: it finds a call, ReadLiteral decodes its text, and DictionaryEnglish looks that up.
class LanguageGuard {
 public:
  explicit LanguageGuard(int language) : FSaved(UILanguage) { UILanguage = language; }
  ~LanguageGuard() { UILanguage = FSaved; }

 private:
  int FSaved;
};

TEST(UnitTranslate, GermanIsTheTextItselfAsWindows1252) {
  LanguageGuard german(1);
  EXPECT_EQ(Translate("1 Protokollverzeichnis gelöscht"), "1 Protokollverzeichnis gel\xF6scht");
  EXPECT_EQ(Translate("Programmende"), "Programmende");
}

TEST(UnitTranslate, EnglishWhenTheDictionaryHasAnEntry) {
  LanguageGuard english(2);
  ASSERT_NE(DictionaryEnglish("Programmende"), nullptr);
  EXPECT_EQ(Translate("Programmende"), "Program end");
  EXPECT_EQ(Translate("%d Protokollverzeichnisse gelöscht"), "%d log folders deleted");
  // Without an entry the German text stands, converted all the same.
  EXPECT_EQ(DictionaryEnglish("Kein Eintrag für diesen Text"), nullptr);
  EXPECT_EQ(Translate("Kein Eintrag für diesen Text"), "Kein Eintrag f\xFCr diesen Text");
  EXPECT_EQ(Translate(""), "");
}

// The C string literal starting at `pos` (on the opening quote), unescaped; false when the line
// ends inside it. Adjacent literals on the same line are joined, as the compiler does.
bool ReadLiteral(const std::string& line, size_t pos, std::string& text) {
  text.clear();
  // Each round takes one literal, so "ab" "cd" gives abcd.
  while (pos < line.size() && line[pos] == '"') {
    ++pos;
    for (;; ++pos) {
      if (pos >= line.size()) return false;
      const char c = line[pos];
      if (c == '"') break;
      if (c != '\\') {
        text += c;
        continue;
      }
      // Steps on to the escaped character, so that \" adds a quote instead of ending the literal.
      if (++pos >= line.size()) return false;
      switch (line[pos]) {
        case 'n':
          text += '\n';
          break;
        case 't':
          text += '\t';
          break;
        case 'r':
          text += '\r';
          break;
        default:
          text += line[pos];  // \" \\ \'
      }
    }
    ++pos;
    while (pos < line.size() && line[pos] == ' ')
      ++pos;
  }
  return true;
}

TEST(UnitTranslate, EveryTranslatedLiteralInTheSourcesHasAnEnglishEntry) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(JORNAVO_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src));
  // The set sorts the messages and keeps one when the same literal occurs twice on a line.
  std::set<std::string> missing;
  int found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      // Without a comment this is npos, the largest value, so the loop condition pos < comment
      // holds for every match.
      const size_t comment = line.find("//");
      for (size_t pos = line.find("Translate(\""); pos != std::string::npos && pos < comment;
           pos = line.find("Translate(\"", pos + 1)) {
        const char before = pos > 0 ? line[pos - 1] : ' ';
        // Skips longer names that merely end in Translate.
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue;
        std::string text;
        // "Translate(" has 10 characters, so pos + 10 is the opening quote. A literal that does
        // not end on its line is passed over and not counted.
        if (!ReadLiteral(line, pos + 10, text)) continue;
        ++found;
        if (!DictionaryEnglish(text)) {
          std::ostringstream where;
          where << fs::relative(entry.path(), src).string() << ":" << lineNo << ": \"" << text
                << "\"";
          missing.insert(where.str());
        }
      }
    }
  }
  // Without this check a scan that matched nothing would pass, as the list of missing entries
  // would be empty too.
  EXPECT_GT(found, 0) << "the scan found no Translate call at all";
  for (const auto& m : missing)
    ADD_FAILURE() << "no English entry in i18n/*.ts for " << m;
}

}  // namespace
}  // namespace jornavo
