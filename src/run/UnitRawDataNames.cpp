// UnitRawDataNames -- the RawData name of every source of one run, none lost to another.
#include "run/UnitRawDataNames.h"

#include <algorithm>

#include "platform/Platform.h"
#include "run/UnitAnalyzerMaster.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(platform::PathDelim, start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The last `count` parts joined with the separator.
std::string Tail(const std::vector<std::string>& parts, size_t count) {
  std::string tail;
  for (size_t k = parts.size() - count; k < parts.size(); ++k) {
    if (!tail.empty()) tail += platform::PathDelim;
    tail += parts[k];
  }
  return tail;
}

// Two names collide when they are the same file, or one would be a folder of the other.
bool Collide(const std::string& a, const std::string& b) {
  const std::string x = LowerCase(a);
  const std::string y = LowerCase(b);
  const auto folderOf = [](const std::string& folder, const std::string& name) {
    return name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
           name[folder.size()] == platform::PathDelim;
  };
  return x == y || folderOf(x, y) || folderOf(y, x);
}

bool CollidesWithAny(const std::string& name, const std::vector<std::string>& taken) {
  return std::any_of(taken.begin(), taken.end(),
                     [&](const std::string& t) { return Collide(name, t); });
}

bool EndsWithParts(const std::vector<std::string>& parts, const std::vector<std::string>& tail) {
  if (tail.size() > parts.size()) return false;
  return std::equal(tail.rbegin(), tail.rend(), parts.rbegin(),
                    [](const auto& a, const auto& b) { return LowerCase(a) == LowerCase(b); });
}

}  // namespace

std::vector<std::string> RawDataNames(const std::vector<std::string>& srcFiles) {
  const size_t n = srcFiles.size();
  std::vector<std::string> bases(n);
  std::vector<std::vector<std::string>> paths(n);
  for (size_t i = 0; i < n; ++i) {
    bases[i] = RawDataName(srcFiles[i]);
    paths[i] = PathParts(platform::ExpandFileName(srcFiles[i]));
  }

  // Every name no other source shares is reserved first, so a later source's tail cannot take it.
  std::vector<bool> shared(n, false);
  std::vector<std::string> taken;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n && !shared[i]; ++j) {
      shared[i] = j != i && Collide(bases[i], bases[j]);
    }
    if (!shared[i]) taken.push_back(bases[i]);
  }

  std::vector<std::string> names(n);
  for (size_t i = 0; i < n; ++i) {
    if (!shared[i] || !CollidesWithAny(bases[i], taken)) {
      names[i] = bases[i];
      if (shared[i]) taken.push_back(bases[i]);
      continue;
    }
    for (size_t count = 1; count <= paths[i].size() && names[i].empty(); ++count) {
      const std::string tail = Tail(paths[i], count);
      if (CollidesWithAny(tail, taken)) continue;
      const std::vector<std::string> tailParts(paths[i].end() - count, paths[i].end());
      bool otherHasIt = false;
      for (size_t j = 0; j < n && !otherHasIt; ++j) {
        otherHasIt = j != i && EndsWithParts(paths[j], tailParts);
      }
      if (!otherHasIt) names[i] = tail;
    }
    // Only the same file named twice has no tail of its own.
    for (size_t number = i + 1; names[i].empty(); ++number) {
      const std::string numbered = std::to_string(number) + platform::PathDelim + bases[i];
      if (!CollidesWithAny(numbered, taken)) names[i] = numbered;
    }
    taken.push_back(names[i]);
  }
  return names;
}

}  // namespace jornavo
