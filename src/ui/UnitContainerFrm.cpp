// UnitContainerFrm -- the appearance container: the active appearance for all windows and its
// choice.
#include "ui/UnitContainerFrm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "ui/UnitQtText.h"
#include "ui/UnitSkins.h"

namespace jornavo {

namespace {

// The numbers are the skin indexes that ActivateSkin takes; the name for an index must stay in
// step with the skin it applies.
QString SkinDescription(int index) {
  switch (index) {
    case 1:
      return Q(Translate("Windows 7"));
    case 2:
      return Q(Translate("Office 2010 schwarz"));
    case 3:
      return Q(Translate("Snowleopard"));
    case 4:
      return Q(Translate("Ubuntu"));
    default:
      break;
  }
  // Appearance 0 has no description: the dialog shows its skin's name.
  QString name = QString::fromLatin1(SkinFileName(index));
  // Cuts the extension at the last dot, so "a.b.c" gives "a.b". Without a dot the index is -1, and
  // left() then returns the whole name.
  return name.left(name.lastIndexOf(QLatin1Char('.')));
}

}  // namespace

TSkinSelectDlg::TSkinSelectDlg(QWidget* parent, int selected) : QDialog(parent) {
  setObjectName(QStringLiteral("SkinSelectDlg"));
  setWindowTitle(Q(Translate("Oberfläche auswählen")));
  auto* layout = new QVBoxLayout(this);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("SkinList"));
  // Rows are added in index order and must stay so: SelectedIndex returns the row number as the
  // skin index. Sorting the list would break that.
  for (int i = 0; i < SkinCount; ++i)
    FList->addItem(SkinDescription(i));
  // An index outside the list, such as -1 or SkinCount, selects row 0, so the dialog opens with a
  // valid choice.
  FList->setCurrentRow(selected >= 0 && selected < SkinCount ? selected : 0);
  layout->addWidget(FList);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->button(QDialogButtonBox::Ok)->setText(Q(Translate("OK")));
  box->button(QDialogButtonBox::Cancel)->setText(Q(Translate("Abbrechen")));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click confirms like OK, with the clicked row already current.
  connect(FList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(box);
  resize(300, 240);
}

// Gives -1 when no row is current; SelectSkin treats that like a cancelled dialog.
int TSkinSelectDlg::SelectedIndex() const {
  return FList->currentRow();
}

TDataContainerFrm::TDataContainerFrm(QObject* owner, bool AllowWriting)
    : QObject(owner), FAllowWriting(AllowWriting) {
  setObjectName(QStringLiteral("DataContainerFrm"));
  // SkinIndex is the setting as read or chosen, FActiveSkin the appearance last activated. A
  // direct call of ActivateSkin changes only the second, so the two can differ.
  SkinIndex = 0;
  ActivateSkin(0);
}

void TDataContainerFrm::ActivateSkin(int index) {
  if (index < 0 || index >= SkinCount) index = 0;
  // Recorded even when there is no QApplication; in that case nothing below is applied.
  FActiveSkin = index;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  // The style goes first: the style sheet wraps whatever style the application has. One style
  // for the whole program, owned by the application (several containers may come and go).
  static QPointer<TSkinStyle> style;
  // setStyle hands the object to the application, which deletes it when it is replaced or the
  // application ends. The QPointer then becomes null and the next call makes a new style instead
  // of using a dead one. Otherwise the one object is kept and only its skin changes.
  if (!style) {
    style = new TSkinStyle();
    QApplication::setStyle(style);
  }
  style->SetSkin(index);
  QApplication::setPalette(SkinPalette(index));
  app->setStyleSheet(SkinStyleSheet(index));
}

void TDataContainerFrm::ReadSkinIndexFromFile(const std::string& fileName) {
  // Returns without touching SkinIndex or the active appearance, so whatever was set before stays.
  if (!platform::FileExists(fileName)) return;
  try {
    SkinIndex = ReadIniInteger(fileName, "UI", "SkinIndex", 0);
    if (SkinIndex < 0 || SkinIndex > SkinCount - 1) SkinIndex = 0;
    ActivateSkin(SkinIndex);
  } catch (const std::exception&) {
    // When the read itself throws, the assignment to SkinIndex has not happened: only the active
    // appearance goes back to 0, and SelectSkin will still preselect the old SkinIndex.
    ActivateSkin(0);
  }
}

bool TDataContainerFrm::SelectSkin(const std::string& fileName) {
  // Preselects SkinIndex, not ActiveSkin(). With no active window the parent is null and the
  // dialog stands on its own.
  TSkinSelectDlg dlg(QApplication::activeWindow(), SkinIndex);
  // Nothing is applied while the user browses the list, so cancelling has nothing to undo.
  if (dlg.exec() != QDialog::Accepted || dlg.SelectedIndex() < 0) return false;
  SkinIndex = dlg.SelectedIndex();
  ActivateSkin(SkinIndex);
  // The choice is already in effect at this point; without permission to write it is applied but
  // not saved here, and the result is still true.
  if (FAllowWriting) WriteIniInteger(fileName, "UI", "SkinIndex", SkinIndex);
  return true;
}

}  // namespace jornavo
