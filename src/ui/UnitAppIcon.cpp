// UnitAppIcon -- the program's icon and the welcome picture, painted so no image file is needed.
#include "ui/UnitAppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace jornavo {

namespace {

// A receipt with a torn lower edge, its print lines and a tick, inside `r`.
void PaintReceipt(QPainter& p, const QRectF& r) {
  QPainterPath paper;
  paper.moveTo(r.left(), r.top());
  // The outline starts at the top left and runs clockwise, so the torn edge is drawn from right to
  // left.
  paper.lineTo(r.right(), r.top());
  const int teeth = 5;
  const double step = r.width() / teeth;
  paper.lineTo(r.right(), r.bottom());
  // Each pass goes up half a step to a notch and back down to the bottom edge. With five teeth, i
  // = 5 puts the notch at 4.5 steps from the left and the next tip at 4; i = 1 ends exactly at the
  // left edge, so closing the path draws the straight left side.
  for (int i = teeth; i > 0; --i) {
    paper.lineTo(r.left() + (i - 0.5) * step, r.bottom() - step * 0.5);
    paper.lineTo(r.left() + (i - 1) * step, r.bottom());
  }
  paper.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  p.drawPath(paper);
  // The width follows the height, so the print keeps its weight at any size. Pen and brush stay
  // set on return: a caller that goes on drawing sets its own or restores the painter.
  p.setPen(QPen(QColor(120, 144, 170), r.height() * 0.045, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 4; ++i) {
    // The lines sit at 18, 32, 46 and 60 % of the height, clear of the torn edge. The last one
    // stops at 55 % of the width instead of 85 %, like a short closing line.
    const double y = r.top() + r.height() * (0.18 + 0.14 * i);
    const double right = r.right() - r.width() * (i == 3 ? 0.45 : 0.15);
    p.drawLine(QPointF(r.left() + r.width() * 0.15, y), QPointF(right, y));
  }
}

}  // namespace

QPixmap PaintAppIcon(int size) {
  QPixmap pm(size, size);
  // A new pixmap holds undefined pixels; without this the corners outside the rounded box would
  // show them.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(33, 118, 210));
  g.setColorAt(1, QColor(13, 71, 161));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(box, size * 0.18, size * 0.18);
  PaintReceipt(p, QRectF(size * 0.26, size * 0.16, size * 0.48, size * 0.62));
  // The tick: the journal checked and exported.
  p.setBrush(QColor(67, 160, 71));
  p.drawEllipse(QRectF(size * 0.56, size * 0.56, size * 0.34, size * 0.34));
  p.setPen(QPen(Qt::white, size * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(size * 0.64, size * 0.73);
  tick.lineTo(size * 0.71, size * 0.80);
  tick.lineTo(size * 0.83, size * 0.66);
  // drawPath also fills an open path with the current brush, so the brush is cleared to leave only
  // the stroke.
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
  return pm;
}

QIcon AppIcon() {
  QIcon icon;
  // Each size is painted on its own rather than scaled from a large one, which keeps edges sharp
  // where the system asks for one of these.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(PaintAppIcon(size));
  return icon;
}

void PaintWelcomePicture(QPainter& p, const QRect& rect) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(rect.topLeft(), rect.bottomRight());
  sky.setColorAt(0, QColor(227, 238, 250));
  sky.setColorAt(1, QColor(187, 212, 240));
  p.fillRect(rect, sky);
  // A band of receipts across the left third, fading into the page.
  const double h = rect.height();
  for (int i = 0; i < 3; ++i) {
    // The left edges are at 18, 64 and 110, and each receipt is 70 wide, so each covers 24 pixels
    // of the one before.
    const QRectF r(rect.left() + 18 + i * 46, rect.top() + h * (0.16 + 0.08 * i), 70, h * 0.5);
    p.setOpacity(0.85 - 0.2 * i);
    PaintReceipt(p, r);
  }
  // The loop ends at opacity 0.45; the fade would otherwise be painted at less than half its
  // strength.
  p.setOpacity(1.0);
  // Painted last, to cover the receipts. In a picture 500 wide they show unchanged up to 140, fade
  // until 180 and lie under nearly opaque white from there on.
  QLinearGradient fade(rect.topLeft(), rect.topRight());
  fade.setColorAt(0.0, QColor(255, 255, 255, 0));
  fade.setColorAt(0.28, QColor(255, 255, 255, 0));
  fade.setColorAt(0.36, QColor(255, 255, 255, 225));
  fade.setColorAt(1.0, QColor(255, 255, 255, 235));
  p.fillRect(rect, fade);
  p.restore();
}

}  // namespace jornavo
