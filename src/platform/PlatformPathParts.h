// PlatformPathParts -- relative paths taken apart and put together, for the platform files of
// every system.
#pragma once

#include <string>
#include <vector>

namespace jornavo::platform {

// The parts of `relative` between `delim`s; with `keepEmpty` false, empty parts are left out.
std::vector<std::string> PathParts(const std::string& relative, char delim, bool keepEmpty);

// `name` below `folder`, with one separator between them.
std::string JoinedPath(const std::string& folder, const std::string& name);

// One name of a folder's entry: not "", "." or "..", and nothing the system would read as a
// second part (on Windows also no "/" and no ":" of a drive or stream).
bool IsPlainPart(const std::string& part);

}  // namespace jornavo::platform
