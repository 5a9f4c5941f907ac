// AppearanceTest -- the five appearances: reading the saved one, choosing, saving, cancelling.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "UiTestSupport.h"
#include "app/UnitGlobals.h"
#include "platform/PlatformFaults.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitQtText.h"
#include "ui/UnitSkins.h"

namespace jornavo::test {

// Drives the appearance container through the ways an appearance can change (read from an ini
// file, activated directly, picked in the dialog) and compares its stored index, its active
// appearance and the application's style sheet. Those three are checked apart because they can
// differ: after a failed read the index stays while appearance 0 is shown. The style sheet belongs
// to the application, so it outlasts the container that set it. Other tests render real widgets to
// images and compare pixels, since a style sheet's text does not tell what ends up visible.
class TestAppearance : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls a slot of this name before each test function, not once for the class.
  void init() { InitGlobals(); }

  void savedIndexIsReadAndOutOfRangeGivesZero() {
    struct Case {
      const char* settings;
      int skinIndex;
    };
    // Out-of-range values fall back to 0 and are not clamped: 7 gives 0, not the last appearance,
    // 4. The last case has the section but not the key.
    const Case cases[] = {{"[UI]\r\nSkinIndex=4\r\n", 4},
                          {"[UI]\r\nSkinIndex=7\r\n", 0},
                          {"[UI]\r\nSkinIndex=-1\r\n", 0},
                          {"[UI]\r\nSkinIndex=2\r\n", 2},
                          {"[UI]\r\nLanguage=2\r\n", 0}};
    for (const Case& c : cases) {
      QTemporaryDir dir;
      const QString ini = dir.path() + QStringLiteral("/jornavo.ini");
      WriteTextFile(ini, c.settings);
      TDataContainerFrm container(nullptr, true);
      container.ReadSkinIndexFromFile(QToPath(ini));
      QVERIFY2(container.SkinIndex == c.skinIndex, c.settings);
      QVERIFY2(container.ActiveSkin() == c.skinIndex, c.settings);
      QVERIFY2(qApp->styleSheet() == SkinStyleSheet(c.skinIndex), c.settings);
    }
    // A missing file keeps appearance 0.
    TDataContainerFrm container(nullptr, true);
    container.ReadSkinIndexFromFile("/nonexistent/jornavo.ini");
    QCOMPARE(container.SkinIndex, 0);
    QCOMPARE(container.ActiveSkin(), 0);
  }

  void anUnreadableFileGivesAppearanceZeroAndKeepsTheIndex() {
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/jornavo.ini");
    WriteTextFile(ini, "[UI]\r\nSkinIndex=2\r\n");
    TDataContainerFrm container(nullptr, true);
    // Index 3, the file's 2 and the fallback 0 all differ, so the result shows which of them won.
    container.SkinIndex = 3;
    container.ActivateSkin(3);
    platform::SetFileFaultHook(
        [](platform::FileOp op, const std::string&) { return op == platform::FileOp::Read; });
    container.ReadSkinIndexFromFile(QToPath(ini));
    // Removed before the checks, because a failing QCOMPARE returns at once and would leave the
    // hook refusing reads in later tests.
    platform::SetFileFaultHook(nullptr);
    QCOMPARE(container.SkinIndex, 3);
    QCOMPARE(container.ActiveSkin(), 0);
  }

  void theAppearancesDiffer() {
    for (int i = 0; i < SkinCount; ++i) {
      // Starting at i + 1 compares each pair once and no appearance with itself.
      for (int j = i + 1; j < SkinCount; ++j)
        QVERIFY(SkinStyleSheet(i) != SkinStyleSheet(j));
    }
  }

  // Disabled commands ("Alle" with an empty list) must look disabled in every appearance.
  void disabledToolButtonsLookDisabled() {
    TDataContainerFrm container(nullptr, false);
    for (int i = 0; i < SkinCount; ++i) {
      container.ActivateSkin(i);
      QWidget window;
      auto* bar = new QToolBar(&window);
      bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
      QAction* all = bar->addAction(QStringLiteral("Alle"));
      bar->adjustSize();
      window.show();
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(all));
      QVERIFY(button);
      const QImage enabled = button->grab().toImage();
      // Disabling the action also disables the button the tool bar made for it.
      all->setEnabled(false);
      const QImage disabled = button->grab().toImage();
      QVERIFY2(enabled != disabled, qPrintable(QStringLiteral("appearance %1").arg(i)));
    }
  }

  // The file dialogs' small tool buttons (back, up, new folder, views) keep room for their icon.
  void fileDialogToolButtonsShowTheirWholeIcon() {
    TDataContainerFrm container(nullptr, false);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    for (int i = 0; i < SkinCount; ++i) {
      container.ActivateSkin(i);
      QFileDialog dialog(nullptr, QStringLiteral("Speichern unter"));
      // A native dialog has no Qt child widgets, so the search for the button would find nothing.
      dialog.setOption(QFileDialog::DontUseNativeDialog);
      dialog.show();
      auto* back = dialog.findChild<QToolButton*>(QStringLiteral("backButton"));
      QVERIFY(back);
      // A disabled button paints its icon greyed, and no pure red would be left to count.
      back->setEnabled(true);
      back->setIcon(QIcon(red));
      const QImage image = back->grab().toImage().convertToFormat(QImage::Format_RGB32);
      int redPixels = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
          redPixels += image.pixel(x, y) == qRgb(255, 0, 0);
      }
      // The icon has 256 pixels and 144 must show; one cut to half its height leaves 128 and
      // fails.
      QVERIFY2(redPixels >= 12 * 12,
               qPrintable(QStringLiteral("appearance %1: %2 icon pixels").arg(i).arg(redPixels)));
    }
  }

  void choosingSavesWhenWritingIsAllowedAndCancelChangesNothing() {
    QTemporaryDir dir;
    const std::string ini = QToPath(dir.path() + QStringLiteral("/jornavo.ini"));
    TDataContainerFrm writing(nullptr, true);

    // Set up first, because SelectSkin does not return until its dialog is answered.
    AnswerNextModal([](QDialog* dialog) { dialog->reject(); });
    QVERIFY(!writing.SelectSkin(ini));
    QCOMPARE(writing.SkinIndex, 0);
    QVERIFY(!QFile::exists(PathToQ(ini)));

    QString title;
    QStringList entries;
    AnswerNextModal([&](QDialog* dialog) {
      title = dialog->windowTitle();
      auto* list = dialog->findChild<QListWidget*>(QStringLiteral("SkinList"));
      for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
      // The row is the index: row 3, "Snowleopard", is stored as 3.
      list->setCurrentRow(3);
      dialog->accept();
    });
    QVERIFY(writing.SelectSkin(ini));
    QCOMPARE(title, QStringLiteral("Oberfläche auswählen"));
    // The text of row 0 is not checked.
    QCOMPARE(entries.mid(1),
             QStringList({"Windows 7", "Office 2010 schwarz", "Snowleopard", "Ubuntu"}));
    QCOMPARE(writing.SkinIndex, 3);
    QCOMPARE(qApp->styleSheet(), SkinStyleSheet(3));
    // The default -1 tells a missing key from a saved 0.
    QCOMPARE(ReadIniInteger(ini, "UI", "SkinIndex", -1), 3);

    // The same choice without writing leaves the file alone.
    TDataContainerFrm readOnly(nullptr, false);
    AnswerNextModal([](QDialog* dialog) {
      dialog->findChild<QListWidget*>(QStringLiteral("SkinList"))->setCurrentRow(1);
      dialog->accept();
    });
    // True means the choice was accepted, not that it was saved; a write would have turned the
    // file's 3 into 1.
    QVERIFY(readOnly.SelectSkin(ini));
    QCOMPARE(readOnly.SkinIndex, 1);
    QCOMPARE(ReadIniInteger(ini, "UI", "SkinIndex", -1), 3);
  }
};

JORNAVO_UI_TEST(TestAppearance);

}  // namespace jornavo::test

#include "AppearanceTest.moc"
