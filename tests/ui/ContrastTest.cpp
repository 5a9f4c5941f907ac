// ContrastTest -- every appearance is readable: text against its ground (WCAG 4.5:1), also a
// selected entry's; an unticked check box, a scroll handle and the frame of a field against
// theirs (3:1), sampled from renders of the file list, the folder dialog, the log view, a menu
// and a tool tip.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <cmath>
#include <map>

#include "UiTestSupport.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitFileDialogs.h"
#include "ui/UnitLogView.h"
#include "ui/UnitQtText.h"
#include "ui/UnitSkins.h"

namespace jornavo::test {

namespace {

double Luminance(QRgb rgb) {
  auto channel = [](int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ground of `area` (its most frequent colour) and the strongest contrast any pixel of it
// has against that ground: for a text, its glyphs' cores; for a box, its frame.
double StrongestContrast(const QImage& image, QRect area) {
  area &= image.rect();
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      ++counts[image.pixel(x, y) | 0xFF000000u];
  if (counts.empty()) return 0;
  QRgb ground = counts.begin()->first;
  for (const auto& [rgb, n] : counts)
    if (n > counts[ground]) ground = rgb;
  double best = 1;
  for (const auto& [rgb, n] : counts)
    best = std::max(best, Contrast(rgb, ground));
  return best;
}

QImage Render(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestContrast : public QObject {
  Q_OBJECT
 private slots:
  void everyAppearanceIsReadable() {
    WizardHarness h;
    const QString card = h.Path(QStringLiteral("card/KORAX/EJ"));
    WriteTextFile(card + QStringLiteral("/1/EJFILE.SDA"), "x");
    WriteTextFile(card + QStringLiteral("/2/EJFILE.SDA"), "x");
    TMainFrm& w = h.Window();
    while (w.CurrentPage() < 2)
      w.NextPage();
    w.SelectSourceFolder(h.Path(QStringLiteral("card/KORAX")));
    auto* list = h.Find<QListWidget>("FileList");
    QCOMPARE(list->count(), 2);
    list->item(1)->setCheckState(Qt::Unchecked);
    list->clearSelection();
    list->setCurrentItem(nullptr);

    TLogView log(nullptr);
    log.resize(300, 120);
    log.setPlainText(QStringLiteral("[20.12.2026 10:00:00]   Programmstart ") + QString(80, 'x') +
                     QStringLiteral("\nline\nline\nline\nline\nline\nline\nline\nline\nline"));
    log.show();
    QProgressBar gauge;
    gauge.setRange(0, 2);
    gauge.setValue(2);  // the percentage stands on the bar itself
    gauge.setFormat(QStringLiteral("%p%"));
    gauge.resize(300, 24);
    gauge.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Speichern unter"));
    menu.addAction(QStringLiteral("Ordner anzeigen"));

    TDataContainerFrm container(nullptr, false);
    for (int skin = 0; skin < SkinCount; ++skin) {
      container.ActivateSkin(skin);
      QTest::qWait(20);
      const QByteArray name = "appearance " + QByteArray::number(skin);

      // The file list: each entry's text, and the unticked box against the list.
      const QImage rows = Render(list->viewport());
      for (int row = 0; row < 2; ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QVERIFY2(StrongestContrast(rows, rect.adjusted(24, 0, 0, 0)) >= 4.5, name + " list text");
        QVERIFY2(StrongestContrast(rows, QRect(rect.left(), rect.top(), 22, rect.height())) >= 3,
                 name + " check box of row " + QByteArray::number(row));
      }
      // A selected entry's text on the selection.
      list->setCurrentItem(list->item(0));
      const QImage picked = Render(list->viewport());
      QVERIFY2(StrongestContrast(picked,
                                 list->visualItemRect(list->item(0)).adjusted(24, 0, 0, 0)) >= 4.5,
               name + " selected list text");
      list->clearSelection();
      list->setCurrentItem(nullptr);

      // The folder dialog: path box, file-type box, column titles, sidebar, labels.
      TFolderDialog dialog(&w, h.DataDir());
      dialog.show();
      QTest::qWait(100);
      for (const char* part : {"lookInCombo", "fileTypeCombo", "sidebar", "lookInLabel",
                               "fileTypeLabel", "fileNameLabel"}) {
        auto* widget = dialog.findChild<QWidget*>(QLatin1String(part));
        QVERIFY2(widget, part);
        const QImage image = Render(widget);
        QVERIFY2(StrongestContrast(image, image.rect().adjusted(3, 3, -3, -3)) >= 4.5,
                 name + " " + part);
      }
      // The boxes' drop-down arrows.
      for (const char* part : {"lookInCombo", "fileTypeCombo"}) {
        const QImage image = Render(dialog.findChild<QWidget*>(QLatin1String(part)));
        QVERIFY2(
            StrongestContrast(image, QRect(image.width() - 22, 2, 20, image.height() - 4)) >= 3,
            name + " arrow of " + part);
      }
      auto* header = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))->header();
      const QImage titles = Render(header);
      QVERIFY2(StrongestContrast(
                   titles, QRect(2, 2, header->sectionSize(0) - 20, titles.height() - 4)) >= 4.5,
               name + " column title");
      dialog.reject();

      // The log view: its text, and the scroll handle against its track.
      const QImage text = Render(log.viewport());
      QVERIFY2(StrongestContrast(text, text.rect()) >= 4.5, name + " log text");
      for (QScrollBar* bar : {log.horizontalScrollBar(), log.verticalScrollBar()}) {
        QVERIFY(bar->isVisible());
        const QImage image = Render(bar);
        QVERIFY2(StrongestContrast(image, image.rect()) >= 3, name + " scroll handle");
      }

      // The gauge's percentage on its bar.
      const QImage bar = Render(&gauge);
      QVERIFY2(StrongestContrast(bar, bar.rect().adjusted(120, 4, -120, -4)) >= 4.5,
               name + " gauge text");

      // A menu and a tool tip.
      menu.popup(QPoint(10, 10));
      QTest::qWait(20);
      const QImage entries = Render(&menu);
      QVERIFY2(StrongestContrast(entries, entries.rect().adjusted(4, 4, -4, -4)) >= 4.5,
               name + " menu");
      menu.hide();
      QToolTip::showText(QPoint(20, 20), QStringLiteral("Alle Dateien auswählen"), list);
      QWidget* tip = nullptr;
      QTRY_VERIFY((tip = [] {
                    for (QWidget* top : QApplication::topLevelWidgets())
                      if (top->inherits("QTipLabel") && top->isVisible()) return top;
                    return static_cast<QWidget*>(nullptr);
                  }()) != nullptr);
      const QImage tipImage = Render(tip);
      QVERIFY2(StrongestContrast(tipImage, tipImage.rect().adjusted(2, 2, -2, -2)) >= 4.5,
               name + " tool tip");
      QToolTip::hideText();
    }
    container.ActivateSkin(0);
  }

  // Every control Tab reaches shows that it has the focus: rendered with and without it, some
  // pixel changes by at least 3:1, on every page and in every appearance.
  void everyFocusableControlShowsItsFocus() {
    WizardHarness h(QByteArray(), {"/DONOTASKBEFORE"});
    WriteTextFile(h.Path(QStringLiteral("card/KORAX/EJ/1/EJFILE.SDA")), "x");
    TMainFrm& w = h.Window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    TDataContainerFrm container(nullptr, false);
    QStringList faint;
    for (int page = 0; page < 5; ++page) {
      if (page == 2) w.SelectSourceFolder(h.Path(QStringLiteral("card/KORAX")));
      if (page == 3) h.Find<QLineEdit>("DestEdit")->setText(h.Path(QStringLiteral("export")));
      QStringList checked;
      for (QWidget* widget : w.findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->width() < 4 ||
            (widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus ||
            widget->focusProxy() != nullptr) {
          continue;
        }
        checked << widget->objectName();
        for (int skin = 0; skin < SkinCount; ++skin) {
          container.ActivateSkin(skin);
          w.setFocus(Qt::OtherFocusReason);
          h.Find<QWidget>("HeaderBand")->setFocus();
          QApplication::processEvents();
          const QImage without = Render(widget);
          widget->setFocus(Qt::TabFocusReason);
          QApplication::processEvents();
          const QImage with = Render(widget);
          double strongest = 1;
          for (int y = 0; y < std::min(with.height(), without.height()); ++y)
            for (int x = 0; x < std::min(with.width(), without.width()); ++x)
              strongest = std::max(strongest, Contrast(with.pixel(x, y), without.pixel(x, y)));
          if (strongest < 3) {
            faint << QStringLiteral("page %1, appearance %2, %3 (%4): %5")
                         .arg(page)
                         .arg(skin)
                         .arg(widget->objectName(), widget->metaObject()->className())
                         .arg(strongest, 0, 'f', 2);
          }
        }
      }
      QVERIFY2(!checked.isEmpty(), qPrintable(QString::number(page)));
      w.NextPage();
    }
    container.ActivateSkin(0);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
  }
};

JORNAVO_UI_TEST(TestContrast);

}  // namespace jornavo::test

#include "ContrastTest.moc"
