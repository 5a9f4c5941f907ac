// LanguageTest -- the window after a live language switch, and its access keys, on every page.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "UiTestSupport.h"
#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "run/RunJournals.h"
#include "support/JournalBuilder.h"
#include "ui/UnitQtText.h"

namespace jornavo::test {

namespace {

// Every text the window shows or offers right now: captions, labels, tool tips, the entries
// of its menus and of the summary list.
QStringList ShownTexts(QWidget& window) {
  QStringList texts{window.windowTitle()};
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    texts << w->toolTip();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) texts << edit->placeholderText();
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    }
  }
  for (QAction* action : window.findChildren<QAction*>())
    texts << action->text() << action->toolTip();
  for (QMenu* menu : window.findChildren<QMenu*>())
    texts << menu->title();
  return texts;
}

// The texts among `texts` that are German sources with another English text: left untranslated.
QStringList StillGerman(const QStringList& texts) {
  QStringList german;
  for (const QString& text : texts) {
    QStringList pieces = text.split(QLatin1Char('\n'));
    pieces << text;
    for (const QString& piece : pieces) {
      for (const QString& form : {piece, QString(piece).remove(QLatin1Char('&'))}) {
        const std::string utf8 = form.toStdString();
        const char* english = DictionaryEnglish(utf8);
        if (english && utf8 != english && !german.contains(form)) german << form;
      }
    }
  }
  return german;
}

// The wizard with a card of two journals, the run not asked about first.
class CardHarness : public WizardHarness {
 public:
  CardHarness() : WizardHarness(QByteArray(), {"/DONOTASKBEFORE"}) {
    WriteJournal(QToPath(Path("card/KORAX/EJ/ECRXXX/2021/EJFILE.SDA")),
                 CashJournal(mtTR4200, "TR-4200", {2, 3}));
    WriteJournal(QToPath(Path("card/KORAX/EJ/ECRXXX/2022/EJFILE.SDA")),
                 CashJournal(mtTR4200, "TR-4200", {4}));
  }

  // From the welcome page to the log of a finished run; `visit` sees every page on the way,
  // the progress page during the run included.
  void WalkAllPages(const std::function<void()>& visit) {
    TMainFrm& w = Window();
    bool progressSeen = false;
    const auto connection = QObject::connect(&w, &TMainFrm::ProgressShown, &w, [&](int value) {
      if (value != 1 || progressSeen) return;
      progressSeen = true;
      visit();
    });
    for (int page = w.CurrentPage(); page < 4; page = w.CurrentPage()) {
      visit();
      if (page == 2) w.SelectSourceFolder(Path(QStringLiteral("card/KORAX")));
      if (page == 3) Find<QLineEdit>("DestEdit")->setText(Path(QStringLiteral("export")));
      w.NextPage();
      QVERIFY2(w.CurrentPage() == page + 1, qPrintable(QString::number(page)));
    }
    visit();
    w.NextPage();
    QObject::disconnect(connection);
    QCOMPARE(w.CurrentPage(), 5);
    QVERIFY(progressSeen);
    visit();
  }
};

// The access key of a caption ("&Weiter" -> 'w'), or a null character.
QChar AccessKey(const QString& text) {
  for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
       i = text.indexOf(QLatin1Char('&'), i + 2)) {
    if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toLower();
  }
  return QChar();
}

}  // namespace

class TestLanguage : public QObject {
  Q_OBJECT
 private slots:
  void init() { InitGlobals(); }

  // Started in German and switched to English, no page shows a German text that has an
  // English one, and the dialogs the pages open are titled in English too.
  void everyPageIsEnglishAfterALiveSwitch() {
    CardHarness h;
    QCOMPARE(UILanguage, 1);
    QVERIFY(!StillGerman(ShownTexts(h.Window())).isEmpty());  // the check sees German
    h.Find<QAction>("Englisch1")->trigger();
    QCOMPARE(UILanguage, 2);
    int visited = 0;
    QString folderDialogTitle;
    h.WalkAllPages([&] {
      ++visited;
      const QStringList german = StillGerman(ShownTexts(h.Window()));
      QVERIFY2(german.isEmpty(), qPrintable(QStringLiteral("page %1: %2")
                                                .arg(h.Window().CurrentPage())
                                                .arg(german.join(QStringLiteral(" | ")))));
      if (h.Window().CurrentPage() == 3) {
        AnswerNextModal([&](QDialog* dialog) {
          folderDialogTitle = dialog->windowTitle();
          dialog->reject();
        });
        h.Find<QPushButton>("DestButton")->click();
      }
    });
    QCOMPARE(visited, 7);  // six pages and the progress of the run
    QCOMPARE(folderDialogTitle, QStringLiteral("Select folder"));
    auto saveDialog = AnswerNextModal([](QDialog* dialog) { dialog->reject(); });
    h.Window().SaveLogAs();
    QCOMPARE(saveDialog->title, QStringLiteral("Save as"));
  }

  // One access key per command on every page and in both languages: "Zurück" and "Beenden"
  // keep theirs wherever they are shown, nothing visible on a page shares a key, and the
  // controls of the pages have keys of their own.
  void accessKeysStayPutAndDoNotClash() {
    for (int language : {1, 2}) {
      CardHarness h;
      h.Window().SwitchLanguage(language);
      std::map<QString, QChar> keyOf;  // command -> its key on the pages seen so far
      QStringList withKey;
      h.WalkAllPages([&] {
        const QString where =
            QStringLiteral("language %1, page %2").arg(language).arg(h.Window().CurrentPage());
        std::map<QChar, QString> used;
        for (QWidget* w : h.Window().findChildren<QWidget*>()) {
          if (!w->isVisibleTo(&h.Window())) continue;
          QString text;
          if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
          if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) text = label->text();
          const QChar key = AccessKey(text);
          if (key.isNull()) continue;
          QVERIFY2(!used.count(key),
                   qPrintable(where + QStringLiteral(": '") + key + QStringLiteral("' of ") +
                              used[key] + QStringLiteral(" and ") + w->objectName()));
          used[key] = w->objectName();
          withKey << w->objectName();
        }
        for (const char* command : {"BtnBack", "BtnClose"}) {
          auto* button = h.Find<QPushButton>(command);
          if (!button->isVisibleTo(&h.Window()) || h.Window().Running()) continue;
          const QChar key = AccessKey(button->text());
          QVERIFY2(!key.isNull(), qPrintable(where + QLatin1Char(' ') + command));
          const auto [it, first] = keyOf.emplace(QLatin1String(command), key);
          QVERIFY2(first || it->second == key, qPrintable(where + QLatin1Char(' ') + command));
        }
      });
      for (const char* control : {"BtnBack", "BtnNext", "BtnClose", "DestLabel", "DestButton",
                                  "CheckOpenDest", "OpenReportButton"}) {
        QVERIFY2(withKey.contains(QLatin1String(control)), control);
      }
    }
  }

  // The keys act: the destination field's moves the focus there, "Beenden"'s closes the window
  // from the summary page, where the middle button says "Ausführen" / "Execute".
  void accessKeysReachTheirControls() {
    for (int language : {1, 2}) {
      CardHarness h;
      TMainFrm& w = h.Window();
      w.SwitchLanguage(language);
      w.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&w));
      while (w.CurrentPage() < 3) {
        if (w.CurrentPage() == 2) w.SelectSourceFolder(h.Path(QStringLiteral("card/KORAX")));
        w.NextPage();
      }
      auto* edit = h.Find<QLineEdit>("DestEdit");
      h.Find<QPushButton>("BtnNext")->setFocus();
      auto* label = h.Find<QLabel>("DestLabel");
      QVERIFY(label);
      const QChar destKey = AccessKey(label->text());
      QTest::keyClick(w.windowHandle(), static_cast<Qt::Key>(destKey.toUpper().unicode()),
                      Qt::AltModifier);
      QTRY_COMPARE(QApplication::focusWidget(), edit);
      edit->setText(h.Path(QStringLiteral("export")));
      w.NextPage();
      QCOMPARE(w.CurrentPage(), 4);
      const QChar closeKey = AccessKey(h.Find<QPushButton>("BtnClose")->text());
      QTest::keyClick(w.windowHandle(), static_cast<Qt::Key>(closeKey.toUpper().unicode()),
                      Qt::AltModifier);
      QTRY_VERIFY(!w.isVisible());
    }
  }
};

JORNAVO_UI_TEST(TestLanguage);

}  // namespace jornavo::test

#include "LanguageTest.moc"
