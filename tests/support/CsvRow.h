// CsvRow -- one CSV journal row split as an audit tool honouring the TextEncapsulator reads it.
#pragma once

#include <string>
#include <vector>

namespace jornavo::test {

// ";" between fields; a field in double quotes may hold ";", and a doubled quote inside it is
// one quote. The quotes themselves are not part of the field.
inline std::vector<std::string> SplitCsvRow(const std::string& row) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace jornavo::test
