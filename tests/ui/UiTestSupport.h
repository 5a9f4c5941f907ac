// UiTestSupport -- what the wizard's tests share: a registry of test classes, a started window
// in its own data folder, and answering the modal boxes it opens.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/UnitMainFrm.h"

namespace jornavo::test {

// Test classes register themselves; main runs all of them or those named on the command line.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
struct TestRegistrar {
  TestRegistrar(const char* name, TestFactory factory);
};
std::vector<std::pair<std::string, TestFactory>>& RegisteredTests();

#define JORNAVO_UI_TEST(Class)                                  \
  static const ::jornavo::test::TestRegistrar Class##Registrar( \
      #Class, [] { return std::unique_ptr<QObject>(new Class()); })

// A button's caption without its access-key marker ("&Weiter" -> "Weiter").
QString Caption(const QAbstractButton* button);

// Writes `path` with `text` (folders created).
void WriteTextFile(const QString& path, const QByteArray& text);
QByteArray ReadFileBytes(const QString& path);

// A fresh data folder, program-wide values reset, and the window created and started in it.
class WizardHarness {
 public:
  // `settings` becomes jornavo.ini before the window starts (empty: no file). `dataDir` replaces
  // the fresh data folder (empty: the per-user one below HOME).
  explicit WizardHarness(const QByteArray& settings = QByteArray(),
                         std::vector<std::string> args = {},
                         std::optional<std::string> dataDir = std::nullopt);
  ~WizardHarness();

  TMainFrm& Window() { return *FWindow; }
  QString DataDir() const { return FData.path(); }
  QString Path(const QString& rel) const { return FData.path() + QLatin1Char('/') + rel; }
  std::string SettingsFile() const;
  // Closes and destroys the window (settings saved, log closed).
  void Destroy();

  template <class T>
  T* Find(const char* name) {
    return FWindow->findChild<T*>(QLatin1String(name));
  }

  std::vector<std::string> OpenedFolders;
  std::vector<std::string> OpenedDocuments;

 private:
  QTemporaryDir FData;
  QObject* FContainerOwner = nullptr;
  std::unique_ptr<TMainFrm> FWindow;
};

// What a modal box looked like when it was answered.
struct SeenDialog {
  QString title;
  QString message;  // the "Message" label of a message box
  QStringList buttons;
  bool seen = false;
};

// Arms a poll for the next modal dialog: `answer` is called with it (e.g. click a button).
// The result tells what was seen once the dialog closed.
std::shared_ptr<SeenDialog> AnswerNextModal(std::function<void(QDialog*)> answer);
// Clicks the button with `name` ("OK", "Yes", ...) of the next message box.
std::shared_ptr<SeenDialog> ClickInNextMessageBox(const QString& name);

}  // namespace jornavo::test
