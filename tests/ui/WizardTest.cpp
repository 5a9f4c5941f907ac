// WizardTest -- pages, captions, button states, page checks, Enter, the question, language, help.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

#include "UiTestSupport.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "ui/UnitFileDialogs.h"
#include "ui/UnitLogView.h"
#include "ui/UnitQtText.h"

namespace jornavo::test {

namespace {

struct Screen {
  QString title, subtitle, next;
  bool backVisible, backEnabled;
};

// The values are listed in the order of Screen's members, which aggregate initialisation relies
// on. isVisible also needs the window itself to be shown.
Screen Now(WizardHarness& h) {
  auto* back = h.Find<QPushButton>("BtnBack");
  return {h.Find<QLabel>("LabelTitle")->text(), h.Find<QLabel>("LabelSubTitle")->text(),
          Caption(h.Find<QPushButton>("BtnNext")), back->isVisible(), back->isEnabled()};
}

// A harness on page 2 with two journal files found below KORAX.
void ToFilePage(WizardHarness& h) {
  const QString card = h.Path(QStringLiteral("card/KORAX/EJ"));
  // Both files have the same name in different folders, so tests can tell them apart only by path.
  // They must exist before the source folder is selected below.
  WriteTextFile(card + QStringLiteral("/1/EJFILE.SDA"), "x");
  WriteTextFile(card + QStringLiteral("/2/EJFILE.SDA"), "x");
  // Works from page 0 or page 1, as neither asks for any input before moving on.
  while (h.Window().CurrentPage() < 2)
    h.Window().NextPage();
  h.Window().SelectSourceFolder(h.Path(QStringLiteral("card/KORAX")));
}

// A harness on page 3 with those files chosen and its data folder as the destination.
void ToDestinationPage(WizardHarness& h) {
  ToFilePage(h);
  // The files found are already ticked after the folder is selected, so the page check passes
  // without further clicks.
  h.Window().NextPage();
  h.Find<QLineEdit>("DestEdit")->setText(h.DataDir());
}

}  // namespace

// Each test builds its own harness and drives the window through NextPage and PreviousPage or
// through real key and mouse events. Whatever opens a modal box needs its answer armed beforehand,
// because the opening call returns only when the box is closed.
class TestWizard : public QObject {
  Q_OBJECT
 private slots:
  void everyPageHasItsHeaderCaptionAndButtonStates() {
    WizardHarness h;
    TMainFrm& w = h.Window();
    struct Expect {
      int page;
      const char* title;
      const char* subtitle;
      const char* next;
      bool backVisible, backEnabled;
    };
    // One row per page, visited in this order in a single run, so a row also depends on the steps
    // made for the rows before it.
    const Expect pages[] = {
        {0, "Datenträgerüberlassung nach GoBD",
         "Bitte wählen Sie <Weiter>, um mit der Bereitstellung zubeginnen.", "Weiter", false,
         false},
        {1, "SD-Karte", "Ist die SD-Karte eingelegt?", "Weiter", true, false},
        {2, "Dateiauswahl", "Bitte wählen Sie die gewünschten Dateien aus.", "Weiter", true, true},
        {3, "Zielverzeichnis festlegen", "Geben Sie bitte den Speicherpfad an.", "Weiter", true,
         true},
        {4, "Abschließende Prüfung", "Bitte überprüfen Sie Ihre Angaben.", "Ausführen", true, true},
    };
    QCOMPARE(Caption(h.Find<QPushButton>("BtnClose")), QStringLiteral("Beenden"));
    QCOMPARE(h.Find<QLabel>("LabelCompanyTitle")->text(),
             QStringLiteral("KORAX TR-GoBD ") + QLatin1String(JORNAVO_TEST_PRODUCT_VERSION));
    for (const Expect& e : pages) {
      // ToFilePage makes the step from page 1 to page 2 itself, which is why page 2 is left out of
      // the NextPage call below.
      if (e.page == 2) ToFilePage(h);
      // Filled in while the window is still on page 2; the text has to be there by the time the
      // step from 3 to 4 checks it.
      if (e.page == 3) h.Find<QLineEdit>("DestEdit")->setText(h.DataDir());
      if (e.page > 0 && e.page != 2) w.NextPage();
      // The title is passed as the message so that a failure names the row of the table.
      QVERIFY2(w.CurrentPage() == e.page, e.title);
      const Screen s = Now(h);
      QCOMPARE(s.title, QString::fromUtf8(e.title));
      QCOMPARE(s.subtitle, QString::fromUtf8(e.subtitle));
      QCOMPARE(s.next, QString::fromUtf8(e.next));
      QVERIFY2(s.backVisible == e.backVisible, e.title);
      QVERIFY2(s.backEnabled == e.backEnabled, e.title);
      if (e.page == 2) QVERIFY(h.Find<QTreeView>("FolderTree")->hasFocus());
    }
    // The summary of page 4.
    auto* summary = h.Find<QTreeWidget>("SummaryList");
    // With two files, row 1 holds the destination, row 3 the count, rows 4 and 5 the files and row
    // 7 the archives. A third file would push the archives to row 8, so these indexes depend on
    // what ToFilePage creates.
    QCOMPARE(summary->topLevelItemCount(), 9);  // then a blank row, the archives and the hand-over
    QCOMPARE(summary->topLevelItem(1)->text(0), QStringLiteral("Zielpfad"));
    QCOMPARE(summary->topLevelItem(1)->text(1), QDir::toNativeSeparators(h.DataDir()));
    QCOMPARE(summary->topLevelItem(3)->text(0), QStringLiteral("Selektierte Dateien"));
    QCOMPARE(summary->topLevelItem(3)->text(1), QStringLiteral("2"));
    QCOMPARE(summary->topLevelItem(4)->text(1),
             QDir::toNativeSeparators(h.Path(QStringLiteral("card/KORAX/EJ/1/EJFILE.SDA"))));
    QVERIFY(summary->topLevelItem(0)->text(0).isEmpty() &&
            summary->topLevelItem(2)->text(1).isEmpty());
    QCOMPARE(summary->topLevelItem(7)->text(0), QStringLiteral("Archive"));

    // Back goes one page down with the caption "Weiter"; page 1 is the lowest it reaches.
    w.PreviousPage();
    QCOMPARE(w.CurrentPage(), 3);
    QCOMPARE(Now(h).next, QStringLiteral("Weiter"));
    w.PreviousPage();
    w.PreviousPage();
    QCOMPARE(w.CurrentPage(), 1);
    // A further step back from page 1 must neither reach the welcome page nor change anything
    // else.
    w.PreviousPage();
    QCOMPARE(w.CurrentPage(), 1);
  }

  void pageChecksKeepThePageAndSayWhy() {
    WizardHarness h;
    TMainFrm& w = h.Window();
    ToFilePage(h);
    // Clears the ticks that selecting the folder has set, so that the page check has something to
    // refuse.
    h.Find<QAction>("ActNone")->trigger();
    // Armed before NextPage, which does not return until the box has been answered.
    auto seen = ClickInNextMessageBox(QStringLiteral("OK"));
    w.NextPage();
    QVERIFY(seen->seen);
    QCOMPARE(seen->message, QStringLiteral("Sie müssen mindestens eine Quelldatei auswählen."));
    QCOMPARE(seen->title, QStringLiteral("Informationen"));
    QCOMPARE(w.CurrentPage(), 2);

    h.Find<QAction>("ActAll")->trigger();
    w.NextPage();
    QCOMPARE(w.CurrentPage(), 3);
    auto* dest = h.Find<QLineEdit>("DestEdit");
    // Blanks alone count as no destination, so a bare test for empty text would not be enough.
    dest->setText(QStringLiteral("   "));
    // The first poll has already answered its box and removed itself, so this one alone waits for
    // the next.
    seen = ClickInNextMessageBox(QStringLiteral("OK"));
    w.NextPage();
    QCOMPARE(seen->message, QStringLiteral("Tragen Sie bitte einen Zielpfad ein."));
    QCOMPARE(w.CurrentPage(), 3);

    // A folder that does not exist yet is accepted: the run creates it.
    dest->setText(h.Path(QStringLiteral("not/yet")));
    w.NextPage();
    QCOMPARE(w.CurrentPage(), 4);
  }

  void enterInTheListsActsAsNext() {
    WizardHarness h;
    ToFilePage(h);
    auto* list = h.Find<QListWidget>("FileList");
    list->setFocus();
    // Enter is sent with a file as the current row, the case in which a list could take the key
    // for itself.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(h.Window().CurrentPage(), 3);
    h.Find<QLineEdit>("DestEdit")->setText(h.DataDir());
    h.Window().NextPage();
    // On the summary the Enter is the question's way in; "No" keeps page 4.
    auto seen = ClickInNextMessageBox(QStringLiteral("No"));
    // Key_Enter is the keypad's key and Key_Return the main one; the test uses one here and the
    // other above, so both have to work.
    QTest::keyClick(h.Find<QTreeWidget>("SummaryList"), Qt::Key_Enter);
    QVERIFY(seen->seen);
    QCOMPARE(h.Window().CurrentPage(), 4);
    // A lone key release (the Enter that closed a box) does nothing.
    QTest::keyRelease(h.Find<QTreeWidget>("SummaryList"), Qt::Key_Return);
    QCOMPARE(h.Window().CurrentPage(), 4);
  }

  // The maker's address is a setting; without it the picture is no link at all.
  void theWelcomePictureLinksOnlyToAConfiguredSite() {
    for (const bool configured : {true, false}) {
      // An empty text means that no settings file is written at all, so the second round runs on
      // defaults.
      WizardHarness h(configured ? "[UI]\r\nWebSite=https://www.example.com/kassen\r\n" : "");
      std::vector<QUrl> opened;
      // The harness's own replacement accepts addresses without recording them, so the test puts
      // in one that does.
      h.Window().Shell.OpenUrl = [&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
      };
      auto* page = h.Find<QWidget>("WelcomePage");
      // The cursor tells the user whether there is a link, so it has to change together with the
      // click below.
      QCOMPARE(page->cursor().shape(), configured ? Qt::PointingHandCursor : Qt::ArrowCursor);
      QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 60));
      // Both rounds compare the whole list: exactly one address when a site is configured, and no
      // call at all otherwise.
      QCOMPARE(opened, configured ? std::vector<QUrl>({QUrl("https://www.example.com/kassen")})
                                  : std::vector<QUrl>());
    }
  }

  void enterOnAFocusedFooterButtonClicksIt() {
    WizardHarness h;
    auto* next = h.Find<QPushButton>("BtnNext");
    // The window's focusWidget names its focused child even when the window is not active, so
    // there is no need to wait for activation here.
    QCOMPARE(h.Window().focusWidget(), next);  // "Weiter" has the focus at start
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(h.Window().CurrentPage(), 1);
    QTest::keyClick(next, Qt::Key_Enter);
    QCOMPARE(h.Window().CurrentPage(), 2);
    // Sent to the back button although the focus was last on the next one: the key has to act for
    // the button that receives it, and the page goes from 2 to 1.
    QTest::keyClick(h.Find<QPushButton>("BtnBack"), Qt::Key_Return);
    QCOMPARE(h.Window().CurrentPage(), 1);
  }

  void theQuestionBeforeTheRun() {
    WizardHarness h;
    ToDestinationPage(h);
    h.Window().NextPage();
    // The answer "No" comes first, as it leaves the window on page 4 and the same question can be
    // asked again.
    auto seen = ClickInNextMessageBox(QStringLiteral("No"));
    h.Window().NextPage();
    QCOMPARE(seen->message, QStringLiteral("Möchten Sie die Bereitstellung jetzt starten?"));
    QCOMPARE(seen->title, QStringLiteral("Bestätigen"));
    // These are the buttons' object names and not their captions, so they stay the same in either
    // language.
    QCOMPARE(seen->buttons, QStringList({"Yes", "No"}));
    QCOMPARE(h.Window().CurrentPage(), 4);
    QCOMPARE(Caption(h.Find<QPushButton>("BtnNext")), QStringLiteral("Ausführen"));

    seen = ClickInNextMessageBox(QStringLiteral("Yes"));
    h.Window().NextPage();
    QVERIFY(seen->seen);
    // Nothing waits between the call and this check, so NextPage must return only after the result
    // page has been reached.
    QCOMPARE(h.Window().CurrentPage(), 5);
    QCOMPARE(Caption(h.Find<QPushButton>("BtnNext")), QStringLiteral("Nächste Karte"));
  }

  void languageSwitchRetranslatesTheWindowAtOnce() {
    WizardHarness h;
    TMainFrm& w = h.Window();
    // Page 1 is used because its back button is visible, so all three footer captions can be
    // compared.
    w.NextPage();
    h.Find<QAction>("Englisch1")->trigger();
    QCOMPARE(UILanguage, 2);
    QVERIFY(h.Find<QAction>("Englisch1")->isChecked());
    QVERIFY(!h.Find<QAction>("Deutsch1")->isChecked());
    QCOMPARE(h.Find<QLabel>("LabelTitle")->text(), QStringLiteral("SD card"));
    QCOMPARE(Caption(h.Find<QPushButton>("BtnNext")), QStringLiteral("Next"));
    QCOMPARE(Caption(h.Find<QPushButton>("BtnBack")), QStringLiteral("Back"));
    QCOMPARE(Caption(h.Find<QPushButton>("BtnClose")), QStringLiteral("Exit"));
    QCOMPARE(Caption(h.Find<QCheckBox>("CheckOpenDest")),
             QStringLiteral("Open destination folder when finished"));
    QCOMPARE(h.Find<QAction>("ActSaveLog")->toolTip(),
             QStringLiteral("Save the log under a new name"));
    // The language is saved only when the program ends.
    QCOMPARE(ReadIniString(h.SettingsFile(), "UI", "Language", "-"), std::string("-"));
    h.Find<QAction>("Deutsch1")->trigger();
    QCOMPARE(h.Find<QLabel>("LabelTitle")->text(), QStringLiteral("SD-Karte"));
    QCOMPARE(Caption(h.Find<QPushButton>("BtnNext")), QStringLiteral("Weiter"));
    // Ends on English on purpose: 2 differs both from the language at the start and from the
    // fallback 0 below, so only a real save can pass.
    h.Find<QAction>("Englisch1")->trigger();
    h.Destroy();
    QCOMPARE(ReadIniInteger(h.SettingsFile(), "UI", "Language", 0), 2);
  }

  void quickGuideOpensTheGuideOfTheLanguageOrSaysItIsMissing() {
    WizardHarness h;
    QTemporaryDir programDir;
    const std::string programPath = QToPath(QDir::toNativeSeparators(programDir.path()));
    platform::SetProgramFolder(programPath);
    // A scope guard: the deleter restores the program folder on every way out, also when a failing
    // check returns early. The pointer serves only to be non-null, since unique_ptr skips the
    // deleter for null. Declared after programDir, it runs before that folder is removed.
    const std::unique_ptr<void, void (*)(void*)> unpin(
        &programDir, [](void*) { platform::SetProgramFolder(std::string()); });
    // The program folder is still empty, so the first call has to report the missing guide and
    // open nothing.
    auto seen = ClickInNextMessageBox(QStringLiteral("OK"));
    h.Window().ShowQuickGuide();
    QCOMPARE(seen->message, QStringLiteral("Die Hilfedatei ist nicht vorhanden!"));
    QCOMPARE(seen->title, QStringLiteral("Fehler"));
    QVERIFY(h.OpenedDocuments.empty());

    WriteTextFile(programDir.path() + QStringLiteral("/hilfe.pdf"), "%PDF");
    WriteTextFile(programDir.path() + QStringLiteral("/help.pdf"), "%PDF");
    // Called once in German and once in English with both guides present, so the recorded list
    // shows that the language picks the file and in which order.
    h.Window().ShowQuickGuide();
    h.Window().SwitchLanguage(2);
    h.Window().ShowQuickGuide();
    const std::string folder = programPath + platform::PathDelim;
    QCOMPARE(h.OpenedDocuments,
             std::vector<std::string>({folder + "hilfe.pdf", folder + "help.pdf"}));
  }

  void f1OpensTheQuickGuide() {
    WizardHarness h;
    QTemporaryDir programDir;
    const std::string programPath = QToPath(QDir::toNativeSeparators(programDir.path()));
    platform::SetProgramFolder(programPath);
    // The program folder applies to the whole process, so it has to be put back even if a check
    // below fails.
    const std::unique_ptr<void, void (*)(void*)> unpin(
        &programDir, [](void*) { platform::SetProgramFolder(std::string()); });
    WriteTextFile(programDir.path() + QStringLiteral("/hilfe.pdf"), "%PDF");
    h.Window().activateWindow();
    // QApplication::focusWidget returns null while no window of the program is active, and the key
    // below is sent to that widget.
    QVERIFY(QTest::qWaitForWindowActive(&h.Window()));
    h.Window().NextPage();
    h.Window().NextPage();  // the folder tree has the focus here
    // The key goes to the folder tree and not to the window, so the test also shows that the tree
    // does not keep F1 for itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(h.OpenedDocuments,
             std::vector<std::string>({programPath + platform::PathDelim + "hilfe.pdf"}));
  }

  // Every footer button has an access key, and no two visible ones share it, in both languages.
  void footerButtonsHaveAccessKeysThatDoNotClash() {
    WizardHarness h;
    ToDestinationPage(h);
    // Each language is checked on pages 3 and 4, where the next button changes its caption. The
    // step back at the end of a round returns to page 3 for the following language.
    for (int language : {1, 2}) {
      h.Window().SwitchLanguage(language);
      for (int page : {3, 4}) {
        if (page == 4) h.Window().NextPage();
        QCOMPARE(h.Window().CurrentPage(), page);
        // Starts empty for each page and language, since keys have to differ only among buttons
        // shown together.
        QString keys;
        for (const char* name : {"BtnBack", "BtnNext", "BtnClose"}) {
          const QString text = h.Find<QPushButton>(name)->text();
          // The access key is the character after the ampersand: "&Zurück" gives position 0 and
          // the key "z". An ampersand at the very end marks nothing and fails.
          const qsizetype amp = text.indexOf(QLatin1Char('&'));
          QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
          // Access keys ignore case, so "W" and "w" would clash.
          const QChar key = text[amp + 1].toLower();
          QVERIFY2(!keys.contains(key), qPrintable(text));
          keys += key;
        }
      }
      h.Window().PreviousPage();
    }
    // Alt + the key of "Zurück" goes back.
    h.Window().SwitchLanguage(1);
    h.Window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.Window()));
    QCOMPARE(h.Window().CurrentPage(), 3);
    // Sent to the native window and not to a widget, so that the key takes the route of real
    // input, on which Qt looks up shortcuts.
    QTest::keyClick(h.Window().windowHandle(), Qt::Key_Z, Qt::AltModifier);
    QTRY_COMPARE(h.Window().CurrentPage(), 2);  // the button shows its press first
  }

  // The log view's own entries stay in its context menu, between the log's two commands.
  void logContextMenuKeepsCopyAndSelectAll() {
    WizardHarness h;
    auto* view = h.Find<TLogView>("MemoLogView");
    QStringList entries;
    // Set up before the menu opens, because the menu may block until it closes. The timer fires
    // inside the menu's own event loop, collects the captions and closes it. If no menu is open
    // the list stays empty and the size check below fails.
    QTimer::singleShot(50, [&entries] {
      QWidget* popup = QApplication::activePopupWidget();
      if (auto* menu = qobject_cast<QMenu*>(popup)) {
        for (QAction* a : menu->actions())
          entries << (a->isSeparator() ? QStringLiteral("-") : a->text().remove(QLatin1Char('&')));
        menu->close();
      }
    });
    // Emitting the signal stands in for a right click and does not depend on how the platform
    // delivers one.
    emit view->customContextMenuRequested(QPoint(5, 5));
    // Five is the least that fits: a command and a separator at each end and something in between.
    QVERIFY2(entries.size() > 4, qPrintable(entries.join(QLatin1Char('|'))));
    QCOMPARE(entries.first(), QStringLiteral("Speichern unter"));
    QCOMPARE(entries[1], QStringLiteral("-"));
    QCOMPARE(entries.last(), QStringLiteral("Ordner anzeigen"));
    QCOMPARE(entries[entries.size() - 2], QStringLiteral("-"));
    // Qt's German catalogue names them when it is installed; either way they are there.
    QVERIFY2(entries.filter(QRegularExpression(QStringLiteral("^(Kopieren|Copy)"))).size() == 1,
             qPrintable(entries.join(QLatin1Char('|'))));
    QVERIFY2(entries.filter(QRegularExpression(QStringLiteral("^(Alles auswählen|Select All)")))
                     .size() == 1,
             qPrintable(entries.join(QLatin1Char('|'))));
  }

  // With German active the folder dialog shows German dates (no English month names).
  void folderDialogFollowsTheLanguage() {
    WizardHarness h;
    WriteTextFile(h.Path(QStringLiteral("sub/file.txt")), "x");
    // The name "folder" sorts before "sub", which puts it in row 0, the row whose date is read
    // below.
    QDir().mkpath(h.Path(QStringLiteral("folder")));
    for (int language : {1, 2}) {
      h.Window().SwitchLanguage(language);
      TFolderDialog dialog(&h.Window(), h.DataDir());
      dialog.show();
      auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
      // The entries are filled in after the dialog opens, so the row is read only once there is
      // one.
      QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
      const QString date = view->model()->index(0, 3, view->rootIndex()).data().toString();
      // The expected text is built from the folder's real time with an explicit locale, so the
      // result does not depend on the locale of the machine running the test.
      const QString expected =
          (language == 1 ? QLocale(QLocale::German, QLocale::Germany)
                         : QLocale(QLocale::English, QLocale::UnitedKingdom))
              .toString(QFileInfo(h.Path(QStringLiteral("folder"))).lastModified(),
                        QLocale::ShortFormat);
      QCOMPARE(date, expected);
      // Each column is at least as wide as its title.
      const QFontMetrics metrics(view->header()->font());
      // Column 0, the name, is left out; columns 1 to 3 are measured with the header's own font.
      for (int c = 1; c < 4; ++c) {
        const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(view->header()->sectionSize(c) > metrics.horizontalAdvance(title),
                 qPrintable(title));
      }
      dialog.reject();
    }
    h.Window().SwitchLanguage(1);
  }

  // Reached with Tab, the header band's round buttons show a ring.
  void headerButtonsShowTheirFocus() {
    WizardHarness h;
    h.Window().activateWindow();
    // Without an active window hasFocus would stay false, and the second picture would show no
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(&h.Window()));
    for (const char* name : {"HelpButton", "WindowMenuButton"}) {
      auto* button = h.Find<QToolButton>(name);
      QCOMPARE(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
      // Moves the focus away first, so that the first picture surely shows the button without it.
      h.Find<QPushButton>("BtnNext")->setFocus(Qt::TabFocusReason);
      const QImage plain = button->grab().toImage();
      // The reason matters: a widget can tell focus gained with Tab from focus gained by a click,
      // and the ring is meant for Tab.
      button->setFocus(Qt::TabFocusReason);
      QVERIFY(button->hasFocus());
      const QImage focused = button->grab().toImage();
      // Only a difference between the pictures is required, so the ring may change its look
      // without breaking the test.
      QVERIFY2(plain != focused, name);
    }
  }

  // The footer buttons stay where they are while the pages and captions change.
  void footerButtonsKeepTheirPlace() {
    WizardHarness h;
    ToDestinationPage(h);
    for (int language : {1, 2}) {
      h.Window().SwitchLanguage(language);
      // Stops at 1 because PreviousPage goes no lower. In the second round it also brings the
      // window back from where the first round ended.
      while (h.Window().CurrentPage() > 1)
        h.Window().PreviousPage();
      // A short run of the event loop lets pending layout work finish; geometry read straight
      // after a change could still be the old one.
      QTest::qWait(10);
      const QRect next = h.Find<QPushButton>("BtnNext")->geometry();
      const QRect close = h.Find<QPushButton>("BtnClose")->geometry();
      // Measured on page 1, where the back button is disabled but already shown, so it has its
      // place in the layout.
      const QRect back = h.Find<QPushButton>("BtnBack")->geometry();
      for (int page = 2; page <= 4; ++page) {
        h.Window().NextPage();
        QCOMPARE(h.Window().CurrentPage(), page);
        QTest::qWait(10);
        QCOMPARE(h.Find<QPushButton>("BtnNext")->geometry(), next);
        QCOMPARE(h.Find<QPushButton>("BtnClose")->geometry(), close);
        QCOMPARE(h.Find<QPushButton>("BtnBack")->geometry(), back);
      }
      // After the run: "Nächste Karte" in the place of "Weiter".
      ClickInNextMessageBox(QStringLiteral("Yes"));
      h.Window().NextPage();
      QCOMPARE(h.Window().CurrentPage(), 5);
      QTest::qWait(10);
      QCOMPARE(h.Find<QPushButton>("BtnNext")->geometry(), next);
      QCOMPARE(h.Find<QPushButton>("BtnClose")->geometry(), close);
      // Moves on from the result page, so that the next language can step back to page 1 and
      // measure afresh.
      h.Window().NextPage();
      h.Window().NextPage();
      h.Window().NextPage();
      h.Window().NextPage();
    }
  }
};

JORNAVO_UI_TEST(TestWizard);

}  // namespace jornavo::test

#include "WizardTest.moc"
