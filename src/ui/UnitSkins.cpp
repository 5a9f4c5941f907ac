// UnitSkins -- the five appearances of the program: a palette, a style sheet and the drawing of
// the check boxes, for every window.
#include "ui/UnitSkins.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace jornavo {

namespace {

struct TSkinColors {
  const char* window;        // page area and dialogs
  const char* text;          // normal text
  const char* bandTop;       // header and footer bands, gradient start
  const char* bandBottom;    // gradient end
  const char* bandText;      // texts on the bands
  const char* accent;        // buttons' hover / default border, selection, gauge
  const char* accentText;    // text on the accent colour
  const char* field;         // edit fields and lists
  const char* buttonTop;     // push buttons, gradient start
  const char* buttonBottom;  // gradient end
  const char* border;        // frames
  const char* disabledText;  // captions of commands that are not available
};

constexpr const char* FileNames[SkinCount] = {
    "Win10Modern.skn", "Win7.skn", "office2010_black_ok.skn", "SnowLeopard.skn", "Ubuntu.skn"};

constexpr TSkinColors Colors[SkinCount] = {
    // 0: flat and light, blue accent (a shade darker than #0078d7, whose white text on a
    // selected row stays a hair under 4.5:1).
    {"#ffffff", "#1f1f1f", "#ffffff", "#f3f3f3", "#1f1f1f", "#0078d6", "#ffffff", "#ffffff",
     "#f0f0f0", "#e5e5e5", "#c8c8c8", "#8a8a8a"},
    // 1: glassy blue bands, soft gradients.
    {"#f4f7fb", "#1e2b3a", "#dbe8f7", "#b9d1ee", "#0f2a4a", "#2f6d9e", "#ffffff", "#ffffff",
     "#f8fbff", "#dce8f5", "#8eaacb", "#7f8fa1"},
    // 2: black office look.
    {"#3b3b3b", "#f0f0f0", "#4a4a4a", "#1e1e1e", "#f5f5f5", "#e8a33d", "#1e1e1e", "#2b2b2b",
     "#5a5a5a", "#3a3a3a", "#6a6a6a", "#9a9a9a"},
    // 3: brushed aluminium.
    {"#ececec", "#202020", "#e6e6e6", "#b8b8b8", "#202020", "#2f66c4", "#ffffff", "#ffffff",
     "#fdfdfd", "#d6d6d6", "#9a9a9a", "#858585"},
    // 4: aubergine bands with orange accent.
    {"#f2f1f0", "#3c3c3c", "#5e2750", "#2c001e", "#ffffff", "#c7461a", "#ffffff", "#ffffff",
     "#f7f6f5", "#e3e1de", "#b4aba6", "#8c8580"},
};

const TSkinColors& Skin(int index) {
  return Colors[index >= 0 && index < SkinCount ? index : 0];
}

QColor C(const char* name) {
  return QColor(QLatin1String(name));
}

// `a` moved towards `b` by `t` (0..1).
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The scroll bar's handle and a check box's frame: between text and field, far enough from the
// field to stand out (about 3:1 and more in every appearance).
QColor HandleColor(const TSkinColors& c) {
  return Mix(C(c.field), C(c.text), 0.55);
}

}  // namespace

const char* SkinFileName(int index) {
  return index >= 0 && index < SkinCount ? FileNames[index] : "";
}

QPalette SkinPalette(int index) {
  const TSkinColors& c = Skin(index);
  const QColor window = C(c.window), text = C(c.text), field = C(c.field);
  const QColor button = Mix(C(c.buttonTop), C(c.buttonBottom), 0.5);
  QPalette p;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    const QColor shown = disabled ? C(c.disabledText) : text;
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, shown);
    p.setColor(group, QPalette::Base, field);
    p.setColor(group, QPalette::AlternateBase, Mix(field, text, 0.05));
    p.setColor(group, QPalette::Text, shown);
    p.setColor(group, QPalette::PlaceholderText, C(c.disabledText));
    p.setColor(group, QPalette::Button, button);
    p.setColor(group, QPalette::ButtonText, shown);
    p.setColor(group, QPalette::BrightText, C(c.accentText));
    p.setColor(group, QPalette::Highlight, C(c.accent));
    p.setColor(group, QPalette::HighlightedText, C(c.accentText));
    p.setColor(group, QPalette::ToolTipBase, field);
    p.setColor(group, QPalette::ToolTipText, text);
    p.setColor(group, QPalette::Link, C(c.accent));
    p.setColor(group, QPalette::Light, Mix(button, QColor(Qt::white), 0.5));
    p.setColor(group, QPalette::Midlight, Mix(button, QColor(Qt::white), 0.25));
    p.setColor(group, QPalette::Mid, C(c.border));
    p.setColor(group, QPalette::Dark, Mix(C(c.border), text, 0.3));
    p.setColor(group, QPalette::Shadow, Mix(C(c.border), QColor(Qt::black), 0.5));
  }
  return p;
}

QString SkinStyleSheet(int index) {
  if (index < 0 || index >= SkinCount) index = 0;
  const TSkinColors& c = Colors[index];
  const QString handle = HandleColor(c).name();
  QString css = QStringLiteral(
      "QWidget { color: %2; }"
      "QMainWindow, QDialog, QStackedWidget#PageControl, QWidget#Page { background: %1; }"
      "QWidget#HeaderBand, QWidget#FooterBand {"
      "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %4); }"
      "QWidget#HeaderBand { border-bottom: 1px solid %11; }"
      "QWidget#FooterBand { border-top: 1px solid %11; }"
      "QWidget#HeaderBand QLabel, QWidget#FooterBand QLabel { color: %5; background: transparent; }"
      "QLabel#LabelTitle { font-weight: bold; }"
      "QPushButton {"
      "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %9, stop:1 %10);"
      "  border: 1px solid %11; border-radius: 3px; padding: 4px 14px; min-width: 64px; }"
      "QPushButton:hover { border-color: %6; }"
      // The wider frame takes a pixel of padding, so a button keeps its size when it gets focus.
      "QPushButton:default, QPushButton:focus { border: 2px solid %6; padding: 3px 13px; }"
      "QPushButton:disabled, QToolButton:disabled { color: %12; }"
      // Only the program's own tool bars: the file dialogs' small fixed-size tool buttons would
      // lose their icons to this padding.
      "QToolBar QToolButton { background: transparent; border: 1px solid transparent;"
      "  border-radius: 3px; padding: 2px 6px; }"
      "QToolBar QToolButton:hover, QToolBar QToolButton:focus { border-color: %6; }"
      "QFileDialog QToolButton { background: transparent; border: 1px solid transparent;"
      "  padding: 0px; }"
      "QFileDialog QToolButton:hover, QFileDialog QToolButton:focus { border-color: %6; }"
      "QToolButton#HelpButton, QToolButton#WindowMenuButton { background: #1565c0;"
      "  color: #ffffff; font-weight: bold; border: 2px solid transparent; border-radius: 13px;"
      "  min-width: 22px; max-width: 22px; min-height: 22px; max-height: 22px; padding: 0px; }"
      // Reached with Tab, the round buttons get a white ring on their blue (5.7:1), which the
      // band's text colour would not give on every band.
      "QToolButton#HelpButton:focus, QToolButton#WindowMenuButton:focus { border-color: #ffffff; }"
      "QToolButton#HelpButton:hover, QToolButton#WindowMenuButton:hover { background: #1976d2; }"
      "QToolButton#WindowMenuButton::menu-indicator { image: none; width: 0px; }"
      "QLineEdit, QListWidget, QListView, QTreeView, QTreeWidget, QPlainTextEdit, QTextEdit {"
      "  background: %8; color: %2; border: 1px solid %11; padding: 1px;"
      "  selection-background-color: %6; selection-color: %7; }"
      // With the focus the frame doubles into the padding (the contents stay put): its inner
      // line stands against the field, where the accent reads in every appearance.
      "QLineEdit:focus, QListWidget:focus, QListView:focus, QTreeView:focus, QTreeWidget:focus,"
      "  QPlainTextEdit:focus { border: 2px solid %6; padding: 0px; }"
      "QComboBox:focus { border-color: %6; }"
      "QComboBox { background: %8; color: %2; border: 1px solid %11; border-radius: 3px;"
      "  padding: 2px 6px; min-height: 1.4em; }"
      "QComboBox QAbstractItemView { background: %8; color: %2; border: 1px solid %11;"
      "  selection-background-color: %6; selection-color: %7; }"
      "QHeaderView { background: %8; }"
      "QHeaderView::section {"
      "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %9, stop:1 %10);"
      "  color: %2; border: none; border-right: 1px solid %11; border-bottom: 1px solid %11;"
      "  padding: 3px 6px; }"
      "QGroupBox { border: 1px solid %11; border-radius: 3px; margin-top: 1.2em; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
      // The gauge's bar is a tint of the accent, so its percentage, drawn in the text colour,
      // reads on the bar and beside it alike.
      "QProgressBar { border: 1px solid %11; border-radius: 3px; background: %8;"
      "  text-align: center; color: %2; }"
      "QProgressBar::chunk { background: CHUNK; border-right: 1px solid %6; }"
      "QMenu { background: %8; color: %2; border: 1px solid %11; }"
      "QMenu::item:selected { background: %6; color: %7; }"
      "QMenu::item:disabled { color: %12; }"
      "QMenu::separator { height: 1px; background: %11; margin: 4px 6px; }"
      "QToolTip { background: %8; color: %2; border: 1px solid %11; padding: 2px; }"
      "QToolBar { background: transparent; border: none; }"
      "QSplitter::handle { background: %1; }"
      "QScrollArea#WelcomeScroll, QScrollArea#WelcomeScroll QLabel { background: transparent; }"
      // The welcome text scrolls with the keyboard, so Tab stops there and shows it.
      "QScrollArea#WelcomeScroll { border: 2px solid transparent; border-radius: 3px; }"
      "QScrollArea#WelcomeScroll:focus { border-color: %6; }"
      // Flat scroll bars without arrow buttons (as the desktop's own): a handle that stands out
      // from its track in every appearance.
      "QScrollBar { background: %8; border: none; margin: 0px; }"
      "QScrollBar:vertical { width: 12px; }"
      "QScrollBar:horizontal { height: 12px; }"
      "QScrollBar::handle { background: HANDLE; border-radius: 4px; margin: 2px; }"
      "QScrollBar::handle:vertical { min-height: 28px; }"
      "QScrollBar::handle:horizontal { min-width: 28px; }"
      "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %6; }"
      "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none;"
      "  background: none; }"
      "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
      "QAbstractScrollArea::corner { background: %8; }");
  css.replace(QLatin1String("HANDLE"), handle);
  css.replace(QLatin1String("CHUNK"), Mix(C(c.field), C(c.accent), 0.35).name());
  return css
      .arg(QLatin1String(c.window), QLatin1String(c.text), QLatin1String(c.bandTop),
           QLatin1String(c.bandBottom), QLatin1String(c.bandText), QLatin1String(c.accent),
           QLatin1String(c.accentText), QLatin1String(c.field), QLatin1String(c.buttonTop))
      .arg(QLatin1String(c.buttonBottom), QLatin1String(c.border), QLatin1String(c.disabledText));
}

namespace {

// Windows' own style on Windows (its controls, sizes and the system's icons), Fusion elsewhere.
QStyle* CreateBaseStyle() {
#ifdef Q_OS_WIN
  if (QStyle* native = QStyleFactory::create(QStringLiteral("windowsvista"))) return native;
#endif
  return QStyleFactory::create(QStringLiteral("Fusion"));
}

}  // namespace

TSkinStyle::TSkinStyle() : QProxyStyle(CreateBaseStyle()) {
  setObjectName(QStringLiteral("SkinStyle"));
  if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
    FPlain.reset(QStyleFactory::create(QStringLiteral("Fusion")));
}

TSkinStyle::~TSkinStyle() = default;

void TSkinStyle::SetSkin(int index) {
  FSkin = index >= 0 && index < SkinCount ? index : 0;
}

void TSkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  // Push buttons show their focus with the style sheet's frame; an inner one would double it.
  if (element == PE_FrameFocusRect && !qobject_cast<const QPushButton*>(widget)) {
    // The base style's focus frame is a pale tint of the selection colour (1.4:1 on white):
    // a frame in the text colour instead, which every appearance keeps readable on its ground.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(C(Skin(FSkin).text), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(option->rect).adjusted(0, 0, -1, -1));
    painter->restore();
    return;
  }
  if (FPlain) {
    // The native style draws these in the system's colours, whatever the appearance: a
    // disabled box's arrow fades below 3:1, and a selected list row gets the system's
    // selection under the appearance's text colour. Drawn as on Linux instead.
    switch (element) {
      case PE_IndicatorArrowUp:
      case PE_IndicatorArrowDown:
      case PE_IndicatorArrowLeft:
      case PE_IndicatorArrowRight:
        FPlain->drawPrimitive(element, option, painter, widget);
        return;
      case PE_PanelItemViewItem:
        QCommonStyle::drawPrimitive(element, option, painter, widget);
        return;
      default:
        break;
    }
  }
  if (element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const TSkinColors& c = Skin(FSkin);
  const bool enabled = option->state & State_Enabled;
  const bool on = option->state & State_On;
  const bool partial = option->state & State_NoChange;
  const QColor frame = enabled ? HandleColor(c) : C(c.border);
  QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal side = std::min(box.width(), box.height());
  box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const bool filled = (on || partial) && enabled;
  painter->setPen(QPen(filled ? C(c.accent) : frame, 1.2));
  painter->setBrush(filled ? C(c.accent) : C(c.field));
  painter->drawRoundedRect(box, 2, 2);
  const QColor mark = enabled ? (filled ? C(c.accentText) : C(c.text)) : C(c.disabledText);
  painter->setPen(
      QPen(mark, std::max<qreal>(1.6, side / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter->setBrush(Qt::NoBrush);
  if (partial) {
    painter->drawLine(QPointF(box.left() + side * 0.25, box.center().y()),
                      QPointF(box.right() - side * 0.25, box.center().y()));
  } else if (on) {
    QPainterPath tick;
    tick.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
    tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
    tick.lineTo(box.left() + side * 0.78, box.top() + side * 0.30);
    painter->drawPath(tick);
  }
  painter->restore();
}

void TSkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  // A list row the common way (as Fusion draws it): selection in the appearance's accent with
  // its text colour, the row's check box through drawPrimitive above.
  if (FPlain && element == CE_ItemViewItem) {
    QCommonStyle::drawControl(element, option, painter, widget);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

}  // namespace jornavo
