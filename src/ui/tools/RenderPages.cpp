// RenderPages -- renders every wizard page in German and English to PNG files.
// Usage: jornavo-render-pages OUTPUT_DIR [SD_CARD_FOLDER]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "app/UnitGlobals.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "util/QuarnTools.h"

namespace {

using jornavo::TMainFrm;

void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Save(QWidget& w, const QString& dir, const QString& name) {
  Settle(150);
  const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
  const bool ok = w.grab().save(file);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.toLocal8Bit().constData());
  return ok;
}

// A card with journal files where the register puts them; empty files are enough to list.
QString MakeDemoCard(const QString& root) {
  for (const char* sub : {"KORAX/EJ/ECRXXX/2021", "KORAX/EJ/ECRXXX/2022", "KORAX/EJ/ONLINE"}) {
    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
  }
  for (const char* f : {"KORAX/EJ/ECRXXX/2021/EJFILE.SDA", "KORAX/EJ/ECRXXX/2022/EJFILE.SDA"}) {
    QFile file(root + QLatin1Char('/') + QLatin1String(f));
    if (file.open(QIODevice::WriteOnly)) file.close();
  }
  return root + QStringLiteral("/KORAX");
}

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
    w.Shell.OpenFolder = [](const std::string&) { return true; };
    w.Shell.OpenDocument = [](const std::string&) { return true; };
    w.Shell.OpenUrl = [](const QUrl&) { return true; };
    w.show();
    while (!w.Started())
      Settle(10);
    w.SwitchLanguage(language);
    ok &= Save(w, outDir, QStringLiteral("page0_welcome") + suffix);
    w.NextPage();
    ok &= Save(w, outDir, QStringLiteral("page1_sdcard") + suffix);
    w.NextPage();
    w.SelectSourceFolder(card);
    ok &= Save(w, outDir, QStringLiteral("page2_files") + suffix);
    w.NextPage();
    w.SetSelectedPath(QDir::toNativeSeparators(dest));
    ok &= Save(w, outDir, QStringLiteral("page3_destination") + suffix);
    w.NextPage();
    ok &= Save(w, outDir, QStringLiteral("page4_check") + suffix);
    bool progressSaved = false;
    QObject::connect(&w, &TMainFrm::ProgressShown, &w, [&](int) {
      if (progressSaved) return;
      progressSaved = true;
      ok &= Save(w, outDir, QStringLiteral("page5_progress") + suffix);
    });
    w.NextPage();  // runs the conversion
    ok &= Save(w, outDir, QStringLiteral("page5_log") + suffix);
  }
  delete container;
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  jornavo::SetEventPump([] { QCoreApplication::processEvents(); });
  if (argc < 2) {
    std::fprintf(stderr, "usage: jornavo-render-pages OUTPUT_DIR [SD_CARD_FOLDER]\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(outDir);
  QTemporaryDir work;
  if (!work.isValid()) return 1;
  const QString card = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath()
                                : MakeDemoCard(work.path() + QStringLiteral("/card"));
  bool ok = true;
  for (int language : {1, 2})
    ok &= RenderLanguage(language, outDir, card, work.path());
  return ok ? 0 : 1;
}
