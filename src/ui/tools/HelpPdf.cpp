// HelpPdf -- renders a quick-guide HTML source to the PDF that the wizard's help button opens.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

// Loads the HTML into a text document, lays it out on A4 pages through a PDF writer and moves the
// result to the requested name. A wrong argument count ends with 2, an unreadable source or a
// failed rename with 1. The offscreen platform is set only when the environment names none, so no
// display is needed.
int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: jornavo-helppdf SOURCE.html OUTPUT.pdf\n");
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "jornavo-helppdf: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString html = QString::fromUtf8(source.readAll());

  // Written under a temporary name first, so a failed run never leaves a PDF that looks whole.
  const QString target = QString::fromLocal8Bit(argv[2]);
  const QString partial = target + QStringLiteral(".part");
  {
    // Scoped so that the writer's destructor has closed the file before it is renamed.
    QPdfWriter writer(partial);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("jornavo-helppdf"));
    QTextDocument doc;
    // Must precede setHtml: a default style sheet affects only HTML set after it.
    doc.setDefaultStyleSheet(QStringLiteral(
        "body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; }"
        "h1 { font-size: 18pt; color: #0d47a1; } h2 { font-size: 13pt; color: #1565c0; }"
        "td, th { padding: 3px 6px; } th { background: #e3eefa; }"));
    doc.setHtml(html);
    writer.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
    doc.print(&writer);
  }
  // QFile::rename does not replace an existing file, so the old target has to go first.
  QFile::remove(target);
  if (!QFile::rename(partial, target)) {
    std::fprintf(stderr, "jornavo-helppdf: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
