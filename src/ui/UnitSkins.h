// UnitSkins -- the five appearances of the program: a palette, a style sheet and the drawing of
// the check boxes, for every window.
#pragma once

#include <QPalette>
#include <QProxyStyle>
#include <QString>

namespace jornavo {

constexpr int SkinCount = 5;

// The skin's file name as it is known in the settings history ("Win10Modern.skn", ...).
const char* SkinFileName(int index);

// The style sheet of appearance `index` (0 to SkinCount - 1).
QString SkinStyleSheet(int index);

// The palette of appearance `index`: what the toolkit's own widgets (file dialogs, tool tips,
// menus, scroll bars) are drawn with where the style sheet does not reach.
QPalette SkinPalette(int index);

// The program's style: Fusion, with check boxes (also those of list entries) drawn in the
// appearance's colours, so an unticked box stands out on dark and light ground alike.
class TSkinStyle : public QProxyStyle {
  Q_OBJECT
 public:
  TSkinStyle();
  void SetSkin(int index);
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

 private:
  int FSkin = 0;
};

}  // namespace jornavo
