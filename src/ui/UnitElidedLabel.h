// UnitElidedLabel -- a one-line label that shortens its text in the middle instead of widening
// its window (the progress line names whole journal paths).
#pragma once

#include <QLabel>

namespace jornavo {

class TElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TElidedLabel(QWidget* parent);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace jornavo
