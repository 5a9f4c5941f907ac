// bsMisc -- the program's own message box: five kinds, twelve buttons, dialog-unit layout.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QPushButton;

namespace jornavo {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// In their fixed order; a set of buttons is a bit mask of these numbers.
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose,
};
constexpr int MsgDlgButtonCount = 12;

using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons Btn(TMsgDlgBtn b) {
  return 1u << b;
}

// Results a button closes the box with.
enum TModalResult {
  mrNone = 0,
  mrOK = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrClose = 8,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14,
};

// The control name and result of each button ("Help" gives no result: it does not close).
const char* MsgDlgButtonName(TMsgDlgBtn b);
int MsgDlgButtonResult(TMsgDlgBtn b);

// The title of the custom kind: the application title, untranslated (the language switch sets it).
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

class TMessageFormLocalized : public QDialog {
  Q_OBJECT
 public:
  explicit TMessageFormLocalized(QWidget* owner);

  QString myMessage;

  // The buttons in their row, left to right.
  const std::vector<QPushButton*>& Buttons() const { return FButtons; }
  QPushButton* DefaultButton() const { return FDefault; }
  QPushButton* CancelButton() const { return FCancel; }

 public slots:
  void reject() override;  // Escape: the cancel button's result, or nothing

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend std::unique_ptr<TMessageFormLocalized> CreateMessageFormLocalized(const QString&,
                                                                           TMsgDlgType,
                                                                           TMsgDlgButtons, int);
  std::vector<QPushButton*> FButtons;
  QPushButton* FDefault = nullptr;
  QPushButton* FCancel = nullptr;
};

// Builds the box without showing it (the caller shows it modally).
std::unique_ptr<TMessageFormLocalized> CreateMessageFormLocalized(const QString& text,
                                                                  TMsgDlgType kind,
                                                                  TMsgDlgButtons buttons,
                                                                  int defaultButton);

// Shows the box modally; the result of the button that closed it. Only the buttons asked for
// are shown: warnings and errors get no extra button.
int MessageDlgLocalized(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int defaultButton, int helpContext);
void ShowInfoMessage(const QString& text);
void ShowErrorMessage(const QString& text);

}  // namespace jornavo
