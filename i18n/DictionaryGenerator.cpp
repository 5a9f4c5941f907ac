// DictionaryGenerator -- build-time tool: Qt Linguist .ts files in, a sorted C++ lookup table out.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Message {
  std::string source;
  std::string translation;
  bool unfinished = false;
};

void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The five predefined entities and numeric character references.
bool Unescape(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '&') {
      out += in[i];
      continue;
    }
    const size_t semi = in.find(';', i);
    if (semi == std::string::npos) return false;
    const std::string name = in.substr(i + 1, semi - i - 1);
    if (name == "amp") {
      out += '&';
    } else if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "quot") {
      out += '"';
    } else if (name == "apos") {
      out += '\'';
    } else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) return false;
      unsigned long cp = 0;
      for (char d : digits) {
        const int v = d >= '0' && d <= '9'          ? d - '0'
                      : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                      : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                    : -1;
        if (v < 0) return false;
        cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(v);
        if (cp > 0x10FFFF) return false;
      }
      if (cp == 0) return false;
      AppendUtf8(out, cp);
    } else {
      return false;
    }
    i = semi;
  }
  return true;
}

// The text of the first <tag ...>text</tag> in `block`; false when the tag is missing.
bool ElementText(const std::string& block, const std::string& tag, std::string& text,
                 std::string& attributes) {
  const size_t open = block.find("<" + tag);
  if (open == std::string::npos) return false;
  const size_t close = block.find('>', open);
  if (close == std::string::npos) return false;
  attributes = block.substr(open + 1 + tag.size(), close - open - 1 - tag.size());
  if (!attributes.empty() && attributes.back() == '/') {  // <translation/>
    text.clear();
    return true;
  }
  const size_t end = block.find("</" + tag + ">", close);
  if (end == std::string::npos) return false;
  text = block.substr(close + 1, end - close - 1);
  return true;
}

bool ParseTs(const std::string& path, std::vector<Message>& messages) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot be read\n";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string xml = buffer.str();
  size_t pos = 0;
  while (true) {
    const size_t start = xml.find("<message", pos);
    if (start == std::string::npos) break;
    const size_t end = xml.find("</message>", start);
    if (end == std::string::npos) {
      std::cerr << path << ": <message> without </message>\n";
      return false;
    }
    const std::string block = xml.substr(start, end - start);
    pos = end + 10;
    Message msg;
    std::string raw, attrs;
    if (!ElementText(block, "source", raw, attrs) || !Unescape(raw, msg.source)) {
      std::cerr << path << ": a message without a readable <source>\n";
      return false;
    }
    if (ElementText(block, "translation", raw, attrs)) {
      if (!Unescape(raw, msg.translation)) {
        std::cerr << path << ": unreadable <translation> for \"" << msg.source << "\"\n";
        return false;
      }
      msg.unfinished = attrs.find("unfinished") != std::string::npos ||
                       attrs.find("obsolete") != std::string::npos ||
                       attrs.find("vanished") != std::string::npos;
    }
    messages.push_back(std::move(msg));
  }
  return true;
}

std::string CLiteral(const std::string& text) {
  std::string out = "\"";
  char buf[8];
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += static_cast<char>(c);
    } else {
      // Octal escapes are at most three digits, so a following digit cannot join them.
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: jornavo_dictgen OUTPUT.cpp [FILE.ts...]\n";
    return 2;
  }
  std::map<std::string, std::string> table;  // sorted by the German bytes
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    std::vector<Message> messages;
    if (!ParseTs(argv[i], messages)) {
      ok = false;
      continue;
    }
    for (const auto& msg : messages) {
      if (msg.unfinished || msg.translation.empty()) continue;
      const auto [it, inserted] = table.emplace(msg.source, msg.translation);
      if (!inserted && it->second != msg.translation) {
        std::cerr << argv[i] << ": \"" << msg.source << "\" has two translations: \"" << it->second
                  << "\" and \"" << msg.translation << "\"\n";
        ok = false;
      }
    }
  }
  if (!ok) return 1;

  std::ostringstream out;
  out << "// Generated by jornavo_dictgen from i18n/*.ts -- do not edit.\n"
      << "#include \"app/UnitDictionaryTable.h\"\n\n"
      << "namespace jornavo::dictionary {\n\n"
      << "const TEntry kEntries[] = {\n";
  for (const auto& [german, english] : table) {
    out << "    {" << CLiteral(german) << ", " << CLiteral(english) << "},\n";
  }
  // A closing entry keeps the array non-empty when no file has entries yet.
  out << "    {\"\", nullptr},\n};\n\n"
      << "const size_t kEntryCount = " << table.size() << ";\n\n"
      << "}  // namespace jornavo::dictionary\n";

  // Rewrite only on change, so an edit elsewhere in a .ts does not recompile the engine.
  const std::string text = out.str();
  {
    std::ifstream old(argv[1], std::ios::binary);
    std::stringstream current;
    current << old.rdbuf();
    if (old && current.str() == text) return 0;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::cerr << argv[1] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
