// PlatformErrors -- why a call failed, from the C library's error number, on every system.
#include <cerrno>

#include "platform/Platform.h"

namespace jornavo::platform {

EntryError ErrnoProblem(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return EntryError::AccessDenied;
    case ENAMETOOLONG:
      return EntryError::NameTooLong;
    case EROFS:
      return EntryError::ReadOnly;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return EntryError::NoSpace;
    case EFBIG:
      return EntryError::TooLarge;
    case ENOENT:
    case ENOTDIR:
      return EntryError::Missing;
    default:
      return EntryError::Other;
  }
}

}  // namespace jornavo::platform
