// RunTest -- whole runs from the wizard on a generated SD card: progress, log page, gobdlog.txt.
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <csignal>
#include <map>
#include <optional>
#include <string>

#include "UiTestSupport.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "run/RunJournals.h"
#include "support/ArchiveContents.h"
#include "support/JournalBuilder.h"
#include "support/ScopedEnv.h"
#include "support/ThreadLimit.h"
#include "ui/UnitLogView.h"
#include "ui/UnitQtText.h"
#include "verify/UnitArchiveRead.h"

namespace jornavo::test {

namespace {

// A register's journal: its version receipt, then cash receipts numbered `numbers`.
std::vector<std::string> CashJournal(const std::vector<uint32_t>& numbers) {
  return test::CashJournal(mtTR4200, "TR-4200", numbers);
}

// What the progress page showed when the driver reported a file.
// Files converted one after the other: which file a cancel finds in flight is then fixed.
const QByteArray kSerialRun = "[CONVERT]\r\nJobs=1\r\n";

struct ProgressSeen {
  int value = 0;
  int maximum = 0;
  QString label;
  QString closeCaption;
  bool nextVisible = true;
  int innerPage = -1;
};

class RunHarness : public WizardHarness {
 public:
  explicit RunHarness(std::vector<std::string> args = {"/DONOTASKBEFORE"},
                      QByteArray settings = QByteArray(),
                      std::optional<std::string> dataDir = std::nullopt)
      : WizardHarness(std::move(settings), std::move(args), std::move(dataDir)) {
    WriteJournal(QToPath(Path("card/KORAX/EJ/ECRXXX/2021/EJFILE.SDA")), CashJournal({2, 3}));
    WriteJournal(QToPath(Path("card/KORAX/EJ/ECRXXX/2022/EJFILE.SDA")), CashJournal({4}));
    QObject::connect(&Window(), &TMainFrm::ProgressShown, &Window(), [this](int value) {
      Progress.push_back(
          {value, Find<QProgressBar>("GaugeTotal")->maximum(), Find<QLabel>("LabelTotal")->text(),
           Caption(Find<QPushButton>("BtnClose")), Find<QPushButton>("BtnNext")->isVisible(),
           Find<QStackedWidget>("RunPages")->currentIndex()});
    });
  }

  // From wherever the wizard is to the summary of a run into `dest`.
  void ToSummary(const QString& dest, bool openWhenDone) {
    while (Window().CurrentPage() < 2)
      Window().NextPage();
    Window().SelectSourceFolder(Path(QStringLiteral("card/KORAX")));
    Window().NextPage();
    Find<QLineEdit>("DestEdit")->setText(dest);
    Find<QCheckBox>("CheckOpenDest")->setChecked(openWhenDone);
    Window().NextPage();
  }

  // From wherever the wizard is to a finished run into `dest`.
  void RunInto(const QString& dest, bool openWhenDone) {
    ToSummary(dest, openWhenDone);
    Window().NextPage();
  }

  std::vector<ProgressSeen> Progress;
};

}  // namespace

class TestRun : public QObject {
  Q_OBJECT
 private slots:
  void aWholeRunEndsOnTheLogPageWithItsLogSaved() {
    RunHarness h;
    const QString dest = h.Path(QStringLiteral("export"));
    h.RunInto(dest, true);
    TMainFrm& w = h.Window();
    QCOMPARE(w.CurrentPage(), 5);

    // Progress: before each file, with the buttons out of reach.
    QCOMPARE(h.Progress.size(), size_t(2));
    QCOMPARE(h.Progress[1].value, 2);
    QCOMPARE(h.Progress[1].maximum, 2);
    QVERIFY(
        h.Progress[0].label.contains(QDir::toNativeSeparators(QStringLiteral("2021/EJFILE.SDA"))));
    QCOMPARE(h.Progress[0].closeCaption, QStringLiteral("Abbrechen"));
    QVERIFY(!h.Progress[0].nextVisible);
    QCOMPARE(h.Progress[0].innerPage, 0);

    // The result: the log page with the session log, the buttons back.
    QCOMPARE(h.Find<QStackedWidget>("RunPages")->currentIndex(), 1);
    QCOMPARE(h.Find<QLabel>("LabelTitle")->text(), QStringLiteral("Protokollansicht"));
    QCOMPARE(h.Find<QLabel>("LabelSubTitle")->text(),
             QStringLiteral("Datenbereitstellung beendet."));
    QCOMPARE(Caption(h.Find<QPushButton>("BtnClose")), QStringLiteral("Beenden"));
    QVERIFY(h.Find<QPushButton>("BtnNext")->isVisible());
    QCOMPARE(Caption(h.Find<QPushButton>("BtnNext")), QStringLiteral("Nächste Karte"));
    QVERIFY(!h.Find<QPushButton>("BtnBack")->isVisible());
    const QStringList lines = h.Find<TLogView>("MemoLogView")->Lines();
    QVERIFY(lines.first().contains(QStringLiteral("Programmstart")));
    QVERIFY(lines.filter(QStringLiteral("ZUSAMMENFASSUNG")).size() == 1);
    QVERIFY(!w.FatalError());

    // The timestamped output folder holds the outputs and the log as shown.
    const QStringList runs = QDir(dest).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(runs.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}$")).match(runs[0]).hasMatch());
    const QString out = dest + QLatin1Char('/') + runs[0];
    QCOMPARE(w.ExportParams().DestPath, QToPath(out));
    QVERIFY(QFile::exists(out + QStringLiteral("/index.xml")));
    QVERIFY(QFile::exists(out + QStringLiteral("/RawData/ECRXXX/2022/EJFILE.SDA")));
    QVERIFY(QDir(out).entryList({"*.csv"}).isEmpty());  // archived CSVs are gone
    QCOMPARE(QDir(out).entryList({"*.dtu"}).size(), 2);
    // gobdlog.txt holds the run's own entries, from its start to its summary, as shown; then the
    // page shows the export's fingerprint, logged after the save: the SHA-256 of SHA256SUMS,
    // which covers gobdlog.txt too.
    const QByteArray saved = ReadFileBytes(out + QStringLiteral("/gobdlog.txt"));
    const qsizetype runStart =
        lines.indexOf(QRegularExpression(QStringLiteral(".*Starte Verarbeitung der .*")));
    QVERIFY(runStart > 0);
    QCOMPARE(saved, (lines.mid(runStart, lines.size() - 1 - runStart).join(QStringLiteral("\r\n")) +
                     QStringLiteral("\r\n"))
                        .toLatin1());
    const QByteArray sums = ReadFileBytes(out + QStringLiteral("/SHA256SUMS"));
    QVERIFY(sums.contains("  gobdlog.txt\n"));
    QVERIFY(lines.last().endsWith(
        QStringLiteral("Fingerabdruck des Exports (SHA-256 von SHA256SUMS): ") +
        QString::fromLatin1(QCryptographicHash::hash(sums, QCryptographicHash::Sha256).toHex())));
    // "Zielordner nach Abschluss öffnen" opens the run's own folder, not the base folder.
    QCOMPARE(h.OpenedFolders, std::vector<std::string>({QToPath(out)}));

    // The verification's verdict in one line above the log, and the check report a click away.
    QVERIFY(h.Find<QWidget>("VerdictBar")->isVisible());
    QCOMPARE(h.Find<QLabel>("VerdictLabel")->text(),
             QStringLiteral("Der Export wurde geprüft: bestanden."));
    QVERIFY(lines.filter(QStringLiteral("Prüfung bestanden: keine Befunde")).size() == 1);
    auto* openReport = h.Find<QPushButton>("OpenReportButton");
    QVERIFY(openReport->isEnabled());
    openReport->click();
    QCOMPARE(h.OpenedDocuments,
             std::vector<std::string>({QToPath(out + QStringLiteral("/pruefprotokoll.html"))}));

    // "Nächste Karte" starts over on page 1; a second run's log still has the first run.
    w.NextPage();
    QCOMPARE(w.CurrentPage(), 1);
    QCOMPARE(h.Find<QLabel>("LabelTitle")->text(), QStringLiteral("SD-Karte"));
    QCOMPARE(Caption(h.Find<QPushButton>("BtnNext")), QStringLiteral("Weiter"));
    QTest::qWait(1100);  // a new second, a new output folder
    h.RunInto(dest, false);
    QCOMPARE(
        h.Find<TLogView>("MemoLogView")->Lines().filter(QStringLiteral("ZUSAMMENFASSUNG")).size(),
        2);
    QCOMPARE(h.OpenedFolders.size(), size_t(1));
  }

  // A folder below the source that cannot be read is named in the run's log, not just missing
  // from the file list.
  void anUnreadableFolderBelowTheSourceIsNamedInTheLog() {
    RunHarness h;
    const std::string locked =
        QToPath(QDir::toNativeSeparators(h.Path(QStringLiteral("card/KORAX/EJ/ECRXXX/2022"))));
    platform::SetFileFaultHook([locked](platform::FileOp op, const std::string& path) {
      return op == platform::FileOp::List && path.rfind(locked, 0) == 0;
    });
    h.RunInto(h.Path(QStringLiteral("export")), false);
    platform::SetFileFaultHook({});
    QCOMPARE(h.Window().CurrentPage(), 5);
    const QStringList lines = h.Find<TLogView>("MemoLogView")->Lines();
    QCOMPARE(lines.filter(QStringLiteral("kann nicht gelesen werden")).size(), 1);
    QVERIFY(lines.filter(QStringLiteral("kann nicht gelesen werden"))
                .first()
                .contains(QString::fromStdString(locked)));
    QCOMPARE(h.Progress.size(), size_t(1));  // the one journal it could list
  }

  void anExportThatFailsItsVerificationShowsARedVerdict() {
    // A program folder without the DTD: index.xml cannot be validated (a broken installation).
    QTemporaryDir programDir;
    platform::SetProgramFolder(QToPath(programDir.path()));
    const std::unique_ptr<void, void (*)(void*)> restore(
        &programDir, [](void*) { platform::SetProgramFolder(std::string()); });
    RunHarness h;
    h.RunInto(h.Path(QStringLiteral("export")), false);
    QVERIFY(h.Find<QWidget>("VerdictBar")->isVisible());
    QVERIFY(h.Find<QLabel>("VerdictLabel")
                ->text()
                .startsWith(QStringLiteral("Prüfung nicht bestanden: ")));
    QCOMPARE(h.Find<QWidget>("VerdictBar")->property("verdict").toString(),
             QStringLiteral("failed"));
    // The report is there all the same, with the findings in it.
    QVERIFY(h.Find<QPushButton>("OpenReportButton")->isEnabled());
  }

  void aRunThatAnalysedNothingWritesNoLogCopy() {
    RunHarness h;
    const QString dest = h.Path(QStringLiteral("export"));
    while (h.Window().CurrentPage() < 2)
      h.Window().NextPage();
    h.Window().SelectSourceFolder(h.Path(QStringLiteral("card/KORAX")));
    h.Window().NextPage();
    // The files vanish (card pulled) after they were chosen.
    QDir(h.Path(QStringLiteral("card"))).removeRecursively();
    h.Find<QLineEdit>("DestEdit")->setText(dest);
    h.Window().NextPage();
    h.Window().NextPage();
    QCOMPARE(h.Window().CurrentPage(), 5);
    QCOMPARE(h.Find<QStackedWidget>("RunPages")->currentIndex(), 1);
    QCOMPARE(h.Window().OutputDirectory(), std::string());
    // The chosen destination is made, but the run's own folder in it is gone again.
    QVERIFY(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QVERIFY(
        h.Find<TLogView>("MemoLogView")->Lines().filter(QStringLiteral("nicht gefunden")).size() ==
        2);
  }

  void aLogCopyThatCannotBeWrittenIsReported() {
    RunHarness h;
    platform::SetFileFaultHook([](platform::FileOp op, const std::string& path) {
      return op == platform::FileOp::Write && path.ends_with("gobdlog.txt");
    });
    auto seen = ClickInNextMessageBox(QStringLiteral("OK"));
    h.RunInto(h.Path(QStringLiteral("export")), false);
    platform::SetFileFaultHook(nullptr);
    QVERIFY(seen->seen);
    QCOMPARE(seen->title, QStringLiteral("Fehler"));
    QVERIFY2(seen->message.startsWith(QStringLiteral("Die Datei \"")) &&
                 seen->message.endsWith(
                     QStringLiteral("gobdlog.txt\" konnte nicht gespeichert werden.")),
             qPrintable(seen->message));
    QCOMPARE(h.Window().CurrentPage(), 5);
  }

  // "Abbrechen" while the second file starts: the first file's export stays complete and
  // indexed, nothing of the second exists, the log says why and ends on the log page.
  void cancellingMidRunKeepsFinishedFilesAndShowsTheLog() {
    RunHarness h({"/DONOTASKBEFORE"}, kSerialRun);
    const QString dest = h.Path(QStringLiteral("export"));
    std::shared_ptr<SeenDialog> question;
    QObject::connect(&h.Window(), &TMainFrm::ProgressShown, &h.Window(), [&](int value) {
      if (value != 2) return;
      question = ClickInNextMessageBox(QStringLiteral("Yes"));
      h.Find<QPushButton>("BtnClose")->click();
    });
    h.RunInto(dest, true);
    TMainFrm& w = h.Window();
    QVERIFY(question && question->seen);
    QCOMPARE(question->message, QStringLiteral("Möchten Sie die Bereitstellung abbrechen?"));
    QCOMPARE(question->buttons, QStringList({"Yes", "No"}));
    QVERIFY(w.isVisible());
    QCOMPARE(w.CurrentPage(), 5);
    QCOMPARE(h.Find<QStackedWidget>("RunPages")->currentIndex(), 1);
    QCOMPARE(Caption(h.Find<QPushButton>("BtnClose")), QStringLiteral("Beenden"));
    const QStringList lines = h.Find<TLogView>("MemoLogView")->Lines();
    QCOMPARE(
        lines.filter(QStringLiteral("Die Verarbeitung wurde vom Benutzer abgebrochen.")).size(), 1);

    const QString out = PathToQ(w.OutputDirectory());
    QVERIFY(!out.isEmpty());
    QCOMPARE(QDir(out).entryList({"*.dtu"}).size(), 1);
    QCOMPARE(QDir(out).entryList({"*_0000.dtu"}).size(), 1);
    QVERIFY(QDir(out).entryList({"*_0001*", "*.part", "*.csv"}).isEmpty());
    const QByteArray index = ReadFileBytes(out + QStringLiteral("/index.xml"));
    QVERIFY(index.contains("_0000.csv"));
    QVERIFY(!index.contains("_0001"));
    QVERIFY(ReadFileBytes(out + QStringLiteral("/gobdlog.txt"))
                .contains("Die Verarbeitung wurde vom Benutzer abgebrochen."));
    QVERIFY(h.OpenedFolders.empty());  // "Zielordner nach Abschluss öffnen" is not for a cancel
  }

  // A cancelled run never shows the green band: it says the run was cancelled and which
  // journals are finished and which were discarded.
  void aCancelledRunSaysSoInItsBand() {
    RunHarness h({"/DONOTASKBEFORE"}, kSerialRun);
    QObject::connect(&h.Window(), &TMainFrm::ProgressShown, &h.Window(), [&](int value) {
      if (value != 2) return;
      ClickInNextMessageBox(QStringLiteral("Yes"));
      h.Find<QPushButton>("BtnClose")->click();
    });
    h.RunInto(h.Path(QStringLiteral("export")), false);
    QVERIFY(h.Find<QWidget>("VerdictBar")->isVisible());
    QCOMPARE(h.Find<QWidget>("VerdictBar")->property("verdict").toString(),
             QStringLiteral("failed"));
    const QString band = h.Find<QLabel>("VerdictLabel")->text();
    QVERIFY2(band.startsWith(QStringLiteral("Prüfung: abgebrochen.")), qPrintable(band));
    QVERIFY2(!band.contains(QStringLiteral("bestanden")), qPrintable(band));
    const auto entry = [](const char* label, const char* file) {
      return QRegularExpression(
          QString::fromUtf8(label) + QStringLiteral(": [^\n]*") +
          QRegularExpression::escape(QDir::toNativeSeparators(QString::fromUtf8(file))) +
          QStringLiteral("\\."));
    };
    QVERIFY2(band.contains(entry("Fertig", "2021/EJFILE.SDA")), qPrintable(band));
    QVERIFY2(band.contains(entry("Verworfen", "2022/EJFILE.SDA")), qPrintable(band));
  }

  // A data folder the wizard cannot use (a missing home folder above it, or a file in its
  // way) is said at once, naming the folder and the reason; no session log is made, no missing
  // home created, and the run is refused with the same message before it starts.
  void aDataFolderThatCannotBeUsedIsSaidAtOnceAndNoRunStarts() {
    QTemporaryDir tmp;
    const std::string root = QToPath(tmp.path());
    WriteTextFile(tmp.path() + QStringLiteral("/file"), "not a folder");
    const struct Case {
      const char* what;
      std::string dataDir;  // empty: the per-user folder below the missing home
      std::string expected;
    } cases[] = {
        {"a home folder that is not there", "",
         "Der pers\xC3\xB6nliche Ordner \"" + root + "/nohome\" existiert nicht"},
        {"a file in the data folder's way", root + "/file/data",
         "Der Datenordner \"" + root +
             "/file/data/\" kann nicht beschrieben werden: der Ordner fehlt und l\xC3\xA4sst sich "
             "nicht anlegen."},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
      // The per-user folder there is %APPDATA%, the real profile's; it is not put to the test.
      if (c.dataDir.empty()) continue;
#endif
      const ScopedEnv home("HOME", root + "/nohome");
      const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
      auto atStart = ClickInNextMessageBox(QStringLiteral("OK"));
      RunHarness h({"/DONOTASKBEFORE"}, QByteArray(), c.dataDir);
      QVERIFY2(QTest::qWaitFor([&] { return atStart->seen; }, 5000), c.what);
      QVERIFY2(atStart->message.contains(QString::fromUtf8(c.expected)),
               qPrintable(atStart->message));
      const QString dest = h.Path(QStringLiteral("export"));
      h.ToSummary(dest, false);
      auto atRun = ClickInNextMessageBox(QStringLiteral("OK"));
      h.Window().NextPage();
      QVERIFY2(atRun->seen, c.what);
      QCOMPARE(atRun->message, atStart->message);
      QCOMPARE(h.Window().CurrentPage(), static_cast<int>(TMainFrm::pgCheck));
      QVERIFY2(!QDir(dest).exists(), c.what);
      h.Destroy();
      QVERIFY2(!QDir(tmp.path() + QStringLiteral("/nohome")).exists(), c.what);
      QVERIFY2(!QDir(tmp.path() + QStringLiteral("/file/data")).exists(), c.what);
    }
  }

  // "Nächste Karte" with the card swapped under the same path: the file list is searched again,
  // so the new card's journals are listed and converted; the second export's log holds its own
  // run only, and its summary counts that run.
  void theNextCardIsSearchedAgainAndItsLogIsItsOwn() {
    RunHarness h;
    JournalBuilder noModel(mtTR4200);  // a journal the run warns about and leaves out
    noModel.Receipt({.mode = 0, .ccno = 1}).Line("X");
    WriteJournal(QToPath(h.Path(QStringLiteral("card/KORAX/EJ/ECRXXX/2020/EJFILE.SDA"))),
                 noModel.Records());
    h.RunInto(h.Path(QStringLiteral("first")), false);
    const QString firstOut = PathToQ(h.Window().OutputDirectory());
    const QByteArray firstLog = ReadFileBytes(firstOut + QStringLiteral("/gobdlog.txt"));
    QVERIFY2(!firstLog.contains("Es sind keine Hinweise vorhanden."), firstLog.constData());

    QVERIFY(QDir(h.Path(QStringLiteral("card"))).removeRecursively());
    WriteJournal(QToPath(h.Path(QStringLiteral("card/KORAX/EJ/ECRXXX/2023/EJFILE.SDA"))),
                 CashJournal({2}));
    TMainFrm& w = h.Window();
    w.NextPage();  // "Nächste Karte"
    QCOMPARE(w.CurrentPage(), 1);
    w.NextPage();
    QCOMPARE(w.CurrentPage(), 2);
    auto* list = h.Find<QListWidget>("FileList");
    QCOMPARE(list->count(), 1);
    QVERIFY2(
        list->item(0)->text().endsWith(QDir::toNativeSeparators(QStringLiteral("2023/EJFILE.SDA"))),
        qPrintable(list->item(0)->text()));
    w.NextPage();
    h.Find<QLineEdit>("DestEdit")->setText(h.Path(QStringLiteral("second")));
    w.NextPage();
    w.NextPage();
    QCOMPARE(w.CurrentPage(), 5);
    const QString secondOut = PathToQ(w.OutputDirectory());
    QVERIFY(secondOut != firstOut);
    const QByteArray log = ReadFileBytes(secondOut + QStringLiteral("/gobdlog.txt"));
    QVERIFY2(!log.contains("nicht gefunden"), log.constData());
    QVERIFY2(!log.contains(QToPath(firstOut).c_str()), log.constData());
    QVERIFY(!log.contains("2020/EJFILE.SDA"));
    QCOMPARE(log.count("Starte Verarbeitung"), 1);
    QVERIFY2(log.contains("Es sind keine Hinweise vorhanden."), log.constData());
    QCOMPARE(QDir(secondOut).entryList({"*.dtu"}).size(), 1);
    // The log page still shows the whole session.
    QCOMPARE(h.Find<TLogView>("MemoLogView")
                 ->Lines()
                 .filter(QStringLiteral("Starte Verarbeitung"))
                 .size(),
             2);
  }

  // The summary says the archives are encrypted and where their password comes from, and lets
  // the user set one (stored as the setting, never shown or logged); the run then packs with it.
  void theSummaryShowsThePasswordSourceAndSetsOne() {
    RunHarness h;
    TMainFrm& w = h.Window();
    h.ToSummary(h.Path(QStringLiteral("export")), false);
    QCOMPARE(w.CurrentPage(), 4);
    auto summary = [&h] {
      QStringList rows;
      auto* list = h.Find<QTreeWidget>("SummaryList");
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
      return rows.join(QLatin1Char('\n'));
    };
    QVERIFY2(summary().contains(
                 QStringLiteral("Archive|AES-256-verschlüsselt mit dem Standardpasswort")),
             qPrintable(summary()));
    bool hidden = false;
    const auto seen = AnswerNextModal([&hidden](QDialog* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>();
      hidden = edit && edit->echoMode() == QLineEdit::Password;
      if (edit) edit->setText(QStringLiteral("Grüße"));
      dialog->accept();
    });
    h.Find<QPushButton>("SetPasswordButton")->click();
    QVERIFY(seen->seen);
    QVERIFY(hidden);
    const QByteArray password =
        "Gr\xFC\xDF"
        "e";  // its Windows-1252 bytes
    QVERIFY(ReadFileBytes(PathToQ(h.SettingsFile())).contains("ArchivePassword=" + password));
    QVERIFY2(
        summary().contains(QStringLiteral("Passwort aus der Einstellung CONVERT/ArchivePassword")),
        qPrintable(summary()));
    QVERIFY(!summary().contains(QStringLiteral("Grüße")));

    w.NextPage();
    QCOMPARE(w.CurrentPage(), 5);
    const QString out = PathToQ(w.OutputDirectory());
    const QStringList tables = QDir(out).entryList({"*.dtu"});
    QCOMPARE(tables.size(), 2);
    const std::string entry = QToPath(tables[0].chopped(4) + QStringLiteral(".csv"));
    const auto ignore = [](std::string_view) { return true; };
    QCOMPARE(
        ReadArchiveEntry(QToPath(out), QToPath(tables[0]), entry, password.toStdString(), ignore)
            .Problem,
        TArchiveProblem::None);
    QCOMPARE(
        ReadArchiveEntry(QToPath(out), QToPath(tables[0]), entry, DefaultArchivePassword, ignore)
            .Problem,
        TArchiveProblem::WrongPassword);
    QVERIFY(!ReadFileBytes(out + QStringLiteral("/gobdlog.txt")).contains(password));
  }

  void answeringNoLetsTheRunGoOn() {
    RunHarness h;
    QObject::connect(&h.Window(), &TMainFrm::ProgressShown, &h.Window(), [&](int value) {
      if (value != 1) return;
      ClickInNextMessageBox(QStringLiteral("No"));
      h.Find<QPushButton>("BtnClose")->click();
    });
    h.RunInto(h.Path(QStringLiteral("export")), false);
    QCOMPARE(h.Progress.size(), size_t(2));
    QVERIFY(h.Window().isVisible());
    QVERIFY(!h.Window().CancelRequested());
    QCOMPARE(QDir(PathToQ(h.Window().OutputDirectory())).entryList({"*.dtu"}).size(), 2);
  }

  // Closing the window asks the same; once confirmed the run stops, saves its log and the
  // window closes.
  void closingDuringARunCancelsItAfterAsking() {
    RunHarness h({"/DONOTASKBEFORE"}, kSerialRun);
    std::shared_ptr<SeenDialog> question;
    bool closedAtOnce = true;
    QObject::connect(&h.Window(), &TMainFrm::ProgressShown, &h.Window(), [&](int value) {
      if (value != 1) return;
      question = ClickInNextMessageBox(QStringLiteral("Yes"));
      h.Window().close();
      closedAtOnce = !h.Window().isVisible();
    });
    h.RunInto(h.Path(QStringLiteral("export")), false);
    QVERIFY(question && question->seen);
    QCOMPARE(question->message, QStringLiteral("Möchten Sie die Bereitstellung abbrechen?"));
    QVERIFY(!closedAtOnce);
    QCOMPARE(h.Progress.size(), size_t(1));  // the second file was not started
    QVERIFY(!h.Window().isVisible());        // and then the window closed
    // The first file was stopped at its first receipt: nothing of it, the log still written.
    const QString dest = h.Path(QStringLiteral("export"));
    const QStringList runs = QDir(dest).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(runs.size(), 1);
    const QString out = dest + QLatin1Char('/') + runs[0];
    QVERIFY(QDir(out).entryList({"*.dtu", "*.csv", "*.part"}).isEmpty());
    QVERIFY(ReadFileBytes(out + QStringLiteral("/gobdlog.txt"))
                .contains("Die Verarbeitung wurde vom Benutzer abgebrochen."));
  }

  // The system ending the program (kill's SIGTERM, a logout's SIGHUP) cancels a run as the
  // Cancel button does, without asking, also with the cancel question open: the journal in
  // flight is discarded, the finished one stays, gobdlog.txt says so, the folder's lock is let
  // go, and the window closes. Without a run the window closes at once.
  void aSignalToEndTheProgramCancelsTheRunUnaskedAndClosesTheWindow() {
#ifdef _WIN32
    QSKIP("Windows ends a windowed program by a message, not by a signal");
#else
    const struct Case {
      const char* what;
      int signal;
      bool questionOpen;
    } cases[] = {
        {"SIGTERM during the second journal", SIGTERM, false},
        {"SIGHUP while the cancel question is open", SIGHUP, true},
    };
    for (const Case& c : cases) {
      RunHarness h({"/DONOTASKBEFORE"}, kSerialRun);
      h.Window().CatchEndRequests();
      std::shared_ptr<SeenDialog> question;
      QObject::connect(&h.Window(), &TMainFrm::ProgressShown, &h.Window(), [&](int value) {
        if (value != 2) return;
        if (c.questionOpen) {
          question = AnswerNextModal([&](QDialog*) { ::raise(c.signal); });
          h.Find<QPushButton>("BtnClose")->click();
        } else {
          // The run waits for this progress to be shown: the signal is taken in meanwhile, so
          // the second journal starts with the cancel already set.
          ::raise(c.signal);
          QVERIFY(QTest::qWaitFor([&] { return h.Window().CancelRequested(); }, 5000));
        }
      });
      const QString dest = h.Path(QStringLiteral("export"));
      h.RunInto(dest, false);
      QVERIFY2(!h.Window().isVisible(), c.what);
      if (c.questionOpen) QVERIFY2(question && question->seen, c.what);
      const QStringList runs = QDir(dest).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
      QCOMPARE(runs.size(), 1);
      const QString out = dest + QLatin1Char('/') + runs[0];
      QVERIFY2(QDir(out)
                   .entryList({"*.part", ".*.part", ".jornavo.lock"}, QDir::Files | QDir::Hidden)
                   .isEmpty(),
               c.what);
      QCOMPARE(QDir(out).entryList({"*.dtu"}).size(), 1);  // the first journal's only
      const QByteArray log = ReadFileBytes(out + QStringLiteral("/gobdlog.txt"));
      QVERIFY2(log.contains("Die Verarbeitung wurde vom Benutzer abgebrochen."), c.what);
      QVERIFY2(log.contains("Pr\xFC"
                            "fung: abgebrochen."),
               log.constData());
    }
    WizardHarness idle;
    idle.Window().CatchEndRequests();
    ::raise(SIGTERM);
    QVERIFY(QTest::qWaitFor([&] { return !idle.Window().isVisible(); }, 5000));
#endif
  }

  // With no thread to start at all (a process at its thread limit) the wizard still converts
  // the card, on its window's own thread: the export passes its check and the archives hold
  // what a run with every thread packs, and the page shows the run's end as usual.
  void aRunWithoutAnyThreadStillConvertsTheCardAlike() {
    const auto archived = [](const QString& out) {
      std::map<QString, std::string> contents;
      for (const QString& table : QDir(out).entryList({"*.dtu"}))
        contents[table] = ArchiveEntryBytes(QToPath(out + QStringLiteral("/") + table),
                                            QToPath(table.chopped(4) + QStringLiteral(".csv")),
                                            DefaultArchivePassword)
                              .value_or("unreadable");
      return contents;
    };
    std::map<QString, std::string> contents[2];
    for (const int allowed : {-1, 0}) {
      std::optional<ThreadLimit> limit;
      if (allowed >= 0) limit.emplace(allowed);
      RunHarness h;
      h.RunInto(h.Path(QStringLiteral("export")), false);
      if (limit) QVERIFY2(limit->Refused() > 0, "no thread was asked for");
      limit.reset();
      QCOMPARE(h.Window().CurrentPage(), 5);
      QVERIFY(!h.Window().FatalError());
      QCOMPARE(h.Find<QWidget>("VerdictBar")->property("verdict").toString(),
               QStringLiteral("passed"));
      QCOMPARE(h.Progress.size(), size_t(2));
      contents[allowed < 0 ? 0 : 1] = archived(PathToQ(h.Window().OutputDirectory()));
    }
    QCOMPARE(contents[0].size(), size_t(2));
    for (const auto& [table, bytes] : contents[0])
      QVERIFY2(bytes != "unreadable", qPrintable(table));
    QVERIFY(contents[1] == contents[0]);
  }

  // After a run the focus is on "Nächste Karte": Return starts over instead of quitting.
  void returnAfterARunGoesToTheNextCard() {
    RunHarness h;
    h.RunInto(h.Path(QStringLiteral("export")), false);
    auto* next = h.Find<QPushButton>("BtnNext");
    QCOMPARE(h.Window().focusWidget(), next);
    QTest::keyClick(h.Window().focusWidget(), Qt::Key_Return);
    QVERIFY(h.Window().isVisible());
    QCOMPARE(h.Window().CurrentPage(), 1);
  }

  // A destination typed as "~/Export" is the home folder's Export, shown, run and logged as the
  // absolute path.
  void aTypedHomePathIsExpandedAndShownAbsolute() {
    RunHarness h;
    const QByteArray savedHome = qgetenv(kHomeVariable);
    qputenv(kHomeVariable, h.Path(QStringLiteral("home")).toUtf8());
    const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> restore(
        &savedHome, [](const QByteArray* home) { qputenv(kHomeVariable, *home); });
    TMainFrm& w = h.Window();
    while (w.CurrentPage() < 2)
      w.NextPage();
    w.SelectSourceFolder(h.Path(QStringLiteral("card/KORAX")));
    w.NextPage();
    h.Find<QLineEdit>("DestEdit")->setText(QStringLiteral("~/Export"));
    w.NextPage();
    const QString absolute = QDir::toNativeSeparators(h.Path(QStringLiteral("home/Export")));
    QCOMPARE(h.Find<QLineEdit>("DestEdit")->text(), absolute);
    QCOMPARE(w.SelectedPath(), absolute);
    w.NextPage();
    const QString out = PathToQ(w.OutputDirectory());
    QVERIFY2(out.startsWith(absolute + QDir::separator()), qPrintable(out));
    QVERIFY(QFile::exists(out + QStringLiteral("gobdlog.txt")));
    QVERIFY(!QDir(QStringLiteral("~")).exists());
    const QStringList lines = h.Find<TLogView>("MemoLogView")->Lines();
    QVERIFY(!lines.filter(QStringLiteral("\"") + absolute + QDir::separator()).isEmpty());
    QVERIFY(lines.filter(QStringLiteral("\"~")).isEmpty());
  }

  // "Speichern unter" on an existing file asks first; declining keeps the file, confirming
  // replaces it with the log.
  void saveAsAsksBeforeReplacingAFile() {
    RunHarness h;
    h.RunInto(h.Path(QStringLiteral("export")), false);
    const QString target = h.Path(QStringLiteral("saved.txt"));
    for (const bool replace : {false, true}) {
      WriteTextFile(target, "older");
      std::shared_ptr<SeenDialog> question;
      bool stillOpen = false;
      auto dialog = AnswerNextModal([&](QDialog* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        QVERIFY(files);
        // Typed into the name field, as a user does. selectFile() is no substitute: it leaves
        // the proposed name standing while the field has the keyboard focus, which reaches the
        // dialog whenever the window system gets to it. The focus is put there first, so every
        // run meets that case.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        files->activateWindow();
        name->setFocus();
        QApplication::processEvents();
        name->setText(target);
        QCOMPARE(files->selectedFiles(), QStringList{target});
        // The toolkit's own question: answered by its standard buttons. Armed only now, with
        // no event handled before accept() shows it: an earlier poll would find the file
        // dialog itself and leave the question unanswered.
        question = AnswerNextModal([replace](QDialog* box) {
          for (auto* button : box->findChildren<QPushButton*>()) {
            const auto role =
                qobject_cast<QDialogButtonBox*>(button->parentWidget())->buttonRole(button);
            if ((role == QDialogButtonBox::YesRole) == replace &&
                (role == QDialogButtonBox::YesRole || role == QDialogButtonBox::NoRole)) {
              button->click();
              return;
            }
          }
        });
        static_cast<QDialog*>(files)->accept();  // the dialog's own check runs
        stillOpen = files->isVisible();
        if (stillOpen) files->reject();
      });
      h.Window().SaveLogAs();
      QVERIFY(dialog->seen);
      QVERIFY(question && question->seen);
      QCOMPARE(stillOpen, !replace);
      const QByteArray now = ReadFileBytes(target);
      if (replace) {
        QVERIFY(now.startsWith("["));  // the log's first line
      } else {
        QCOMPARE(now, QByteArray("older"));
      }
    }
  }

  void aLongJournalPathDoesNotWidenTheWindow() {
    RunHarness h;
    const QString deep = QStringLiteral("card/KORAX/EJ/") + QString(200, QLatin1Char('x'));
    WriteJournal(QToPath(h.Path(deep + QStringLiteral("/EJFILE.SDA"))), CashJournal({5}));
    const QSize before = h.Window().size();
    QSize during;
    QObject::connect(&h.Window(), &TMainFrm::ProgressShown, &h.Window(), [&](int value) {
      if (value != 3) return;
      QTest::qWait(50);  // the layout settles
      during = h.Window().size();
    });
    h.RunInto(h.Path(QStringLiteral("export")), false);
    QCOMPARE(h.Progress.size(), size_t(3));
    QVERIFY(h.Progress[2].label.contains(QString(200, QLatin1Char('x'))));
    QCOMPARE(during, before);
  }

  void theLogViewSavesAsWindows1252WithCrLf() {
    QWidget parent;
    TLogView view(&parent);
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/in.log");
    WriteTextFile(source,
                  "[1]   Gr\xF6\xDF"
                  "e\r\n\r\n[2]   Ende\r\n");
    QVERIFY(view.LoadFromFile(QToPath(source)));
    QCOMPARE(view.Lines(), QStringList({QStringLiteral("[1]   Größe"), QString(), "[2]   Ende"}));
    const QString target = dir.path() + QStringLiteral("/out.txt");
    WriteTextFile(target, "older and longer content that must go");
    QVERIFY(view.SaveToFile(QToPath(target)));
    QCOMPARE(ReadFileBytes(target), QByteArray("[1]   Gr\xF6\xDF"
                                               "e\r\n\r\n[2]   Ende\r\n"));
    QVERIFY(!view.SaveToFile(QToPath(dir.path() + QStringLiteral("/no/such/folder/x.txt"))));
  }

  // A loaded log shows its end from the left edge, also when its last line is wider than the
  // view (the lines' times and texts start there).
  void theLogViewShowsTheEndOfALongLogFromTheLeft() {
    TLogView view(nullptr);
    view.resize(300, 100);
    view.show();
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/in.log");
    QByteArray log;
    for (int i = 0; i < 40; ++i)
      log += "[" + QByteArray::number(i) + "]   line\r\n";
    log += "[40]   " + QByteArray(300, 'x') + "\r\n";
    WriteTextFile(source, log);
    QVERIFY(view.LoadFromFile(QToPath(source)));
    QVERIFY(view.horizontalScrollBar()->maximum() > 0);
    QCOMPARE(view.horizontalScrollBar()->value(), 0);
    QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
  }
};

JORNAVO_UI_TEST(TestRun);

}  // namespace jornavo::test

#include "RunTest.moc"
