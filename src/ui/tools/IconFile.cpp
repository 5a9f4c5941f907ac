// IconFile -- renders the program's SVG icon into a Windows icon file (.ico): one PNG frame per
// size the desktop asks for, from the small list entry to the large tile.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// 100 % to 200 % of 16 and 32 pixels, and the 256-pixel tile Explorer scales from.
constexpr int Sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

void PutLittleEndian(QByteArray& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

QByteArray RenderPng(QSvgRenderer& svg, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(0, 0, size, size));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG")) return {};
  return png;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: jornavo-iconfile ICON.svg OUTPUT.ico\n");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "jornavo-iconfile: %s is not a readable SVG picture\n", argv[1]);
    return 1;
  }

  std::vector<QByteArray> frames;
  for (int size : Sizes) {
    frames.push_back(RenderPng(svg, size));
    if (frames.back().isEmpty()) {
      std::fprintf(stderr, "jornavo-iconfile: the %d-pixel frame could not be encoded\n", size);
      return 1;
    }
  }

  // The icon directory: a 6-byte header, a 16-byte entry per frame, then the frames. A width or
  // height of 256 is written as 0, as the format has one byte for it.
  const int count = static_cast<int>(frames.size());
  QByteArray ico;
  PutLittleEndian(ico, 0, 2);  // reserved
  PutLittleEndian(ico, 1, 2);  // type: icon
  PutLittleEndian(ico, static_cast<std::uint32_t>(count), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(count);
  for (int i = 0; i < count; ++i) {
    const int side = Sizes[i] >= 256 ? 0 : Sizes[i];
    PutLittleEndian(ico, static_cast<std::uint32_t>(side), 1);  // width
    PutLittleEndian(ico, static_cast<std::uint32_t>(side), 1);  // height
    PutLittleEndian(ico, 0, 1);                                 // no palette
    PutLittleEndian(ico, 0, 1);                                 // reserved
    PutLittleEndian(ico, 1, 2);                                 // colour planes
    PutLittleEndian(ico, 32, 2);                                // bits per pixel
    PutLittleEndian(ico, static_cast<std::uint32_t>(frames[i].size()), 4);
    PutLittleEndian(ico, offset, 4);
    offset += static_cast<std::uint32_t>(frames[i].size());
  }
  for (const QByteArray& frame : frames)
    ico.append(frame);

  // Written whole under a temporary name first, so a failed run leaves no icon that looks whole.
  QSaveFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.commit()) {
    std::fprintf(stderr, "jornavo-iconfile: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
