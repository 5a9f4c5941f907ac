// PlatformWinRules -- Windows path forms and locale pictures, without a single system call.
#include "platform/PlatformWinRules.h"

#include <vector>

namespace jornavo::platform::win {

namespace {

bool IsSep(char c) {
  return c == '\\' || c == '/';
}

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

std::string Slashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// "\\server\share\" of a UNC path (the share part may be missing); empty for other paths.
std::string UncRoot(const std::string& path) {
  if (path.size() < 3 || path[0] != '\\' || path[1] != '\\' || path[2] == '\\') return {};
  const size_t server = path.find('\\', 2);
  if (server == std::string::npos) return path + "\\";
  const size_t share = path.find('\\', server + 1);
  if (share == std::string::npos) return path + "\\";
  return path.substr(0, share + 1);
}

// Joins `root` and the parts of `rest`, "." and ".." resolved below the root.
std::string Normalized(const std::string& root, const std::string& rest) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= rest.size()) {
    size_t next = rest.find('\\', pos);
    if (next == std::string::npos) next = rest.size();
    std::string part = rest.substr(pos, next - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (part != ".") {
      while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.pop_back();
      if (!part.empty()) parts.push_back(part);
    }
    pos = next + 1;
  }
  std::string out = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  const bool trailing = !rest.empty() && rest.back() == '\\';
  if (trailing && !parts.empty()) out += '\\';
  return out;
}

// A text with a doubled pattern letter, or one at either end (it could join a pattern beside).
bool MayReadAsPattern(const std::string& text) {
  static const std::string kLetters = "ymdhnsz";
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == text[i + 1] && kLetters.find(text[i]) != std::string::npos) return true;
  }
  return !text.empty() && (kLetters.find(text.front()) != std::string::npos ||
                           kLetters.find(text.back()) != std::string::npos);
}

std::string WithSep(std::string path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

std::string FullPath(const std::string& typed, const std::string& cwd,
                     const std::function<std::string(char drive)>& driveCwd) {
  std::string path = Slashed(typed);
  // A device ("\\.\pipe\name", "\\.\CONIN$") is a name of its own, not a path to normalise.
  if (path.rfind("\\\\.\\", 0) == 0) return path;
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) {
    path = "\\\\" + path.substr(8);
  } else if (path.rfind("\\\\?\\", 0) == 0) {
    path = path.substr(4);
  }
  const std::string here = Slashed(cwd);
  const std::string unc = UncRoot(path);
  if (!unc.empty()) return Normalized(unc, unc.size() < path.size() ? path.substr(unc.size()) : "");
  if (HasDrive(path)) {
    const std::string drive = path.substr(0, 2);
    if (path.size() > 2 && path[2] == '\\') return Normalized(drive + "\\", path.substr(3));
    // "C:x": relative to the current folder of that drive.
    std::string base;
    if (HasDrive(here) && (here[0] | 0x20) == (drive[0] | 0x20)) {
      base = here;
    } else if (driveCwd) {
      base = Slashed(driveCwd(drive[0]));
    }
    if (base.empty() || !HasDrive(base)) base = drive + "\\";
    return FullPath(path.size() == 2 ? base : WithSep(base) + path.substr(2), here, driveCwd);
  }
  if (!path.empty() && path[0] == '\\') {
    // The root of the current drive (or share).
    const size_t root = RootLength(FullPath(here, "", nullptr));
    if (root == 0) return Normalized("\\", path.substr(1));
    return Normalized(FullPath(here, "", nullptr).substr(0, root), path.substr(1));
  }
  if (here.empty()) return Normalized("", path);
  return FullPath(path.empty() ? here : WithSep(here) + path, "", nullptr);
}

size_t RootLength(const std::string& full) {
  if (HasDrive(full) && full.size() >= 3 && full[2] == '\\') return 3;
  const std::string unc = UncRoot(full);
  return unc.size() <= full.size() ? unc.size() : 0;
}

std::string LongPathForm(const std::string& full) {
  if (full.rfind("\\\\?\\", 0) == 0 || full.rfind("\\\\.\\", 0) == 0) return full;
  if (HasDrive(full)) return "\\\\?\\" + full;
  if (!UncRoot(full).empty()) return "\\\\?\\UNC\\" + full.substr(2);
  return full;
}

std::string ExpandUserPath(const std::string& path, const std::string& home, const std::string& cwd,
                           const std::function<std::string(char drive)>& driveCwd) {
  if (!home.empty() && !path.empty() && path[0] == '~' && (path.size() == 1 || IsSep(path[1]))) {
    const std::string rest = path.size() <= 2 ? std::string() : path.substr(2);
    return FullPath(rest.empty() && path.size() == 1 ? home : WithSep(Slashed(home)) + rest, cwd,
                    driveCwd);
  }
  return FullPath(path, cwd, driveCwd);
}

std::string PictureToPattern(const std::string& picture) {
  std::string out;
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      // A quoted text: copied unless FormatDateTime could read part of it as a pattern.
      const size_t end = picture.find('\'', i + 1);
      const std::string text =
          picture.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      if (!MayReadAsPattern(text)) out += text;
      i = end == std::string::npos ? picture.size() : end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c)
      ++run;
    switch (c) {
      case 'd':
        if (run <= 2) out += "dd";  // day names (ddd, dddd) have no counterpart
        break;
      case 'M':
        out += "mm";
        break;
      case 'y':
        out += run <= 2 ? "yy" : "yyyy";
        break;
      case 'h':
      case 'H':
        out += "hh";
        break;
      case 'm':
        out += "nn";
        break;
      case 's':
        out += "ss";
        break;
      case 't':  // AM/PM
      case 'g':  // era
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  // What a left-out part leaves at either end (" " before "tt", ", " after "dddd").
  const size_t first = out.find_first_not_of(" ,");
  if (first == std::string::npos) return std::string();
  const size_t last = out.find_last_not_of(" ,");
  return out.substr(first, last - first + 1);
}

}  // namespace jornavo::platform::win
