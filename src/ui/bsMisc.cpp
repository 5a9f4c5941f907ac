// bsMisc -- the program's own message box: five kinds, twelve buttons, dialog-unit layout.
#include "ui/bsMisc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <map>
#include <utility>

#include "app/UnitTranslate.h"
#include "ui/UnitQtText.h"

namespace jornavo {

namespace {

// Builds a message box from a text, a kind and a set of buttons, placed by hand in units of the
// dialog font. MessageDlgLocalized has CreateMessageFormLocalized measure the contents, fix the
// window size, place the children and choose the default and cancel buttons, then runs the box and
// returns its result code. The buttons carry their codes in the ModalResult property, which reject
// and closeEvent read back through FCancel. The application title stored here is the caption of
// the custom kind, so it must be set before such a box is created.
struct TButtonInfo {
  const char* name;
  int result;
};

// Indexed directly by the button's enum value, so the rows must keep the order of TMsgDlgBtn.
constexpr TButtonInfo ButtonInfo[MsgDlgButtonCount] = {
    {"Yes", mrYes},           {"No", mrNo},       {"OK", mrOK},
    {"Cancel", mrCancel},     {"Abort", mrAbort}, {"Retry", mrRetry},
    {"Ignore", mrIgnore},     {"All", mrAll},     {"NoToAll", mrNoToAll},
    {"YesToAll", mrYesToAll}, {"Help", mrNone},   {"Close", mrClose},
};

QString ButtonCaption(TMsgDlgBtn b) {
  switch (b) {
    case mbYes:
      return Q(Translate("&Ja"));
    case mbNo:
      return Q(Translate("&Nein"));
    case mbOK:
      return Q(Translate("OK"));
    case mbCancel:
      return Q(Translate("Abbrechen"));
    case mbAbort:
      // Differs from the mbCancel caption only by the mnemonic mark, which makes it a separate
      // dictionary key.
      return Q(Translate("&Abbrechen"));
    case mbRetry:
      return Q(Translate("&Wiederholen"));
    case mbIgnore:
      return Q(Translate("&Ignorieren"));
    case mbAll:
      return Q(Translate("&Alle"));
    case mbNoToAll:
      return Q(Translate("&Alle Nein"));
    case mbYesToAll:
      return Q(Translate("A&lle Ja"));
    case mbHelp:
      // This button gets no click handler in CreateMessageFormLocalized, so pressing it does not
      // close the box.
      return Q(Translate("Print"));
    case mbClose:
      return Q(Translate("S&chließen"));
  }
  return QString();
}

// The text whose width sizes the button: the "Help" slot is measured by its usual caption.
QString MeasuredCaption(TMsgDlgBtn b) {
  return b == mbHelp ? Q(Translate("&Hilfe")) : ButtonCaption(b);
}

QString KindCaption(TMsgDlgType kind) {
  switch (kind) {
    case mtWarning:
      return Q(Translate("Warnung"));
    case mtError:
      return Q(Translate("Fehler"));
    case mtInformation:
      return Q(Translate("Informationen"));
    case mtConfirmation:
      return Q(Translate("Bestätigen"));
    case mtCustom:
      return ApplicationTitle();
  }
  return QString();
}

// Returns false for a kind without an icon and leaves the output untouched, so test the result
// before using it.
bool KindIcon(TMsgDlgType kind, QStyle::StandardPixmap& icon) {
  switch (kind) {
    case mtWarning:
      icon = QStyle::SP_MessageBoxWarning;
      return true;
    case mtError:
      icon = QStyle::SP_MessageBoxCritical;
      return true;
    case mtInformation:
      icon = QStyle::SP_MessageBoxInformation;
      return true;
    case mtConfirmation:
      icon = QStyle::SP_MessageBoxQuestion;
      return true;
    case mtCustom:
      return false;
  }
  return false;
}

// Rounded v * numerator / denominator, as dialog units convert.
int MulDiv(int v, int numerator, int denominator) {
  const long long p = static_cast<long long>(v) * numerator;
  // Adding half the denominator, with the sign of the product, rounds halves away from zero: 10 *
  // 7 / 4 is 17.5, computed as (70 + 2) / 4 = 18. The denominator must be positive.
  return static_cast<int>((p + (p >= 0 ? denominator / 2 : -denominator / 2)) / denominator);
}

// A caption's single-line width without its mnemonic marks.
int CaptionWidth(const QFontMetrics& fm, QString caption) {
  // Doubled marks stand for a literal ampersand and are parked as a control character while the
  // single ones are removed: "A && &B" is measured as "A & B".
  caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return fm.horizontalAdvance(caption);
}

// Caption widths are measured once per button and caption for the whole program run.
int CachedCaptionWidth(const QFontMetrics& fm, TMsgDlgBtn b) {
  static std::map<std::pair<int, QString>, int> widths;
  // The caption is part of the key, so a change of language leads to a new measurement instead of
  // a stale width.
  const QString caption = MeasuredCaption(b);
  const auto key = std::make_pair(static_cast<int>(b), caption);
  auto it = widths.find(key);
  if (it == widths.end()) it = widths.emplace(key, CaptionWidth(fm, caption)).first;
  return it->second;
}

QString& AppTitleStore() {
  static QString title;
  return title;
}

}  // namespace

// There is no range check; the value must be one of the table's buttons.
const char* MsgDlgButtonName(TMsgDlgBtn b) {
  return ButtonInfo[b].name;
}
int MsgDlgButtonResult(TMsgDlgBtn b) {
  return ButtonInfo[b].result;
}

void SetApplicationTitle(const QString& title) {
  AppTitleStore() = title;
}
QString ApplicationTitle() {
  return AppTitleStore();
}

TMessageFormLocalized::TMessageFormLocalized(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("MessageForm"));
  // The font must be set before the form is measured, since CreateMessageFormLocalized derives its
  // units from it.
  setFont(QApplication::font("QMessageBox"));
  setLayoutDirection(QApplication::layoutDirection());
}

void TMessageFormLocalized::reject() {
  // Escape ends up here. Without a cancel button it does nothing: a box with Abort, Retry and
  // Ignore stays open until a button or the title bar closes it.
  if (FCancel) done(FCancel->property("ModalResult").toInt());
}

void TMessageFormLocalized::closeEvent(QCloseEvent* event) {
  // The title bar's close button closes like the cancel button; without one, as "Cancel".
  event->accept();
  // QDialog's own handler would go through reject, which cannot close a box that has no cancel
  // button, so done is called directly.
  done(FCancel ? FCancel->property("ModalResult").toInt() : static_cast<int>(mrCancel));
}

// Returns a finished box that is not yet shown. The caller owns it, and the box owns its labels
// and buttons.
std::unique_ptr<TMessageFormLocalized> CreateMessageFormLocalized(const QString& text,
                                                                  TMsgDlgType kind,
                                                                  TMsgDlgButtons buttons,
                                                                  int defaultButton) {
  auto form = std::make_unique<TMessageFormLocalized>(QApplication::activeWindow());
  form->myMessage = text;
  form->setSizeGripEnabled(false);

  const QFontMetrics fm(form->font());
  const int avgWidth =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
      52;
  const int charHeight = fm.height();
  // A horizontal unit is a quarter of the average letter width, a vertical one an eighth of the
  // font height. With 7 by 16 pixels, dluX(8) is 14 and dluY(14) is 28.
  auto dluX = [&](int v) { return MulDiv(v, avgWidth, 4); };
  auto dluY = [&](int v) { return MulDiv(v, charHeight, 8); };
  const int horzMargin = dluX(8), vertMargin = dluY(8);
  const int horzSpacing = dluX(10), vertSpacing = dluY(10);
  const int buttonHeight = dluY(14), buttonSpacing = dluX(4);

  std::vector<TMsgDlgBtn> members;
  // Walking the enum fixes the order of the buttons on screen, which is also the order
  // defaultButton counts in.
  for (int b = 0; b < MsgDlgButtonCount; ++b) {
    if (buttons & Btn(static_cast<TMsgDlgBtn>(b))) members.push_back(static_cast<TMsgDlgBtn>(b));
  }

  // All buttons share one width, at least 75 units and enough for the widest caption plus 8
  // pixels.
  int buttonWidth = dluX(75);
  for (TMsgDlgBtn b : members)
    buttonWidth = std::max(buttonWidth, CachedCaptionWidth(fm, b) + 8);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // Text wraps at half the screen width, 960 pixels on a 1920 pixel screen; the rectangle's height
  // grows with the lines.
  const QRect textRect = fm.boundingRect(QRect(0, 0, screenRect.width() / 2, 0),
                                         Qt::TextWordWrap | Qt::TextExpandTabs, text);
  QStyle::StandardPixmap iconId{};
  const bool hasIcon = KindIcon(kind, iconId);
  const int iconTextWidth = hasIcon ? 32 + horzSpacing : 0;
  const int contentWidth = textRect.width() + iconTextWidth;
  const int contentHeight = hasIcon ? std::max(32, textRect.height()) : textRect.height();

  const int n = static_cast<int>(members.size());
  // An empty set needs its own case, as the formula would give a negative width. Two buttons of
  // 131 pixels with a gap of 7 take 269.
  const int buttonGroupWidth = n > 0 ? n * buttonWidth + (n - 1) * buttonSpacing : 0;
  const int clientWidth = std::max(contentWidth, buttonGroupWidth) + 2 * horzMargin;
  // Margin, contents, gap, buttons, margin from top to bottom; the buttons' y below relies on the
  // same sum.
  const int clientHeight = buttonHeight + contentHeight + vertSpacing + 2 * vertMargin;
  form->setFixedSize(clientWidth, clientHeight);
  form->move(screenRect.center() - QPoint(clientWidth / 2, clientHeight / 2));
  form->setWindowTitle(KindCaption(kind));

  const bool rtl = form->layoutDirection() == Qt::RightToLeft;
  auto place = [&](QWidget* w, int x, int y, int width, int height) {
    // Right-to-left layouts mirror x within the window: at a client width of 400, a 32 pixel icon
    // at 14 moves to 354. Position every child through this helper.
    w->setGeometry(rtl ? clientWidth - x - width : x, y, width, height);
  };
  if (hasIcon) {
    auto* image = new QLabel(form.get());
    image->setObjectName(QStringLiteral("Image"));
    image->setPixmap(form->style()->standardIcon(iconId).pixmap(32, 32));
    place(image, horzMargin, vertMargin, 32, 32);
  }
  auto* message = new QLabel(form.get());
  message->setObjectName(QStringLiteral("Message"));
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  message->setText(text);
  place(message, iconTextWidth + horzMargin, vertMargin, textRect.width() + 1, textRect.height());

  // Default: the n-th button of the set, else OK, Yes or Retry; Escape: Cancel, No or OK.
  TMsgDlgBtn defaultId = mbRetry;
  bool defaultChosen = false;
  // Counted from 1 among the buttons present: with Yes, No and Cancel, 2 selects No. Zero or a
  // number beyond the set falls back to the choice below.
  if (defaultButton > 0 && defaultButton <= n) {
    defaultId = members[static_cast<size_t>(defaultButton - 1)];
    defaultChosen = true;
  }
  if (!defaultChosen) {
    if (buttons & Btn(mbOK)) {
      defaultId = mbOK;
    } else if (buttons & Btn(mbYes)) {
      defaultId = mbYes;
    }
  }
  // The chosen id may be absent from the set; FCancel then stays null, which reject and closeEvent
  // allow for.
  const TMsgDlgBtn cancelId = (buttons & Btn(mbCancel)) ? mbCancel
                              : (buttons & Btn(mbNo))   ? mbNo
                                                        : mbOK;

  int x = (clientWidth - buttonGroupWidth) / 2;
  const int y = contentHeight + vertMargin + vertSpacing;
  TMessageFormLocalized* raw = form.get();
  for (TMsgDlgBtn b : members) {
    auto* button = new QPushButton(ButtonCaption(b), raw);
    button->setObjectName(QString::fromLatin1(MsgDlgButtonName(b)));
    button->setProperty("ModalResult", MsgDlgButtonResult(b));
    place(button, x, y, buttonWidth, buttonHeight);
    x += buttonWidth + buttonSpacing;
    if (b != mbHelp) {
      const int result = MsgDlgButtonResult(b);
      QObject::connect(button, &QPushButton::clicked, raw, [raw, result] { raw->done(result); });
    }
    if (b == defaultId) {
      button->setDefault(true);
      raw->FDefault = button;
    }
    if (b == cancelId) raw->FCancel = button;
    raw->FButtons.push_back(button);
  }
  // Null when the set holds none of the default candidates, for instance a lone Close button with
  // defaultButton 0.
  if (raw->FDefault) raw->FDefault->setFocus();
  return form;
}

int MessageDlgLocalized(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int defaultButton, int helpContext) {
  auto form = CreateMessageFormLocalized(text, kind, buttons, defaultButton);
  form->setProperty("HelpContext", helpContext);
  // The form is still alive while exec runs and is destroyed on return, so only the result code
  // leaves this function.
  return form->exec();
}

void ShowInfoMessage(const QString& text) {
  MessageDlgLocalized(text, mtInformation, Btn(mbOK), 0, 0);
}

void ShowErrorMessage(const QString& text) {
  MessageDlgLocalized(text, mtError, Btn(mbOK), 0, 0);
}

}  // namespace jornavo
