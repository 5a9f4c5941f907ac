// UnitWelcomePage -- the wizard's first page: the picture that links to the maker, title and text.
#include "ui/UnitWelcomePage.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/UnitTranslate.h"
#include "ui/UnitAppIcon.h"
#include "ui/UnitQtText.h"

namespace jornavo {

// Builds a page that paints a picture onto itself and stacks a title, a scrolling text and a check
// box over it, clear of the left 230 pixels. The constructor leaves the widgets without text;
// Retranslate fills the body text and the check box caption and has to run again after a change of
// language, while the title label gets no text here. A left click that reaches the page leaves as
// the PictureClicked signal. SetLinked changes only the pointer, so the signal is emitted whether
// or not the page is linked.
TWelcomePage::TWelcomePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("WelcomePage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(230, 14, 18, 10);
  LabelCompanyTitle = new QLabel(this);
  LabelCompanyTitle->setObjectName(QStringLiteral("LabelCompanyTitle"));
  LabelCompanyTitle->setTextFormat(Qt::PlainText);
  QFont titleFont = LabelCompanyTitle->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  LabelCompanyTitle->setFont(titleFont);
  WelcomeText = new QLabel(this);
  WelcomeText->setObjectName(QStringLiteral("WelcomeText"));
  WelcomeText->setTextFormat(Qt::PlainText);
  WelcomeText->setWordWrap(true);
  WelcomeText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  CheckDontShow = new QCheckBox(this);
  CheckDontShow->setObjectName(QStringLiteral("CheckDontShow"));
  // A child without a cursor of its own inherits the page's, so the hand set by SetLinked would
  // otherwise show over the check box too.
  CheckDontShow->setCursor(Qt::ArrowCursor);
  // In a small window the text scrolls rather than being cut off mid-sentence.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("WelcomeScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The label follows the viewport's width, so its text wraps there and only its height can
  // outgrow the view; that is why no horizontal bar is needed.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  // The scroll area becomes the label's owner here; WelcomeText remains a plain pointer for
  // setting the text.
  scroll->setWidget(WelcomeText);
  layout->addWidget(LabelCompanyTitle);
  layout->addSpacing(6);
  layout->addWidget(scroll, 1);
  layout->addWidget(CheckDontShow);
}

// The line breaks between the paragraphs stay outside the Translate literals, so changing the
// spacing leaves the dictionary keys untouched.
void TWelcomePage::Retranslate() {
  // Each text stays on one line: the dictionary check reads Translate literals line by line.
  // clang-format off
  const QString text =
      Q(Translate("Mithilfe dieses Assistenten ist es möglich, das elektronische Journal Ihrer Kassen so aufzubereiten, dass es im Sinne der Datenträgerüberlassung nach den Grundsätzen zum Datenzugriff und zur Prüfbarkeit digitaler Unterlagen (GoBD) konvertiert und gespeichert wird und somit den Finanzbehörden zur Verfügung gestellt werden kann. ")) +
      QLatin1String("\n\n") +
      Q(Translate("Bitte achten Sie darauf, dass sich ihre Kassen im deutschen Fiskalmodus (GoBD-Verordnung) befinden. Sie finden die Anleitung zur Einstellung der GoBD-Verordnung hinsichtlich Registrierkassen auf dem zweiseitigen Hinweisblatt, das der Kasse bei Auslieferung beiliegt. ")) +
      QLatin1String("\n") +
      Q(Translate("Weitere Informationen entnehmen Sie bitte der integrierten Kurzanleitung. Diese erreichen Sie über den blauen Fragezeichen-Button in der Fensterleiste.")) +
      QLatin1String("\n\n") +
      Q(Translate("Bitte wählen Sie <Weiter>, um mit der Bereitstellung zu beginnen."));
  // clang-format on
  WelcomeText->setText(text);
  CheckDontShow->setText(Q(Translate("Diese Seite nicht mehr anzeigen")));
}

void TWelcomePage::SetLinked(bool linked) {
  // A hand only where a click leads somewhere.
  setCursor(linked ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TWelcomePage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintWelcomePicture(p, rect());
}

void TWelcomePage::mouseReleaseEvent(QMouseEvent* event) {
  // The widget pressed on also receives the release when the pointer has moved off it, so dragging
  // out of the page before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit PictureClicked();
  }
}

}  // namespace jornavo
