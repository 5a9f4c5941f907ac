// main -- runs the wizard's test classes (all, or those named as arguments) on one application.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "UiTestSupport.h"
#include "util/QuarnTools.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // A test that closes its window must not end the event loops of the tests after it.
  QApplication::setQuitOnLastWindowClosed(false);
  jornavo::SetEventPump([] { QCoreApplication::processEvents(); });

  // Class names come first; whatever follows "--" goes to Qt Test (e.g. a test function).
  std::vector<std::string> wanted;
  std::vector<char*> qtArgs = {argv[0]};
  bool passOn = false;
  for (int i = 1; i < argc; ++i) {
    if (!passOn && std::strcmp(argv[i], "--") == 0) {
      passOn = true;
    } else if (passOn || argv[i][0] == '-') {
      qtArgs.push_back(argv[i]);
    } else {
      wanted.emplace_back(argv[i]);
    }
  }
  // A box no test answers would wait forever: close it after a while and count it as a failure.
  int strayBoxes = 0;
  QTimer watchdog;
  QElapsedTimer openFor;
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) {
      openFor.invalidate();
      return;
    }
    if (!openFor.isValid()) openFor.start();
    if (openFor.elapsed() < 10000) return;
    std::fprintf(stderr, "FAIL: a modal \"%s\" was left open; closed by the watchdog\n",
                 qPrintable(box->windowTitle()));
    ++strayBoxes;
    openFor.invalidate();
    box->done(-1);
  });
  watchdog.start(200);

  int failed = 0;
  int ran = 0;
  for (const auto& [name, factory] : jornavo::test::RegisteredTests()) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
    ++ran;
    auto test = factory();
    failed += QTest::qExec(test.get(), static_cast<int>(qtArgs.size()), qtArgs.data());
  }
  if (ran == 0) {
    std::fprintf(stderr, "no test class matched\n");
    return 2;
  }
  return failed == 0 && strayBoxes == 0 ? 0 : 1;
}
