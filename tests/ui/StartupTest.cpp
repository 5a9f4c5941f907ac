// StartupTest -- start-up and shutdown: settings read and written, caption, switches, log entries.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "UiTestSupport.h"
#include "app/UnitGlobals.h"
#include "log/UnitSessionLog.h"
#include "ui/UnitQtText.h"
#include "ui/UnitSkins.h"

namespace jornavo::test {

namespace {

// The entries' texts of a session log, time stamps removed.
QStringList LogEntries(const QString& logFile) {
  QStringList entries;
  // Latin-1 turns each byte into exactly one character, so this decoding cannot fail on any byte.
  // A log that cannot be read arrives as empty text and becomes a list with one empty entry.
  const QString text = QString::fromLatin1(ReadFileBytes(logFile));
  for (QString line : text.split(QStringLiteral("\r\n"))) {
    // The marker has four characters, so the text starts at stamp + 4: in "[x]   Programmstart" it
    // is found at 2 and the entry starts at 6. A line without the marker is kept whole.
    const qsizetype stamp = line.indexOf(QStringLiteral("]   "));
    entries << (stamp >= 0 ? line.mid(stamp + 4) : line);
  }
  return entries;
}

// Returns the first log in the first day folder that has one, or an empty string when there is
// none. It suits only a data folder in which a single session has run.
QString OnlyLogFile(const QString& dataDir) {
  const QString logs = dataDir + QStringLiteral("/logs");
  for (const QString& day : QDir(logs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QStringList files = QDir(logs + QLatin1Char('/') + day).entryList({"*.log"});
    if (!files.isEmpty()) return logs + QLatin1Char('/') + day + QLatin1Char('/') + files.first();
  }
  return QString();
}

}  // namespace

// The tests read program-wide values such as SessionLog and UILanguage, so two windows must not be
// alive at once. Inner braces end one harness before the next is built.
class TestStartup : public QObject {
  Q_OBJECT
 private slots:
  void showStartPageDecidesTheFirstPage() {
    {
      // The setting and the box go together: 1 skips the welcome page and ticks the box, 2 starts
      // on page 0 with the box clear.
      WizardHarness h("[UI]\r\nShowStartPage=1\r\n");
      QCOMPARE(h.Window().CurrentPage(), 1);
      QVERIFY(h.Find<QCheckBox>("CheckDontShow")->isChecked());
      QVERIFY(h.Find<QPushButton>("BtnBack")->isVisible());
      QVERIFY(!h.Find<QPushButton>("BtnBack")->isEnabled());
    }
    WizardHarness h("[UI]\r\nShowStartPage=2\r\n");
    QCOMPARE(h.Window().CurrentPage(), 0);
    QVERIFY(!h.Find<QCheckBox>("CheckDontShow")->isChecked());
  }

  void savedFoldersAreRestoredOnlyWhenTheyExist() {
    QTemporaryDir card;
    // The one file below KORAX makes the restored source visible: a count of 1 shows that the
    // folder was not only restored but also searched.
    WriteTextFile(card.path() + QStringLiteral("/KORAX/EJ/EJFILE.SDA"), "x");
    const QByteArray korax = QFile::encodeName(card.path() + QStringLiteral("/KORAX"));
    {
      WizardHarness h("[PARAMS]\r\nSrcpath=" + korax +
                      "\r\nDestpath=" + QFile::encodeName(card.path()) + "\r\n");
      QCOMPARE(h.Find<QListWidget>("FileList")->count(), 1);
      QCOMPARE(h.Find<QLineEdit>("DestEdit")->text(), card.path());
    }
    WizardHarness h("[PARAMS]\r\nSrcpath=/no/such/KORAX\r\nDestpath=/no/such/dest\r\n");
    QCOMPARE(h.Find<QListWidget>("FileList")->count(), 0);
    QCOMPARE(h.Find<QLineEdit>("DestEdit")->text(), QString());
    // The destination page then has nothing to preset either.
    h.Window().NextPage();
    h.Window().NextPage();
    // The file page lets nobody pass without a chosen file, so a real source is needed here to
    // reach the destination page.
    h.Window().SelectSourceFolder(card.path() + QStringLiteral("/KORAX"));
    h.Window().NextPage();
    QCOMPARE(h.Find<QLineEdit>("DestEdit")->text(), QString());
  }

  void shutdownWritesTheSettingsAndTheClosingEntries() {
    // EcrNo starts as 7 and is expected as 0 afterwards, while SkinIndex has to survive unchanged.
    // The fallback of -1 in the reads below makes a missing key fail instead of passing for a
    // written one.
    WizardHarness h("[PARAMS]\r\nEcrNo=7\r\n[UI]\r\nSkinIndex=3\r\n");
    h.Find<QCheckBox>("CheckDontShow")->setChecked(true);
    h.Find<QLineEdit>("DestEdit")->setText(QStringLiteral("/typed/by/hand"));
    // The name has to be fetched before Destroy, because SessionLog is null afterwards.
    const QString log = PathToQ(SessionLog->LogFileName());
    h.Destroy();
    // The data folder belongs to the harness and not to the window, so its files can still be read
    // after Destroy.
    const std::string ini = h.SettingsFile();
    QCOMPARE(ReadIniInteger(ini, "PARAMS", "EcrNo", -1), 0);
    QCOMPARE(ReadIniString(ini, "PARAMS", "Destpath", ""), std::string("/typed/by/hand"));
    QCOMPARE(ReadIniInteger(ini, "UI", "ShowStartPage", -1), 1);
    QCOMPARE(ReadIniInteger(ini, "UI", "Language", -1), 1);
    QCOMPARE(ReadIniInteger(ini, "UI", "SkinIndex", -1), 3);  // kept as it was

    const QStringList entries = LogEntries(log);
    // Six entries keep the three opening ones (0 to 2) apart from the closing ones checked from
    // the end (3 and 4 when there are exactly six). The end is counted with one extra place
    // because a final line break leaves an empty last element.
    QVERIFY2(entries.size() >= 6, qPrintable(entries.join('|')));
    QCOMPARE(entries[0], QStringLiteral("Programmstart"));
    QCOMPARE(entries[1], QStringLiteral("KORAX TR-GoBD"));
    QVERIFY(entries[2].startsWith(QStringLiteral("Programmversion ") +
                                  QLatin1String(JORNAVO_TEST_PRODUCT_VERSION) + " ("));
    QVERIFY(entries[entries.size() - 3].startsWith(QStringLiteral("Dauer: ")));
    QCOMPARE(entries[entries.size() - 2], QStringLiteral("Programmende"));
    QVERIFY(SessionLog == nullptr);
  }

  void aWindowClosedBeforeItStartedKeepsTheSettings() {
    QTemporaryDir data;
    const QByteArray settings = "[PARAMS]\r\nDestpath=/kept\r\n[UI]\r\nShowStartPage=1\r\n";
    WriteTextFile(data.path() + QStringLiteral("/jornavo.ini"), settings);
    // The harness waits until the window has started, which is just what must not happen here, so
    // its preparation is repeated by hand.
    InitGlobals();
    TMainFrmOptions options;
    options.DataDir = QToPath(data.path());
    {
      // No event loop runs between construction and destruction, so the deferred start has no
      // chance to happen.
      TMainFrm window(nullptr, options);  // destroyed before its first timer tick
      QVERIFY(!window.Started());
    }
    // The comparison is byte for byte: a shutdown that wrote its settings without having loaded
    // them would replace "/kept".
    QCOMPARE(ReadFileBytes(data.path() + QStringLiteral("/jornavo.ini")), settings);
  }

  void extractionModeShowsInCaptionAndLog() {
    WizardHarness h(QByteArray(), {"/extract#mode"});
    QCOMPARE(h.Window().windowTitle(), QStringLiteral("KORAX TR-GoBD ") +
                                           QLatin1String(JORNAVO_TEST_PRODUCT_VERSION) +
                                           QStringLiteral(" [Extraktionsmodus]"));
    const QStringList entries = LogEntries(OnlyLogFile(h.DataDir()));
    // indexOf looks for an entry equal to this text, not one containing it. A result above 2
    // places it after the three opening entries.
    const qsizetype at = entries.indexOf(QStringLiteral("Extraktionsmodus"));
    QVERIFY(at > 2);
    QVERIFY(entries[2].startsWith(QStringLiteral("Programmversion")));
    QCOMPARE(entries[at + 1], QString());
    h.Window().SwitchLanguage(2);
    QVERIFY(h.Window().windowTitle().endsWith(QStringLiteral(" [Extraction mode]")));
  }

  void switchesAndSettingsSetTheFlags() {
    {
      // Here 0 is combined with the debug switch and logging is expected on. Without the switch, 1
      // turns it on and 2 turns it off.
      WizardHarness h("[CONVERT]\r\nLogUnhandledItemcodes=0\r\n", {"/DEBUG_MODE"});
      QVERIFY(DebugMode);
      QVERIFY(LogUnhandledItemcodes);
    }
    {
      WizardHarness h("[CONVERT]\r\nLogUnhandledItemcodes=1\r\n");
      QVERIFY(LogUnhandledItemcodes);
    }
    WizardHarness h("[CONVERT]\r\nLogUnhandledItemcodes=2\r\n", {"-DONOTASKBEFORE"});
    QVERIFY(!LogUnhandledItemcodes);
    QVERIFY(!DoNotAskBefore);
  }

  void savedAppearanceIsUsedAtStart() {
    {
      WizardHarness h("[UI]\r\nSkinIndex=4\r\n");
      QCOMPARE(qApp->styleSheet(), SkinStyleSheet(4));
    }
    // An index of 7 is not used as it stands; the window falls back to skin 0.
    WizardHarness h("[UI]\r\nSkinIndex=7\r\n");
    QCOMPARE(qApp->styleSheet(), SkinStyleSheet(0));
  }

  void savedLanguageIsUsedAtStart() {
    {
      WizardHarness h("[UI]\r\nLanguage=2\r\n");
      QCOMPARE(UILanguage, 2);
      QVERIFY(h.Find<QAction>("Englisch1")->isChecked());
      QCOMPARE(Caption(h.Find<QPushButton>("BtnNext")), QStringLiteral("Next"));
      QCOMPARE(h.Find<QLabel>("LabelTitle")->text(),
               QStringLiteral("Data media handover under GoBD"));
    }
    // With 0 neither language entry is ticked, yet the captions are German.
    WizardHarness h("[UI]\r\nLanguage=0\r\n");
    QVERIFY(!h.Find<QAction>("Englisch1")->isChecked());
    QVERIFY(!h.Find<QAction>("Deutsch1")->isChecked());
    QCOMPARE(Caption(h.Find<QPushButton>("BtnNext")), QStringLiteral("Weiter"));
  }
};

// The macro defines a static registrar, so the class enters the list during static initialisation;
// the object itself is created only when the factory is called.
JORNAVO_UI_TEST(TestStartup);

}  // namespace jornavo::test

#include "StartupTest.moc"
