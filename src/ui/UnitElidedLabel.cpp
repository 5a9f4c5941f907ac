// UnitElidedLabel -- a one-line label that shortens its text in the middle instead of widening
// its window (the progress line names whole journal paths).
#include "ui/UnitElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace jornavo {

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize TElidedLabel::minimumSizeHint() const {
  return QSize(0, QLabel::minimumSizeHint().height());
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  // The start ("Lese Datei") and the end (the file's own folder and name) say the most.
  QPainter painter(this);
  const QRect area = contentsRect();
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
  style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                        shown, foregroundRole());
}

}  // namespace jornavo
