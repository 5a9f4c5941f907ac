// FileDialogTest -- where "Verzeichnis wählen" and "Speichern unter" open, and that they
// remember the folder chosen last.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "UiTestSupport.h"
#include "app/UnitGlobals.h"
#include "run/RunJournals.h"
#include "support/JournalBuilder.h"
#include "support/ScopedEnv.h"
#include "ui/UnitFileDialogs.h"
#include "ui/UnitQtText.h"

namespace jornavo::test {

namespace {

// Opens the dialog `open` shows, notes the folder it starts in and either chooses `choose`
// (a folder, or a file for a save dialog) or cancels when it is empty.
QString StartFolderOf(const std::function<void()>& open, const QString& choose = QString()) {
  QString start;
  auto seen = AnswerNextModal([&](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    QVERIFY(dialog);
    start = QDir::cleanPath(dialog->directory().absolutePath());
    if (choose.isEmpty()) {
      dialog->reject();
      return;
    }
    // The name field itself, as a user types it (see the Speichern unter test of TestRun).
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(choose);
    static_cast<QDialog*>(dialog)->accept();
    if (dialog->isVisible()) dialog->reject();  // a failed choice shows up in the result
  });
  open();
  if (!seen->seen) return QStringLiteral("(no dialog)");
  return start;
}

}  // namespace

class TestFileDialogs : public QObject {
  Q_OBJECT
 private slots:
  // The folder dialog opens in the typed destination or its nearest existing parent, "~" and
  // relative forms taken as the run takes them; with nothing typed, in the folder chosen last.
  void theFolderDialogStartsInTheTypedDestination() {
    WizardHarness h;
    QDir().mkpath(h.Path(QStringLiteral("home/Export/2026")));
    QDir().mkpath(h.Path(QStringLiteral("chosen")));
    const QByteArray savedHome = qgetenv(kHomeVariable);
    qputenv(kHomeVariable, h.Path(QStringLiteral("home")).toUtf8());
    const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> restore(
        &savedHome, [](const QByteArray* home) { qputenv(kHomeVariable, *home); });
    auto* edit = h.Find<QLineEdit>("DestEdit");
    auto* button = h.Find<QPushButton>("DestButton");
    const auto open = [button] { button->click(); };
    struct Case {
      const char* typed;
      QString start;
    };
    const Case cases[] = {
        {"~/Export/2026", h.Path(QStringLiteral("home/Export/2026"))},
        {"~/Export/2027/März", h.Path(QStringLiteral("home/Export"))},  // not made yet
        {"  ~/Export  ", h.Path(QStringLiteral("home/Export"))},
    };
    for (const Case& c : cases) {
      edit->setText(QString::fromUtf8(c.typed));
      QCOMPARE(StartFolderOf(open), c.start);
    }
    // A folder chosen in the dialog becomes the destination, and the start once nothing is typed,
    // also after the program was started again.
    edit->setText(h.Path(QStringLiteral("home")));
    QCOMPARE(StartFolderOf(open, h.Path(QStringLiteral("chosen"))), h.Path(QStringLiteral("home")));
    QCOMPARE(QDir::fromNativeSeparators(edit->text()), h.Path(QStringLiteral("chosen")));
    edit->clear();
    QCOMPARE(StartFolderOf(open), h.Path(QStringLiteral("chosen")));
    h.Destroy();
    QCOMPARE(ReadIniString(h.SettingsFile(), "UI", "FolderDialogPath", ""),
             QToPath(QDir::toNativeSeparators(h.Path(QStringLiteral("chosen")))));
  }

  // "Speichern unter" opens in the export just made; the folder a log was saved into is
  // remembered and is the start when there is no export.
  void saveAsStartsInTheExportJustMade() {
    QTemporaryDir logs;  // outlives the first window's data folder
    const QString kept = [&logs] {
      WizardHarness h(QByteArray(), {"/DONOTASKBEFORE"});
      WriteJournal(QToPath(h.Path(QStringLiteral("card/KORAX/EJ/EJFILE.SDA"))),
                   CashJournal(mtTR4200, "TR-4200", {2, 3}));
      TMainFrm& w = h.Window();
      while (w.CurrentPage() < 2)
        w.NextPage();
      w.SelectSourceFolder(h.Path(QStringLiteral("card/KORAX")));
      w.NextPage();
      h.Find<QLineEdit>("DestEdit")->setText(h.Path(QStringLiteral("export")));
      w.NextPage();
      w.NextPage();
      const QString out = QDir::cleanPath(PathToQ(w.OutputDirectory()));
      [&] { QVERIFY2(out.startsWith(h.Path(QStringLiteral("export/"))), qPrintable(out)); }();
      const auto save = [&w] { w.SaveLogAs(); };
      const QString target = logs.path() + QStringLiteral("/run.txt");
      [&] { QCOMPARE(StartFolderOf(save, target), out); }();
      [&] { QVERIFY(QFile::exists(target)); }();
      h.Destroy();
      return QString::fromStdString(ReadIniString(h.SettingsFile(), "UI", "SaveDialogPath", ""));
    }();
    QCOMPARE(QDir::fromNativeSeparators(kept), logs.path());

    // A window with no export of its own starts where the last log went.
    WizardHarness fresh(QByteArray("[UI]\r\nSaveDialogPath=") + kept.toUtf8() + "\r\n");
    QCOMPARE(StartFolderOf([&fresh] { fresh.Window().SaveLogAs(); }),
             QDir::fromNativeSeparators(kept));
  }
};

JORNAVO_UI_TEST(TestFileDialogs);

}  // namespace jornavo::test

#include "FileDialogTest.moc"
