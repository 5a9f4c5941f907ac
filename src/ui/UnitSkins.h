// UnitSkins -- the five appearances of the program: a palette, a style sheet and the drawing of
// the check boxes, for every window.
#pragma once

#include <QPalette>
#include <QProxyStyle>
#include <QString>
#include <memory>

namespace jornavo {

constexpr int SkinCount = 5;

// The skin's file name as it is known in the settings history ("Win10Modern.skn", ...).
const char* SkinFileName(int index);

// The style sheet of appearance `index` (0 to SkinCount - 1).
QString SkinStyleSheet(int index);

// The palette of appearance `index`: what the toolkit's own widgets (file dialogs, tool tips,
// menus, scroll bars) are drawn with where the style sheet does not reach.
QPalette SkinPalette(int index);

// The program's style: Windows' own on Windows, Fusion elsewhere, with check boxes (also those
// of list entries) drawn in the appearance's colours, so an unticked box stands out on dark and
// light ground alike. Where Windows' style ignores the appearance's colours (arrows, list
// rows), those parts are drawn as Fusion draws them.
class TSkinStyle : public QProxyStyle {
  Q_OBJECT
 public:
  TSkinStyle();
  ~TSkinStyle() override;
  void SetSkin(int index);
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;

 private:
  int FSkin = 0;
  std::unique_ptr<QStyle> FPlain;  // Fusion, beside a base style that is not Fusion
};

}  // namespace jornavo
