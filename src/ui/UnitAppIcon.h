// UnitAppIcon -- the program's icon and the welcome picture, painted so no image file is needed.
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRect;

namespace jornavo {

QPixmap PaintAppIcon(int size);
QIcon AppIcon();
// The welcome page's picture: a receipt roll turning into a data folder, over `rect`.
void PaintWelcomePicture(QPainter& painter, const QRect& rect);

}  // namespace jornavo
