// PlatformPathParts -- relative paths taken apart and put together.
#include "platform/PlatformPathParts.h"

#include <algorithm>

#include "platform/Platform.h"

namespace jornavo::platform {

std::vector<std::string> PathParts(const std::string& relative, char delim, bool keepEmpty) {
  std::vector<std::string> parts;
  size_t start = 0;
  // `<=` lets a trailing delimiter yield a last empty part: "a//b/" gives "a", "", "b", "" with
  // `keepEmpty`, else "a", "b". An empty `relative` gives one empty part or none.
  while (start <= relative.size()) {
    const size_t end = std::min(relative.find(delim, start), relative.size());
    if (keepEmpty || end > start) parts.push_back(relative.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string JoinedPath(const std::string& folder, const std::string& name) {
  // An empty folder adds no separator, which would turn a relative name into one below the root.
  return (folder.empty() || folder.back() == PathDelim ? folder : folder + PathDelim) + name;
}

bool IsPlainPart(const std::string& part) {
  if (part.empty() || part == "." || part == "..") return false;
  if (part.find_first_of(PathDelims) != std::string::npos) return false;
  return PathDelim != '\\' || part.find(':') == std::string::npos;
}

}  // namespace jornavo::platform
