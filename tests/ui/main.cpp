// main -- runs the wizard's test classes (all, or those named as arguments) on one application.
#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <cstring>

#include "UiTestSupport.h"
#include "util/QuarnTools.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
  return failed == 0 ? 0 : 1;
}
