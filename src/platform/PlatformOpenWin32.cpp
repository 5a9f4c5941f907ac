// PlatformOpenWin32 -- hands a document to its program and a folder to Explorer, without a
// shell.
#include "platform/PlatformWin32.h"
#include "platform/PlatformWinRules.h"
// After windows.h: it needs its types.
#include <shellapi.h>

namespace jornavo::platform {

bool OpenFolder(const std::string& path) {
  if (!DirectoryExists(path)) return false;
  std::string folder = ExpandFileName(path);
  const size_t root = win::RootLength(folder);
  while (folder.size() > root && folder.back() == PathDelim)
    folder.pop_back();
  // One quoted argument (a Windows name holds no quote); a root keeps its "\" unquoted, as
  // "\"" would end the quote.
  const std::wstring argument =
      folder.size() == root ? win::Wide(folder) : L"\"" + win::Wide(folder) + L"\"";
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", L"explorer.exe", argument.c_str(), nullptr, SW_SHOWNORMAL));
  return result > 32;
}

bool OpenDocument(const std::string& path) {
  if (!FileExists(path)) return false;
  const std::wstring file = win::Wide(ExpandFileName(path));
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace jornavo::platform
