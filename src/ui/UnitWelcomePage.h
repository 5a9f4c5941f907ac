// UnitWelcomePage -- the wizard's first page: the picture that links to the maker, title and text.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace jornavo {

class TWelcomePage : public QWidget {
  Q_OBJECT
 public:
  explicit TWelcomePage(QWidget* parent);

  QLabel* LabelCompanyTitle = nullptr;
  QLabel* WelcomeText = nullptr;
  QCheckBox* CheckDontShow = nullptr;  // "Diese Seite nicht mehr anzeigen"

  void Retranslate();
  // Whether the picture leads to the maker's web site (the pointer shows it).
  void SetLinked(bool linked);

 signals:
  void PictureClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace jornavo
