// MessageBoxTest -- the message box: buttons in their order, captions, results, default, Escape.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "UiTestSupport.h"
#include "app/UnitGlobals.h"
#include "ui/bsMisc.h"

namespace jornavo::test {

namespace {

// Checks the message box in two ways: forms built by CreateMessageFormLocalized are inspected
// without being run, and boxes run by MessageDlgLocalized or ShowInfoMessage are answered by a
// handler armed beforehand. Both depend on the global UILanguage, so it has to be set before a box
// is made. Buttons are identified by object name, which stays the same in both languages while
// captions change. The numbers a form keeps in its ModalResult properties are the ones the modal
// call returns.
QStringList Names(const TMessageFormLocalized& form) {
  QStringList names;
  for (QPushButton* b : form.Buttons())
    names << b->objectName();
  return names;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Since the class is defined in a .cpp file,
// the .moc include at the end is needed for its meta-object code.
class TestMessageBox : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test. Tests change UILanguage, and kindsGiveTheirCaptionAndIcon ends with it
  // at 2, so German is set again here, after InitGlobals so that it has the last word.
  void init() {
    InitGlobals();
    UILanguage = 1;
  }

  void everyButtonHasItsCaptionNameAndResultInTheFixedOrder() {
    TMsgDlgButtons all = 0;
    for (int b = 0; b < MsgDlgButtonCount; ++b)
      all |= Btn(static_cast<TMsgDlgBtn>(b));
    auto form = CreateMessageFormLocalized(QStringLiteral("Text"), mtCustom, all, 0);
    // The names, captions and results tables are parallel: index i describes one button in all
    // three. Index 5, for example, is Retry, captioned "&Wiederholen", with result 4. Cancel and
    // Abort differ in caption only by the ampersand.
    const QStringList names = {"Yes",    "No",  "OK",      "Cancel",   "Abort", "Retry",
                               "Ignore", "All", "NoToAll", "YesToAll", "Help",  "Close"};
    const QStringList captions = {"&Ja",        "&Nein",        "OK",          "Abbrechen",
                                  "&Abbrechen", "&Wiederholen", "&Ignorieren", "&Alle",
                                  "&Alle Nein", "A&lle Ja",     "Print",       "S&chließen"};
    const int results[] = {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 0, 8};
    QCOMPARE(Names(*form), names);
    // Starting at -1 lets a first button at x = 0 pass; after that each left edge must lie
    // strictly further right than the one before.
    int previousX = -1;
    for (int i = 0; i < MsgDlgButtonCount; ++i) {
      QPushButton* b = form->Buttons()[static_cast<size_t>(i)];
      QCOMPARE(b->text(), captions[i]);
      QCOMPARE(b->property("ModalResult").toInt(), results[i]);
      QVERIFY2(b->x() > previousX, qPrintable(names[i] + " is not right of its predecessor"));
      previousX = b->x();
    }
    // The custom kind: the application title, no icon.
    SetApplicationTitle(QStringLiteral("KORAX TR-GoBD"));
    auto custom = CreateMessageFormLocalized(QStringLiteral("x"), mtCustom, Btn(mbOK), 0);
    QCOMPARE(custom->windowTitle(), QStringLiteral("KORAX TR-GoBD"));
    QVERIFY(!custom->findChild<QLabel*>(QStringLiteral("Image")));
  }

  void kindsGiveTheirCaptionAndIcon() {
    struct Case {
      TMsgDlgType kind;
      const char* german;
      const char* english;
    };
    const Case cases[] = {{mtWarning, "Warnung", "Warning"},
                          {mtError, "Fehler", "Error"},
                          {mtInformation, "Informationen", "Information"},
                          {mtConfirmation, "Bestätigen", "Confirm"}};
    for (const Case& c : cases) {
      for (int language : {1, 2}) {
        UILanguage = language;
        auto form = CreateMessageFormLocalized(QStringLiteral("m"), c.kind, Btn(mbOK), 0);
        // The table's captions are narrow UTF-8 literals, so "Bestätigen" needs fromUtf8 to keep
        // its umlaut.
        QCOMPARE(form->windowTitle(), QString::fromUtf8(language == 1 ? c.german : c.english));
        QVERIFY2(form->findChild<QLabel*>(QStringLiteral("Image")), c.german);
      }
    }
  }

  void defaultAndCancelButtonsFollowTheRules() {
    struct Case {
      const char* name;
      TMsgDlgButtons buttons;
      // Counts from 1 within the set, in the fixed button order; 0 asks for no particular button.
      // With Yes, No and Cancel, 2 means No. With only Yes and No, 5 matches nothing and the
      // result is the same as for 0.
      int defaultNumber;
      const char* defaultButton;  // "" = none
      const char* cancelButton;   // "" = Escape closes nothing
    };
    // With number 0 the expected default is Yes, OK or Retry, whichever the set offers, and
    // otherwise none. Escape goes to Cancel even when No is present, to No when Cancel is missing,
    // and to OK when it stands alone.
    const Case cases[] = {
        {"question", Btn(mbYes) | Btn(mbNo), 0, "Yes", "No"},
        {"ok cancel", Btn(mbOK) | Btn(mbCancel), 0, "OK", "Cancel"},
        {"second of the set", Btn(mbYes) | Btn(mbNo) | Btn(mbCancel), 2, "No", "Cancel"},
        {"number beyond the set", Btn(mbYes) | Btn(mbNo), 5, "Yes", "No"},
        {"retry as fallback", Btn(mbAbort) | Btn(mbRetry) | Btn(mbIgnore), 0, "Retry", ""},
        {"nothing fits", Btn(mbAll) | Btn(mbClose), 0, "", ""},
        {"ok alone", Btn(mbOK), 0, "OK", "OK"},
    };
    for (const Case& c : cases) {
      auto form = CreateMessageFormLocalized(QStringLiteral("t"), mtConfirmation, c.buttons,
                                             c.defaultNumber);
      // Both accessors can return null, as in the "nothing fits" case, so the pointer is tested
      // before its name is read.
      const QString def = form->DefaultButton() ? form->DefaultButton()->objectName() : QString();
      const QString cancel = form->CancelButton() ? form->CancelButton()->objectName() : QString();
      QVERIFY2(def == QLatin1String(c.defaultButton), c.name);
      QVERIFY2(cancel == QLatin1String(c.cancelButton), c.name);
      if (form->DefaultButton()) QVERIFY2(form->DefaultButton()->isDefault(), c.name);
    }
  }

  // Errors and warnings show the buttons asked for and nothing else (no button without an
  // action), in both languages.
  void errorsAndWarningsShowOnlyTheButtonsAskedFor() {
    for (int language : {1, 2}) {
      UILanguage = language;
      for (TMsgDlgType kind : {mtError, mtWarning}) {
        // Has to be armed before the next call, which blocks until the box is closed. Each box
        // needs its own arming.
        auto seen = ClickInNextMessageBox(QStringLiteral("OK"));
        QCOMPARE(MessageDlgLocalized(QStringLiteral("Kaputt"), kind, Btn(mbOK), 0, 0), 1);
        QCOMPARE(seen->buttons, QStringList({"OK"}));
        QCOMPARE(seen->message, QStringLiteral("Kaputt"));
      }
    }
    // The loop leaves the language at 2, but the title expected below is German.
    UILanguage = 1;
    auto seen = ClickInNextMessageBox(QStringLiteral("OK"));
    ShowInfoMessage(QStringLiteral("Nur zur Info"));
    QCOMPARE(seen->buttons, QStringList({"OK"}));
    QCOMPARE(seen->title, QStringLiteral("Informationen"));
  }

  void escapeGivesTheCancelButtonsResult() {
    // The key press is arranged first because the modal call returns only once the box has closed.
    // Escape must give 7, the result of No.
    AnswerNextModal([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(MessageDlgLocalized(QStringLiteral("?"), mtConfirmation, Btn(mbYes) | Btn(mbNo), 0, 0),
             7);
    // Enter takes the default button.
    AnswerNextModal([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    QCOMPARE(MessageDlgLocalized(QStringLiteral("?"), mtConfirmation, Btn(mbYes) | Btn(mbNo), 0, 0),
             6);
    // Without a cancel button Escape closes nothing; the box stays until a button is clicked.
    AnswerNextModal([](QDialog* dialog) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      // A plain QDialog would be rejected by Escape. Here the box must survive it, and the click
      // on Retry then ends the modal call with 4.
      QVERIFY(dialog->isVisible());
      dialog->findChild<QPushButton*>(QStringLiteral("Retry"))->click();
    });
    QCOMPARE(MessageDlgLocalized(QStringLiteral("?"), mtConfirmation,
                                 Btn(mbAbort) | Btn(mbRetry) | Btn(mbIgnore), 0, 0),
             4);
  }

  void layoutIsMeasuredInDialogUnits() {
    auto form = CreateMessageFormLocalized(QStringLiteral("Eine Zeile"), mtInformation,
                                           Btn(mbYes) | Btn(mbNo), 0);
    const QFontMetrics fm(form->font());
    const int avg = fm.horizontalAdvance(
                        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                    52;
    // Converts dialog units to pixels, rounding to nearest by adding half the divisor. With an
    // average character width of 6, a 75-unit button is (450 + 2) / 4 = 113 pixels wide. Widths
    // use quarters of that average, heights use eighths of the font height.
    const auto dlu = [](int v, int unit, int div) { return (v * unit + div / 2) / div; };
    QPushButton* yes = form->Buttons()[0];
    QPushButton* no = form->Buttons()[1];
    QCOMPARE(yes->width(), dlu(75, avg, 4));
    QCOMPARE(yes->height(), dlu(14, fm.height(), 8));
    QCOMPARE(no->x() - yes->x() - yes->width(), dlu(4, avg, 4));
    // The row is centred and the icon sits at the margins.
    QVERIFY(qAbs(yes->x() - (form->width() - no->geometry().right() - 1)) <= 1);
    const QLabel* image = form->findChild<QLabel*>(QStringLiteral("Image"));
    QCOMPARE(image->pos(), QPoint(dlu(8, avg, 4), dlu(8, fm.height(), 8)));
    // A long text wraps at half the screen width instead of widening the box past it.
    auto wide = CreateMessageFormLocalized(
        QString(400, QLatin1Char('x'))
            .replace(QRegularExpression(QStringLiteral("(x{9})x")), QStringLiteral("\\1 ")),
        mtInformation, Btn(mbOK), 0);
    // The replacement turns the 400 characters into 40 words of nine letters and a space, which
    // gives the text places to break. The limit of three quarters leaves room for the icon and
    // margins beside a message of half the screen width.
    QVERIFY(wide->width() < QGuiApplication::primaryScreen()->geometry().width() * 3 / 4);
    QVERIFY(wide->findChild<QLabel*>(QStringLiteral("Message"))->height() > fm.height() * 2);
  }
};

JORNAVO_UI_TEST(TestMessageBox);

}  // namespace jornavo::test

#include "MessageBoxTest.moc"
