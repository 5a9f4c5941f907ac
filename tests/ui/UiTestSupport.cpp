// UiTestSupport -- what the wizard's tests share: a registry of test classes, a started window
// in its own data folder, and answering the modal boxes it opens.
#include "UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/UnitGlobals.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitQtText.h"

namespace jornavo::test {

std::vector<std::pair<std::string, TestFactory>>& RegisteredTests() {
  // Registrars in other source files run during static initialisation in no fixed order. A local
  // static is built on the first call, so the list exists whichever registrar comes first.
  static std::vector<std::pair<std::string, TestFactory>> tests;
  return tests;
}

TestRegistrar::TestRegistrar(const char* name, TestFactory factory) {
  RegisteredTests().emplace_back(name, std::move(factory));
}

QString Caption(const QAbstractButton* button) {
  return button->text().remove(QLatin1Char('&'));
}

void WriteTextFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // QVERIFY2 returns only from this helper: the test is marked as failed, but its caller carries
  // on.
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  file.write(text);
}

QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  // A missing file and an empty one give the same result.
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

WizardHarness::WizardHarness(const QByteArray& settings, std::vector<std::string> args,
                             std::optional<std::string> dataDir) {
  InitGlobals();
  // The settings go into the harness's own folder even when `dataDir` sends the window elsewhere.
  if (!settings.isEmpty()) WriteTextFile(FData.path() + QStringLiteral("/jornavo.ini"), settings);
  FContainerOwner = new QObject();
  auto* container = new TDataContainerFrm(FContainerOwner, true);
  TMainFrmOptions options;
  options.DataDir = dataDir ? *dataDir : QToPath(FData.path());
  options.Args = std::move(args);
  FWindow = std::make_unique<TMainFrm>(container, options);
  // The shell calls are replaced before the window is shown, so a test opens no real program and
  // can compare the recorded paths in order.
  FWindow->Shell.OpenFolder = [this](const std::string& path) {
    OpenedFolders.push_back(path);
    return true;
  };
  FWindow->Shell.OpenDocument = [this](const std::string& path) {
    OpenedDocuments.push_back(path);
    return true;
  };
  FWindow->Shell.OpenUrl = [](const QUrl&) { return true; };
  FWindow->show();
  // The start is deferred, so the event loop has to run. After five seconds there is only a
  // warning and the test goes on with an unstarted window.
  if (!QTest::qWaitFor([this] { return FWindow->Started(); }, 5000)) {
    qWarning("the window did not finish its deferred start");
  }
}

WizardHarness::~WizardHarness() {
  // Resetting an empty pointer does nothing, so a test may have called Destroy already. The window
  // has to go before the owner of its data container.
  Destroy();
  delete FContainerOwner;
}

std::string WizardHarness::SettingsFile() const {
  return QToPath(FData.path() + QStringLiteral("/jornavo.ini"));
}

void WizardHarness::Destroy() {
  // FWindow is null from here on, so Window and Find must not be used any more.
  FWindow.reset();
}

std::shared_ptr<SeenDialog> AnswerNextModal(std::function<void(QDialog*)> answer) {
  auto seen = std::make_shared<SeenDialog>();
  // A modal box blocks the call that opens it, but its own event loop keeps this timer running.
  // Arm the poll before that call; if no box appears, it stays armed for a later one.
  auto* poll = new QTimer();
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, seen, answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before `answer` runs, since an answer that spins an event loop would otherwise be
    // called again.
    poll->stop();
    poll->deleteLater();
    seen->seen = true;
    seen->title = dialog->windowTitle();
    if (auto* message = dialog->findChild<QLabel*>(QStringLiteral("Message"))) {
      seen->message = message->text();
    }
    for (auto* button : dialog->findChildren<QPushButton*>())
      seen->buttons << button->objectName();
    answer(dialog);
  });
  poll->start();
  return seen;
}

std::shared_ptr<SeenDialog> ClickInNextMessageBox(const QString& name) {
  return AnswerNextModal([name](QDialog* dialog) {
    if (auto* button = dialog->findChild<QPushButton*>(name)) {
      button->click();
    } else {
      dialog->done(-1);  // the test's expectation on the buttons fails instead of hanging
    }
  });
}

}  // namespace jornavo::test
