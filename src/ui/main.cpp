// main -- the wizard's entry: program-wide values, the appearance container, the main window.
#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "ui/UnitAppIcon.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "ui/bsMisc.h"
#include "util/QuarnTools.h"

namespace {

// Sets the program-wide values, starts Qt, sorts the command line into options and hands control
// to the main window's event loop. The loop's exit code becomes the process's own; a help request
// ends with 0 and a caught exception with 1.
void PrintUsage() {
  std::printf(
      "Usage: jornavo [--data-dir DIR] [/DEBUG_MODE] [/EXTRACT#MODE] [/USEHEXITEMCODES]\n"
      "               [/CLEARDESTDIR] [/DONOTASKBEFORE]\n");
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace jornavo;
  platform::ReturnLargeBlocksWhenFreed();
  InitGlobals();
  ZBFEdition = false;
  AppTitle = "KORAX TR-GoBD";

  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setWindowIcon(AppIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("jornavo"));
  // Engine waits that handle events, such as the pauses between attempts in AppendStringToFile,
  // run this pump, so the window stays alive meanwhile.
  SetEventPump([] { QCoreApplication::processEvents(); });

  TMainFrmOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A final --data-dir with no value after it fails this test and lands in Args.
    if (arg == "--data-dir" && i + 1 < argc) {
      options.DataDir = argv[++i];
    } else if (arg.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=", so "--data-dir=/tmp/x" gives "/tmp/x".
      options.DataDir = arg.substr(11);
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else {
      options.Args.push_back(arg);  // the switches, read by the deferred start
    }
  }

  try {
    auto* container = new TDataContainerFrm(&app, true);
    // Local to the try block, so the window is already destroyed when the handler shows its
    // message.
    TMainFrm window(container, options);
    window.CatchEndRequests();
    window.show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    // A setting that cannot be read at start ends the program with its reason.
    ShowErrorMessage(Q(e.what()));
    return 1;
  }
}
