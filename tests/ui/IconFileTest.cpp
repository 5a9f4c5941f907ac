// IconFileTest -- the Windows icon file the build renders from the SVG icon: a directory Windows
// reads, a PNG frame for each size the desktop shows, and in each frame the icon's picture.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "UiTestSupport.h"

namespace jornavo::test {

namespace {

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The mean difference per colour channel (0 to 255) of two pictures of the same size, with
// transparent pixels counted as black, so a missing shape counts as much as a wrong colour.
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
    }
  return sum / (4.0 * x.width() * x.height());
}

}  // namespace

class TestIconFile : public QObject {
  Q_OBJECT
 private slots:
  void holdsEverySizeWithTheIconsPicture() {
    const QByteArray path = qgetenv("JORNAVO_TEST_ICON_FILE");
    if (path.isEmpty()) QSKIP("JORNAVO_TEST_ICON_FILE names no icon file (set by CTest)");
    QFile file(QString::fromLocal8Bit(path));
    QVERIFY2(file.open(QIODevice::ReadOnly), path.constData());
    const QByteArray ico = file.readAll();

    // The directory: reserved 0, type 1 (icon), the frame count, 16 bytes per frame.
    QVERIFY(ico.size() >= 6);
    QCOMPARE(LittleEndian(ico, 0, 2), 0u);
    QCOMPARE(LittleEndian(ico, 2, 2), 1u);
    const int count = static_cast<int>(LittleEndian(ico, 4, 2));
    QVERIFY(count > 0);
    QVERIFY(ico.size() >= 6 + 16 * count);

    std::map<int, QImage> frames;
    qsizetype end = 6 + 16 * count;  // frames follow the directory, one after the other
    for (int i = 0; i < count; ++i) {
      const qsizetype entry = 6 + 16 * i;
      const int width = static_cast<int>(LittleEndian(ico, entry, 1));
      const int height = static_cast<int>(LittleEndian(ico, entry + 1, 1));
      const int side = width == 0 ? 256 : width;  // one byte: 0 stands for 256
      const QByteArray name = "frame " + QByteArray::number(side);
      QVERIFY2(width == height, name);
      QVERIFY2(LittleEndian(ico, entry + 2, 1) == 0, name + ": a palette in a 32-bit frame");
      QVERIFY2(LittleEndian(ico, entry + 4, 2) == 1, name + ": colour planes");
      QVERIFY2(LittleEndian(ico, entry + 6, 2) == 32, name + ": bits per pixel");
      const qsizetype bytes = LittleEndian(ico, entry + 8, 4);
      const qsizetype offset = LittleEndian(ico, entry + 12, 4);
      QVERIFY2(offset == end, name + ": not where the frame before it ends");
      QVERIFY2(offset + bytes <= ico.size(), name + ": runs past the end of the file");
      end = offset + bytes;
      const QByteArray png = ico.mid(offset, bytes);
      QVERIFY2(png.startsWith("\x89PNG\r\n\x1a\n"), name + ": not a PNG frame");
      const QImage image = QImage::fromData(png, "PNG");
      QVERIFY2(!image.isNull(), name + ": does not decode");
      QVERIFY2(image.size() == QSize(side, side), name + ": its picture has another size");
      QVERIFY2(image.hasAlphaChannel(), name + ": no transparency");
      QVERIFY2(frames.emplace(side, image).second, name + ": twice");
    }
    QCOMPARE(end, ico.size());
    // List entries, small and large icons, and the tile Explorer scales down from.
    for (int side : {16, 24, 32, 48, 256})
      QVERIFY2(frames.count(side), qPrintable(QStringLiteral("no %1-pixel frame").arg(side)));

    // The large frame shows the SVG's picture: transparent corners, the blue box, the white
    // receipt with its grey print lines, the green disc with the tick.
    const QImage& large = frames.at(256);
    QCOMPARE(qAlpha(large.pixel(2, 2)), 0);
    QCOMPARE(qAlpha(large.pixel(253, 253)), 0);
    struct Spot {
      const char* what;
      QPoint at;
      QRgb colour;
    };
    const Spot spots[] = {{"box", {30, 128}, qRgb(0x17, 0x5e, 0xb9)},
                          {"receipt", {128, 108}, qRgb(0xff, 0xff, 0xff)},
                          {"print line", {128, 95}, qRgb(0x78, 0x90, 0xaa)},
                          {"disc", {187, 178}, qRgb(0x43, 0xa0, 0x47)},
                          {"tick", {182, 205}, qRgb(0xff, 0xff, 0xff)}};
    for (const Spot& spot : spots) {
      const QRgb seen = large.pixel(spot.at);
      const int off = std::max({std::abs(qRed(seen) - qRed(spot.colour)),
                                std::abs(qGreen(seen) - qGreen(spot.colour)),
                                std::abs(qBlue(seen) - qBlue(spot.colour))});
      QVERIFY2(qAlpha(seen) == 255 && off <= 12,
               qPrintable(QStringLiteral("%1: %2 instead of %3")
                              .arg(QLatin1String(spot.what), QColor(seen).name(),
                                   QColor(spot.colour).name())));
    }
    // Every smaller frame is the same picture: close to the large one scaled down.
    for (const auto& [side, image] : frames) {
      const QImage scaled =
          large.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      const double difference = MeanDifference(image, scaled);
      QVERIFY2(
          difference < 10,
          qPrintable(
              QStringLiteral("%1-pixel frame differs by %2").arg(side).arg(difference, 0, 'f', 1)));
    }
  }
};

JORNAVO_UI_TEST(TestIconFile);

}  // namespace jornavo::test

#include "IconFileTest.moc"
