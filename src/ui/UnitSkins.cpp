// UnitSkins -- the five appearances of the program, each a style sheet for every window.
#include "ui/UnitSkins.h"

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
    // 0: flat and light, blue accent.
    {"#ffffff", "#1f1f1f", "#ffffff", "#f3f3f3", "#1f1f1f", "#0078d7", "#ffffff", "#ffffff",
     "#f0f0f0", "#e5e5e5", "#c8c8c8", "#a0a0a0"},
    // 1: glassy blue bands, soft gradients.
    {"#f4f7fb", "#1e2b3a", "#dbe8f7", "#b9d1ee", "#0f2a4a", "#3c7fb1", "#ffffff", "#ffffff",
     "#f8fbff", "#dce8f5", "#8eaacb", "#93a3b5"},
    // 2: black office look.
    {"#3b3b3b", "#f0f0f0", "#4a4a4a", "#1e1e1e", "#f5f5f5", "#e8a33d", "#1e1e1e", "#2b2b2b",
     "#5a5a5a", "#3a3a3a", "#202020", "#7a7a7a"},
    // 3: brushed aluminium.
    {"#ececec", "#202020", "#e6e6e6", "#b8b8b8", "#202020", "#3875d7", "#ffffff", "#ffffff",
     "#fdfdfd", "#d6d6d6", "#9a9a9a", "#a0a0a0"},
    // 4: aubergine bands with orange accent.
    {"#f2f1f0", "#3c3c3c", "#5e2750", "#2c001e", "#ffffff", "#e95420", "#ffffff", "#ffffff",
     "#f7f6f5", "#e3e1de", "#b4aba6", "#a8a19c"},
};

}  // namespace

const char* SkinFileName(int index) {
  return index >= 0 && index < SkinCount ? FileNames[index] : "";
}

QString SkinStyleSheet(int index) {
  if (index < 0 || index >= SkinCount) index = 0;
  const TSkinColors& c = Colors[index];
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
      "QPushButton:default { border: 2px solid %6; }"
      "QPushButton:disabled, QToolButton:disabled { color: %12; }"
      // Only the program's own tool bars: the file dialogs' small fixed-size tool buttons would
      // lose their icons to this padding.
      "QToolBar QToolButton { background: transparent; border: 1px solid transparent;"
      "  border-radius: 3px; padding: 2px 6px; }"
      "QToolBar QToolButton:hover { border-color: %6; }"
      "QFileDialog QToolButton { background: transparent; border: none; padding: 0px; }"
      "QToolButton#HelpButton, QToolButton#WindowMenuButton { background: #1565c0;"
      "  color: #ffffff; font-weight: bold; border-radius: 11px; min-width: 22px;"
      "  max-width: 22px; min-height: 22px; max-height: 22px; padding: 0px; }"
      "QToolButton#WindowMenuButton::menu-indicator { image: none; width: 0px; }"
      "QLineEdit, QListWidget, QTreeView, QTreeWidget, QPlainTextEdit {"
      "  background: %8; color: %2; border: 1px solid %11;"
      "  selection-background-color: %6; selection-color: %7; }"
      "QGroupBox { border: 1px solid %11; border-radius: 3px; margin-top: 1.2em; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
      "QProgressBar { border: 1px solid %11; border-radius: 3px; background: %8;"
      "  text-align: center; color: %2; }"
      "QProgressBar::chunk { background: %6; }"
      "QMenu { background: %1; border: 1px solid %11; }"
      "QMenu::item:selected { background: %6; color: %7; }"
      "QToolBar { background: transparent; border: none; }");
  return css
      .arg(QLatin1String(c.window), QLatin1String(c.text), QLatin1String(c.bandTop),
           QLatin1String(c.bandBottom), QLatin1String(c.bandText), QLatin1String(c.accent),
           QLatin1String(c.accentText), QLatin1String(c.field), QLatin1String(c.buttonTop))
      .arg(QLatin1String(c.buttonBottom), QLatin1String(c.border), QLatin1String(c.disabledText));
}

}  // namespace jornavo
