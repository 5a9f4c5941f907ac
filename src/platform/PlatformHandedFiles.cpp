// PlatformHandedFiles -- what reading a handed-over file means on every system, built on the
// system's own chunked read.
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace jornavo::platform {

std::optional<std::string> HandedFile::ReadAll(uint64_t limit) {
  std::string data;
  bool tooLong = false;
  const bool ok = ReadChunks(
      [&](std::string_view bytes) {
        if (data.size() + bytes.size() > limit) {
          tooLong = true;
          return false;
        }
        data.append(bytes);
        return true;
      },
      65536);
  if (!ok || tooLong) return std::nullopt;
  return data;
}

}  // namespace jornavo::platform
