// RenderPages -- renders every wizard page in German and English to PNG files.
// Usage: jornavo-render-pages OUTPUT_DIR [SD_CARD_FOLDER]
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitFileDialogs.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "ui/UnitSkins.h"
#include "ui/bsMisc.h"
#include "util/QuarnTools.h"

namespace {

using jornavo::TMainFrm;

// Drives the real main window through its pages without a user and saves what the widgets show.
// Each render function resets the globals, uses its own data folder, builds a container and a
// window, and waits until the window reports that it has started. No exec() runs here, so time
// passes through Settle, which processes events for at least the given milliseconds. Results are
// gathered with &=, so a failed picture turns the exit code to 1 but the remaining pictures are
// still made.
void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The wait before the grab lets pending layout, painting and queued signals finish. Because it
// processes events, slots of the window can run inside this call.
bool Save(QWidget& w, const QString& dir, const QString& name) {
  Settle(150);
  const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
  const bool ok = w.grab().save(file);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.toLocal8Bit().constData());
  return ok;
}

// A card with journal files where the register puts them; empty files are enough to list.
QString MakeDemoCard(const QString& root) {
  // ONLINE gets no file, so the demo card also has an empty folder.
  for (const char* sub : {"KORAX/EJ/ECRXXX/2021", "KORAX/EJ/ECRXXX/2022", "KORAX/EJ/ONLINE"}) {
    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
  }
  for (const char* f : {"KORAX/EJ/ECRXXX/2021/EJFILE.SDA", "KORAX/EJ/ECRXXX/2022/EJFILE.SDA"}) {
    QFile file(root + QLatin1Char('/') + QLatin1String(f));
    if (file.open(QIODevice::WriteOnly)) file.close();
  }
  // The KORAX folder is returned, not the root, because callers climb from it: "/../.." on
  // media/card/KORAX gives media.
  return root + QStringLiteral("/KORAX");
}

// Copies the folder `source` (e.g. samples/sdcard/KORAX) to `work`/card/<its name>.
QString CopyCard(const QString& source, const QString& work) {
  const QDir from(source);
  // Same depth as the demo card, so the callers' "/.." and "/../.." reach the same folders for
  // either kind of card.
  const QString target = work + QStringLiteral("/media/card/") + from.dirName();
  QDirIterator it(from.absolutePath(), QDir::Files | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString copy = target + QLatin1Char('/') + from.relativeFilePath(file);
    // QFile::copy creates no folders. A file 2021/EJFILE.SDA needs target/2021 first.
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QFile::copy(file, copy);
  }
  // A source without files never enters the loop, yet the returned folder must exist.
  QDir().mkpath(target);
  return target;
}

// Walks the wizard once from the welcome page to the log in one language: 1 gives the suffix _de,
// any other number _en. The suffix also separates the data and export folders, so the second
// language does not meet the first one's settings or output.
bool RenderLanguage(int language, const QString& outDir, const QString& card, const QString& work) {
  const QString suffix = language == 1 ? QStringLiteral("_de") : QStringLiteral("_en");
  const QString dataDir = work + QStringLiteral("/data") + suffix;
  const QString dest = work + QStringLiteral("/export") + suffix;
  QDir().mkpath(dest);
  jornavo::InitGlobals();
  jornavo::TMainFrmOptions options;
  options.DataDir = jornavo::QToPath(dataDir);
  options.Args = {"/DONOTASKBEFORE"};
  auto* container = new jornavo::TDataContainerFrm(qApp, false);
  bool ok = true;
  {
    TMainFrm w(container, options);
    // The shell actions are replaced by functions that only report success, so a run opens no
    // folder, document or browser.
    w.Shell.OpenFolder = [](const std::string&) { return true; };
    w.Shell.OpenDocument = [](const std::string&) { return true; };
    w.Shell.OpenUrl = [](const QUrl&) { return true; };
    w.show();
    // The start is deferred and needs events; the language and pages are touched only once it is
    // done.
    while (!w.Started())
      Settle(10);
    w.SwitchLanguage(language);
    ok &= Save(w, outDir, QStringLiteral("page0_welcome") + suffix);
    w.NextPage();
    ok &= Save(w, outDir, QStringLiteral("page1_sdcard") + suffix);
    w.NextPage();
    w.SetFolderTreeRoot(QDir::cleanPath(card + QStringLiteral("/../..")));
    w.SelectSourceFolder(card);
    // A card without journals would stop the wizard on this page: list the demo files instead.
    if (w.findChild<QListWidget*>(QStringLiteral("FileList"))->count() == 0) {
      w.SelectSourceFolder(MakeDemoCard(work + QStringLiteral("/media/democard")));
    }
    Settle(600);  // the folder tree loads in the background
    ok &= Save(w, outDir, QStringLiteral("page2_files") + suffix);
    w.NextPage();
    w.SetSelectedPath(QDir::toNativeSeparators(dest));
    ok &= Save(w, outDir, QStringLiteral("page3_destination") + suffix);
    w.NextPage();
    ok &= Save(w, outDir, QStringLiteral("page4_check") + suffix);
    bool progressSaved = false;
    // The signal can come more than once during a run, and only the first is pictured. The flag is
    // set before Save because Save processes events and could otherwise enter this handler again.
    QObject::connect(&w, &TMainFrm::ProgressShown, &w, [&](int) {
      if (progressSaved) return;
      progressSaved = true;
      ok &= Save(w, outDir, QStringLiteral("page5_progress") + suffix);
    });
    // The handler above has to be connected by now, as the progress signal arrives during this
    // call.
    w.NextPage();  // runs the conversion
    ok &= Save(w, outDir, QStringLiteral("page5_log") + suffix);
  }
  // The window was given this container, so it goes first, at the end of the block above.
  delete container;
  return ok;
}

// In each of the five appearances: the file list (one journal left out), the folder dialog and
// the log page after a run; then the question before a run.
bool RenderAppearances(const QString& outDir, const QString& card, const QString& work) {
  // One window serves all appearances: the skin is switched in place and the conversion runs once,
  // between the dialog pictures and the log pictures.
  jornavo::InitGlobals();
  jornavo::TMainFrmOptions options;
  options.DataDir = jornavo::QToPath(work + QStringLiteral("/data_skins"));
  options.Args = {"/DONOTASKBEFORE"};
  auto* container = new jornavo::TDataContainerFrm(qApp, false);
  bool ok = true;
  {
    TMainFrm w(container, options);
    w.Shell.OpenFolder = [](const std::string&) { return true; };
    w.show();
    while (!w.Started())
      Settle(10);
    // Two steps lead from the welcome page over the card page to the file list.
    w.NextPage();
    w.NextPage();
    w.SetFolderTreeRoot(QDir::cleanPath(card + QStringLiteral("/../..")));
    w.SelectSourceFolder(card);
    Settle(600);
    auto* list = w.findChild<QListWidget*>(QStringLiteral("FileList"));
    // Only a list of two or more loses its last tick, so a card with one journal still has
    // something to convert.
    if (list->count() > 1) list->item(list->count() - 1)->setCheckState(Qt::Unchecked);
    for (int i = 0; i < jornavo::SkinCount; ++i) {
      container->ActivateSkin(i);
      ok &= Save(w, outDir, QStringLiteral("appearance%1_files").arg(i));
    }
    for (int i = 0; i < jornavo::SkinCount; ++i) {
      container->ActivateSkin(i);
      // Built anew after each switch and opened on the folder that holds the card's top folder.
      jornavo::TFolderDialog dialog(&w, QDir::cleanPath(card + QStringLiteral("/..")));
      dialog.show();
      Settle(500);  // the folder listing arrives in the background
      ok &= Save(dialog, outDir, QStringLiteral("appearance%1_folderdialog").arg(i));
      dialog.reject();
    }
    const QString dest = work + QStringLiteral("/export_skins");
    QDir().mkpath(dest);
    w.NextPage();
    w.SetSelectedPath(QDir::toNativeSeparators(dest));
    // The first step leaves the destination page for the check page, the second starts the run.
    w.NextPage();
    w.NextPage();  // runs the conversion
    for (int i = 0; i < jornavo::SkinCount; ++i) {
      container->ActivateSkin(i);
      ok &= Save(w, outDir, QStringLiteral("appearance%1_log").arg(i));
    }
    container->ActivateSkin(0);
    // The box is built and shown without blocking. MessageDlgLocalized would show it modally and
    // wait for a button that nobody presses here.
    auto box = jornavo::CreateMessageFormLocalized(
        jornavo::Q(jornavo::Translate("Möchten Sie die Bereitstellung jetzt starten?")),
        jornavo::mtConfirmation, jornavo::Btn(jornavo::mbYes) | jornavo::Btn(jornavo::mbNo), 0);
    box->show();
    ok &= Save(*box, outDir, QStringLiteral("messagebox_de"));
  }
  delete container;
  return ok;
}

// The welcome page at the window's minimum size: its text scrolls.
bool RenderSmallWelcome(const QString& outDir, const QString& work) {
  // Needs no card, since it never leaves the first page.
  jornavo::InitGlobals();
  jornavo::TMainFrmOptions options;
  options.DataDir = jornavo::QToPath(work + QStringLiteral("/data_small"));
  auto* container = new jornavo::TDataContainerFrm(qApp, false);
  bool ok = true;
  {
    TMainFrm w(container, options);
    w.show();
    while (!w.Started())
      Settle(10);
    // Resized only after the start, so the picture shows the smallest size with the started page
    // in place.
    w.resize(w.minimumSize());
    ok &= Save(w, outDir, QStringLiteral("page0_welcome_small_de"));
  }
  delete container;
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Several windows open and close in turn within one application, and closing the last visible
  // one must not ask it to quit.
  QApplication::setQuitOnLastWindowClosed(false);
  jornavo::SetEventPump([] { QCoreApplication::processEvents(); });
  if (argc < 2) {
    std::fprintf(stderr, "usage: jornavo-render-pages OUTPUT_DIR [SD_CARD_FOLDER]\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(outDir);
  // Holds the card, the data folders and the exports; its destructor removes them when main
  // returns, while the pictures stay in outDir.
  QTemporaryDir work;
  if (!work.isValid()) return 1;
  // A given card is copied first, so the pictures show no path of the machine they were made on.
  const QString card = argc > 2 ? CopyCard(QString::fromLocal8Bit(argv[2]), work.path())
                                : MakeDemoCard(work.path() + QStringLiteral("/media/card"));
  bool ok = true;
  // 1 is rendered as German, 2 as English, as RenderLanguage names its files.
  for (int language : {1, 2}) {
    ok &= RenderLanguage(language, outDir, card, work.path());
  }
  ok &= RenderAppearances(outDir, card, work.path());
  ok &= RenderSmallWelcome(outDir, work.path());
  return ok ? 0 : 1;
}
