// UnitMainFrmTexts -- the main window's texts in the interface language: captions, the header
// of each page and the footer buttons with their access keys.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "ui/UnitWelcomePage.h"

#ifndef JORNAVO_PRODUCT_VERSION
#define JORNAVO_PRODUCT_VERSION "0.0.0"
#endif

namespace jornavo {

void TMainFrm::RetranslateUi() {
  UpdateCaption();
  UpdateHeader();
  UpdateNextCaption();
  UpdateFooterButtons();
  FWelcomePage->Retranslate();
  FSDCardText->setText(
      Q(Translate("Sofern noch nicht geschehen, legen Sie bitte die SD-Karte ein.")) +
      QLatin1Char('\n') +
      Q(Translate("Wählen Sie <Weiter>, um mit dem nächsten Schritt fortzufahren.")));
  FFileListTitle->setText(Q(Translate("Gefunden Dateien")));
  UpdateSourceHint();
  ActAll->setText(Q(Translate("Alle")));
  ActAll->setToolTip(Q(Translate("Alle Dateien auswählen")));
  ActNone->setText(Q(Translate("Keine")));
  ActNone->setToolTip(Q(Translate("Keine Datei auswählen")));
  FDestLabel->setText(Q(Translate("Ziel&pfad")));
  FDestButton->setText(Q(Translate("&Verzeichnis wählen")));
  FBrowseAction->setToolTip(Q(Translate("Verzeichnis wählen")));
  FOpenDestCheck->setText(Q(Translate("Zielordner nach &Abschluss öffnen")));
  FBtnSetPassword->setText(Q(Translate("Archiv&passwort festlegen...")));
  FBtnOpenReport->setText(Q(Translate("&Prüfprotokoll öffnen")));
  ActSaveLog->setText(Q(Translate("Speichern unter")));
  ActSaveLog->setToolTip(Q(Translate("Das Protokoll unter neuem Namen speichern")));
  ActShowLogFolder->setText(Q(Translate("Ordner anzeigen")));
  ActShowLogFolder->setToolTip(Q(Translate("Den Ordner für die Protokolldateien öffnen")));
  FHelpButton->setToolTip(Q(Translate("Kurzanleitung aufrufen")));
  FMenuButton->setToolTip(Q(Translate("Fenstermenü")));
  FLanguageMenu->setTitle(Q(Translate("Sprache auswählen")));
  Deutsch1->setText(Q(Translate("Deutsch")));
  Englisch1->setText(Q(Translate("Englisch")));
  ActSelectSkin->setText(Q(Translate("Oberfläche auswählen")));
  if (CurrentPage() == pgCheck) FillSummary();
}

void TMainFrm::UpdateCaption() {
  const QString caption = Q(AppTitle) + QLatin1Char(' ') + QLatin1String(JORNAVO_PRODUCT_VERSION);
  FWelcomePage->LabelCompanyTitle->setText(caption);
  if (FExtractCaption) {
    setWindowTitle(caption + QLatin1String(" [") + Q(Translate("Extraktionsmodus")) +
                   QLatin1Char(']'));
  } else {
    setWindowTitle(caption);
  }
}

void TMainFrm::UpdateHeader() {
  switch (CurrentPage()) {
    case pgWelcome:
      LabelTitle->setText(Q(Translate("Datenträgerüberlassung nach GoBD")));
      LabelSubTitle->setText(
          Q(Translate("Bitte wählen Sie <Weiter>, um mit der Bereitstellung zubeginnen.")));
      break;
    case pgSDCard:
      LabelTitle->setText(Q(Translate("SD-Karte")));
      LabelSubTitle->setText(Q(Translate("Ist die SD-Karte eingelegt?")));
      break;
    case pgFiles:
      LabelTitle->setText(Q(Translate("Dateiauswahl")));
      LabelSubTitle->setText(Q(Translate("Bitte wählen Sie die gewünschten Dateien aus.")));
      break;
    case pgDestination:
      LabelTitle->setText(Q(Translate("Zielverzeichnis festlegen")));
      LabelSubTitle->setText(Q(Translate("Geben Sie bitte den Speicherpfad an.")));
      break;
    case pgCheck:
      LabelTitle->setText(Q(Translate("Abschließende Prüfung")));
      LabelSubTitle->setText(Q(Translate("Bitte überprüfen Sie Ihre Angaben.")));
      break;
    case pgRun:
      if (FShowingLog) {
        LabelTitle->setText(Q(Translate("Protokollansicht")));
        LabelSubTitle->setText(Q(Translate("Datenbereitstellung beendet.")));
      } else {
        LabelTitle->setText(Q(Translate("Datenbereitstellung")));
        LabelSubTitle->setText(Q(Translate("Die Dateien werden nun gelesen und konvertiert.")));
      }
      break;
    default:
      break;
  }
}

void TMainFrm::UpdateNextCaption() {
  UpdateFooterButtons();
}

namespace {

// The caption with an access key: the first letter of it that no earlier button took.
QString WithMnemonic(const QString& caption, QString& taken) {
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i].toLower();
    if (!c.isLetter() || taken.contains(c)) continue;
    taken += c;
    return caption.left(i) + QLatin1Char('&') + caption.mid(i);
  }
  return caption;
}

}  // namespace

// The footer's captions for the page and the run, with access keys that do not clash in either
// language, and one width for all of them so no button moves when a caption changes.
void TMainFrm::UpdateFooterButtons() {
  QString nextCaption;
  switch (CurrentPage()) {
    case pgCheck:
      nextCaption = Q(Translate("Ausführen"));
      break;
    case pgRun:
      nextCaption = Q(Translate("Nächste Karte"));
      break;
    default:
      nextCaption = Q(Translate("Weiter"));
      break;
  }
  const QString closeCaption = FRunning ? Q(Translate("Abbrechen")) : Q(Translate("Beenden"));
  // "Zurück" and "Beenden" choose first: their keys stay the same on every page, and the
  // changing caption of the middle button takes a letter they left.
  QString taken;
  FBtnBack->setText(WithMnemonic(Q(Translate("Zurück")), taken));
  FBtnClose->setText(WithMnemonic(closeCaption, taken));
  FBtnNext->setText(WithMnemonic(nextCaption, taken));

  int width = 0;
  const QFontMetrics metrics(FBtnNext->font());
  for (const char* caption :
       {"Zurück", "Weiter", "Ausführen", "Nächste Karte", "Beenden", "Abbrechen"}) {
    width = std::max(width, metrics.horizontalAdvance(Q(Translate(caption))));
  }
  for (QPushButton* button : {FBtnBack, FBtnNext, FBtnClose}) {
    // Room for the style's padding and frame around the widest caption.
    button->setMinimumWidth(width + 40);
  }
}

}  // namespace jornavo
