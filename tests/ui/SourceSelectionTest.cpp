// SourceSelectionTest -- the file-selection page: the folder test, the search, ticks and drawing.
#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "UiTestSupport.h"
#include "ui/UnitCheckList.h"
#include "ui/UnitQtText.h"

namespace jornavo::test {

namespace {

// A card with journals in C, A, B (A's in lower case) and everything that must be skipped.
void MakeCard(const QString& card) {
  // Under KORAX only A, B and C count: the .BAK, both spellings of the online folder and .hidden
  // must stay out. Other tests rely on these numbers (3 files under KORAX, 1 under EJournal, 4
  // visible folders in EJ), so a new entry here changes their results.
  for (const char* f :
       {"KORAX/EJ/C/EJFILE.SDA", "KORAX/EJ/A/ejfile.sda", "KORAX/EJ/B/EJFILE.SDA",
        "KORAX/EJ/A/EJFILE.BAK", "KORAX/EJ/online/EJFILE.SDA", "KORAX/EJ/.hidden/EJFILE.SDA",
        "KORAX/EJ/B/ONLINE/EJFILE.SDA", "OTHER/EJFILE.SDA", "EJournal/x/EJFILE.SDA"}) {
    WriteTextFile(card + QLatin1Char('/') + QLatin1String(f), "x");
  }
}

// Keeps the row order, so comparing the result with a fixed list also checks the sorting.
QStringList Entries(QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    texts << list->item(i)->text();
  return texts;
}

}  // namespace

// Tests that need the window build their own WizardHarness and card, so no selection or tick
// carries over. Widgets are found by object name, so renaming one in the UI breaks the lookup
// here.
class TestSourceSelection : public QObject {
  Q_OBJECT
 private slots:
  void onlyKoraxOrEjFoldersAreSearchedAndTheListIsSorted() {
    WizardHarness h;
    const QString card = h.Path(QStringLiteral("card"));
    MakeCard(card);
    auto* list = h.Find<QListWidget>("FileList");

    // The test looks at the chosen path, not at what lies below it: the root contains KORAX and
    // still gives no files. This needs a harness path that has no KORAX or EJ folder in it.
    h.Window().SelectSourceFolder(card);
    QCOMPARE(list->count(), 0);
    QCOMPARE(h.Window().ExportParams().SrcPath, std::string());

    h.Window().SelectSourceFolder(card + QStringLiteral("/KORAX"));
    const QString ej = card + QStringLiteral("/KORAX/EJ/");
    // C was created first and A second, so this order can't come from creation. The lower-case
    // file name matches too and keeps its spelling.
    QCOMPARE(Entries(list), QStringList({QDir::toNativeSeparators(ej + "A/ejfile.sda"),
                                         QDir::toNativeSeparators(ej + "B/EJFILE.SDA"),
                                         QDir::toNativeSeparators(ej + "C/EJFILE.SDA")}));
    // Files just found start out ticked.
    QCOMPARE(CountChecked(list), 3);
    QCOMPARE(h.Window().ExportParams().SrcPath,
             QToPath(QDir::toNativeSeparators(card + QStringLiteral("/KORAX"))));

    // A folder outside KORAX and EJ empties the list but keeps the last searched folder.
    h.Window().SelectSourceFolder(card + QStringLiteral("/OTHER"));
    // OTHER does hold an EJFILE.SDA, so the empty list comes from the folder test and not from a
    // lack of files.
    QCOMPARE(list->count(), 0);
    QCOMPARE(h.Window().ExportParams().SrcPath,
             QToPath(QDir::toNativeSeparators(card + QStringLiteral("/KORAX"))));

    // "\EJ" is a plain text test: a folder named EJournal qualifies too.
    h.Window().SelectSourceFolder(card + QStringLiteral("/EJournal"));
    QCOMPARE(Entries(list),
             QStringList({QDir::toNativeSeparators(card + "/EJournal/x/EJFILE.SDA")}));
  }

  // A folder the search does not look into says so on the page; on the card's root the page
  // offers its KORAX folder, which then gives the journals. In both languages.
  void aFolderOutsideKoraxAndEjSaysWhichFolderToChoose() {
    for (int language : {1, 2}) {
      WizardHarness h;
      h.Window().SwitchLanguage(language);
      const QString card = h.Path(QStringLiteral("card"));
      MakeCard(card);
      // This folder has no KORAX below it, which is the case where the page has nothing to offer.
      QDir().mkpath(h.Path(QStringLiteral("elsewhere/sub")));
      // isVisibleTo() is false while a parent below the window is hidden, so the page with the
      // list has to be the current one before the hint and the button are checked.
      while (h.Window().CurrentPage() < 2)
        h.Window().NextPage();
      auto* list = h.Find<QListWidget>("FileList");
      auto* hint = h.Find<QLabel>("SourceHint");
      auto* offer = h.Find<QPushButton>("SourceOffer");
      QVERIFY(hint && offer);
      const QString searched = language == 1
                                   ? QStringLiteral("Gesucht wird nur im Ordner KORAX oder EJ")
                                   : QStringLiteral("Only the SD card's KORAX or EJ folder");

      h.Window().SelectSourceFolder(card);
      QCOMPARE(list->count(), 0);
      QVERIFY(hint->isVisibleTo(&h.Window()));
      QVERIFY2(hint->text().startsWith(searched), qPrintable(hint->text()));
      QVERIFY(offer->isVisibleTo(&h.Window()));
      QCOMPARE(Caption(offer), language == 1 ? QStringLiteral("Ordner \"KORAX\" wählen")
                                             : QStringLiteral("Choose folder \"KORAX\""));
      // Has the same effect as selecting card/KORAX by hand: the source path is set, the three
      // journals are listed, and hint and button go away.
      offer->click();
      QCOMPARE(QDir::fromNativeSeparators(PathToQ(h.Window().ExportParams().SrcPath)),
               card + QStringLiteral("/KORAX"));
      QCOMPARE(list->count(), 3);
      QVERIFY(!hint->isVisibleTo(&h.Window()));
      QVERIFY(!offer->isVisibleTo(&h.Window()));

      // Nothing to offer: the hint alone, and the search finds nothing as before.
      h.Window().SelectSourceFolder(h.Path(QStringLiteral("elsewhere")));
      QCOMPARE(list->count(), 0);
      QVERIFY(hint->isVisibleTo(&h.Window()));
      QVERIFY(!offer->isVisibleTo(&h.Window()));
    }
  }

  void ticksDecideTheRunsFilesInListOrder() {
    WizardHarness h;
    const QString card = h.Path(QStringLiteral("card"));
    MakeCard(card);
    auto* list = h.Find<QListWidget>("FileList");
    auto* all = h.Find<QAction>("ActAll");
    auto* none = h.Find<QAction>("ActNone");
    // Before the first search the list is empty, so there is nothing to tick.
    QVERIFY(!all->isEnabled());
    h.Window().SelectSourceFolder(card + QStringLiteral("/KORAX/EJ"));
    QVERIFY(all->isEnabled() && none->isEnabled());
    QVERIFY(list->actions().contains(all) && list->actions().contains(none));

    none->trigger();
    QCOMPARE(CountChecked(list), 0);
    // Ticked in reverse, row 2 before row 0, yet A is expected before C below: the rows' order
    // decides, not the order of the ticks.
    list->item(2)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Checked);
    // Carries the ticks over into SrcFiles, so it has to run before the parameters are read.
    h.Window().CollectSelectedFiles();
    const QString ej = card + QStringLiteral("/KORAX/EJ/");
    QCOMPARE(h.Window().ExportParams().SrcFiles,
             std::vector<std::string>({QToPath(QDir::toNativeSeparators(ej + "A/ejfile.sda")),
                                       QToPath(QDir::toNativeSeparators(ej + "C/EJFILE.SDA"))}));
    all->trigger();
    QCOMPARE(CountChecked(list), 3);
    QCOMPARE(CountChecked(nullptr), 0);
    SetAllChecked(nullptr, true);  // no list: nothing happens
  }

  void aClickOfEitherButtonInTheTreeSelectsAndSearches() {
    WizardHarness h;
    const QString card = h.Path(QStringLiteral("card"));
    MakeCard(card);
    while (h.Window().CurrentPage() < 2)
      h.Window().NextPage();
    // With the card as root, the three folders clicked below are top-level rows and need no
    // expanding.
    h.Window().SetFolderTreeRoot(card);
    auto* tree = h.Find<QTreeView>("FolderTree");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    auto* list = h.Find<QListWidget>("FileList");
    const struct {
      const char* folder;
      Qt::MouseButton button;
      int found;
    } clicks[] = {{"KORAX", Qt::RightButton, 3},
                  {"OTHER", Qt::LeftButton, 0},
                  {"EJournal", Qt::RightButton, 1}};
    // The expected counts go 3, 0, 1, so every click has to change the list; a click that did
    // nothing would leave the previous count and fail.
    for (const auto& c : clicks) {
      const QModelIndex index = model->index(card + QLatin1Char('/') + QLatin1String(c.folder));
      // QFileSystemModel reads folders in the background, so the row may not be laid out yet; the
      // check is repeated while events are processed.
      QTRY_VERIFY2(tree->visualRect(index).isValid(), c.folder);
      // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
      // tree itself.
      QTest::mouseClick(tree->viewport(), c.button, {}, tree->visualRect(index).center());
      QVERIFY2(tree->currentIndex() == index, c.folder);
      // Checked without waiting: the search must be complete when the click returns.
      QVERIFY2(list->count() == c.found, c.folder);
    }
  }

  void folderTreeShowsFoldersOnlyWithoutHiddenOnes() {
    WizardHarness h;
    const QString card = h.Path(QStringLiteral("card"));
    MakeCard(card);
    auto* tree = h.Find<QTreeView>("FolderTree");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    const QModelIndex ej = model->index(card + QStringLiteral("/KORAX/EJ"));
    QVERIFY(ej.isValid());
    // The model loads a folder's children only on demand, and nothing has expanded EJ in the tree.
    model->fetchMore(ej);
    // A, B, C and online: the tree shows the online folder although the search skips it, while
    // .hidden is left out.
    QTRY_COMPARE(model->rowCount(ej), 4);
    QStringList names;
    for (int r = 0; r < model->rowCount(ej); ++r)
      names << model->fileName(model->index(r, 0, ej));
    // Sorted here so that the check does not depend on the model's row order.
    names.sort();
    QCOMPARE(names, QStringList({"A", "B", "C", "online"}));
    // With the system's folder icons (the style's, where the desktop has no icon theme).
    QVERIFY(!model->data(model->index(0, 0, ej), Qt::DecorationRole).value<QIcon>().isNull());
  }

  // Rows are cut to the list's visible width, so the list never needs a horizontal scroll bar.
  void longPathsAreCutAtTheVisibleWidth() {
    WizardHarness h;
    // A folder name of 120 characters makes the path wider than the list.
    const QString ej = h.Path(QStringLiteral("card/KORAX/EJ/")) + QString(120, QLatin1Char('y'));
    WriteTextFile(ej + QStringLiteral("/EJFILE.SDA"), "x");
    while (h.Window().CurrentPage() < 2)
      h.Window().NextPage();
    h.Window().SelectSourceFolder(h.Path(QStringLiteral("card/KORAX")));
    auto* list = h.Find<QListWidget>("FileList");
    QCOMPARE(list->count(), 1);
    // Lets pending layout events run, so that the scroll range and row width below are the final
    // ones.
    QTest::qWait(50);
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    // The row spans the visible width, so the cut leaves as much of the path as fits.
    QCOMPARE(list->visualItemRect(list->item(0)).width(), list->viewport()->width());
  }

  void rowsShowThePathRelativeToTheFolderCutWithoutEllipsis() {
    struct Case {
      const char* entry;
      const char* folder;
      const char* shown;
    };
    // In order: a folder above the file is removed along with its separator, an unrelated folder
    // leaves the full path, and so does an empty one. The root "/" already ends in the separator,
    // so only that one character goes.
    const Case cases[] = {
        {"/media/KORAX/EJ/A/EJFILE.SDA", "/media/KORAX", "EJ/A/EJFILE.SDA"},
        {"/media/KORAX/EJ/A/EJFILE.SDA", "/other", "/media/KORAX/EJ/A/EJFILE.SDA"},
        {"/media/KORAX/EJFILE.SDA", "", "/media/KORAX/EJFILE.SDA"},
        {"/EJ/EJFILE.SDA", "/", "EJ/EJFILE.SDA"},
    };
    for (const Case& c : cases) {
      QVERIFY2(RelativeEntryText(QString::fromLatin1(c.entry), QString::fromLatin1(c.folder),
                                 QLatin1Char('/')) == QLatin1String(c.shown),
               c.entry);
    }
    const QFontMetrics fm(QApplication::font());
    const QString text = QStringLiteral("EJ/ECRXXX/2021/EJFILE.SDA");
    // Half of the text's own width forces a cut whatever font is in use.
    const int width = fm.horizontalAdvance(text) / 2;
    const QString cut = CutTextToWidth(text, fm, width);
    // A true prefix of the text leaves no room for an added ellipsis.
    QVERIFY(text.startsWith(cut) && cut.size() < text.size());
    QVERIFY(fm.horizontalAdvance(cut) <= width);
    QVERIFY(fm.horizontalAdvance(text.left(cut.size() + 1)) > width);  // no character too many
    QCOMPARE(CutTextToWidth(text, fm, 10000), text);
    // With no width at all the result is empty, not a single leftover character.
    QCOMPARE(CutTextToWidth(text, fm, 0), QString());
  }
};

JORNAVO_UI_TEST(TestSourceSelection);

}  // namespace jornavo::test

#include "SourceSelectionTest.moc"
