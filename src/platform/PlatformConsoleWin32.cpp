// PlatformConsoleWin32 -- the command-line program's arguments, Ctrl+C and its console, and the
// windowed program's end requests.
#include "platform/PlatformWin32.h"
// After windows.h: it needs its types.
#include <shellapi.h>

namespace jornavo::platform {

namespace {

std::atomic<bool>* StopFlag = nullptr;
std::atomic<bool> StopSeen{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      // The first stops the run at the next receipt; the second ends the program at once.
      if (StopSeen.exchange(true) || StopFlag == nullptr) return FALSE;
      StopFlag->store(true);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      // The system ends the program once this returns (at the latest after five seconds):
      // the time until then lets the run stop cleanly and write its log.
      if (StopFlag != nullptr) StopFlag->store(true);
      Sleep(4500);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // The command line as the system holds it, in UTF-16: argv is in the ANSI code page, which
  // cannot spell every file name.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i)
    args.push_back(win::Utf8(std::wstring(wide[i])));
  LocalFree(wide);
  return args;
}

void CatchStopRequests(std::atomic<bool>* stop) {
  StopFlag = stop;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  // The program writes UTF-8; the console shows it as such.
  SetConsoleOutputCP(CP_UTF8);
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// A windowed program gets no console events at a logoff or shutdown: the session's end arrives
// as WM_QUERYENDSESSION, which the window's toolkit hands to the window itself.
int CatchEndRequests() {
  return -1;
}

bool TakeEndRequests(int) {
  return false;
}

}  // namespace jornavo::platform
