// UnitMainFrmSource -- the file-selection page: the folder tree's search and the ticked files.
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>

#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "run/UnitJournalSearch.h"
#include "ui/UnitCheckList.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

// Journals live below the register's KORAX or EJ folder; other folders are not searched.
bool IsJournalFolder(const std::string& path) {
  const std::string upper = UpperCase(path);
  const std::string sep(1, platform::PathDelim);
  return upper.find(sep + "KORAX") != std::string::npos ||
         upper.find(sep + "EJ") != std::string::npos;
}

// The first subfolder of `folder` (by name, hidden ones left out) that passes the test above:
// on the card's root, its KORAX or EJ folder. KORAX comes before EJ; empty when there is none.
QString JournalSubfolder(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.toUpper().startsWith(QLatin1String("KORAX")) &&
           !b.toUpper().startsWith(QLatin1String("KORAX"));
  });
  for (const QString& name : names) {
    const QString upper = name.toUpper();
    if (upper.startsWith(QLatin1String("KORAX")) || upper.startsWith(QLatin1String("EJ"))) {
      return QDir(folder).filePath(name);
    }
  }
  return QString();
}

}  // namespace

void TMainFrm::SelectSourceFolder(const QString& path) {
  const QModelIndex index = FFolderModel->index(QDir::fromNativeSeparators(path));
  if (!index.isValid()) return;
  FFolderTree->scrollTo(index);
  if (FFolderTree->currentIndex() == index) {
    ScanSourceFolder(QToPath(QDir::toNativeSeparators(FFolderModel->filePath(index))));
  } else {
    FFolderTree->setCurrentIndex(index);  // the selection starts the search
  }
}

void TMainFrm::SetFolderTreeRoot(const QString& path) {
  FFolderModel->setRootPath(path);
  FFolderTree->setRootIndex(FFolderModel->index(path));
}

QString TMainFrm::CurrentTreeFolder() const {
  const QModelIndex index = FFolderTree->currentIndex();
  return index.isValid() ? QDir::toNativeSeparators(FFolderModel->filePath(index)) : QString();
}

void TMainFrm::ScanSourceFolder(const std::string& path) {
  FFileList->setUpdatesEnabled(false);
  FFileList->clear();
  FUnreadableFolders.clear();
  if (IsJournalFolder(path)) {
    TJournalSearch search = SearchJournalFiles(path);
    FUnreadableFolders = SkippedEntryMessages(search);  // the run names them in its log
    for (const std::string& file : search.Files) {
      auto* item = new QListWidgetItem(PathToQ(file), FFileList);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      item->setToolTip(item->text());
      // The path's own bytes, whatever the display makes of them.
      item->setData(Qt::UserRole, QByteArray(file.data(), static_cast<qsizetype>(file.size())));
    }
    FExportParams.SrcPath = path;
  }
  FSourceHintFolder.clear();
  FSourceHintShown = !IsJournalFolder(path);
  if (FSourceHintShown) FSourceHintFolder = JournalSubfolder(PathToQ(path));
  UpdateSourceHint();
  SetAllChecked(FFileList, true);
  FFileList->setUpdatesEnabled(true);
  UpdateActions();
}

// Below a folder the search does not look into, the page says which folder to choose and,
// when the folder has one (the card's root), offers its KORAX or EJ folder.
void TMainFrm::UpdateSourceHint() {
  FSourceHint->setVisible(FSourceHintShown);
  FSourceOffer->setVisible(FSourceHintShown && !FSourceHintFolder.isEmpty());
  if (!FSourceHintShown) return;
  QString text =
      Q(Translate("Gesucht wird nur im Ordner KORAX oder EJ der SD-Karte und darunter."));
  if (FSourceHintFolder.isEmpty()) {
    text += QLatin1Char(' ') + Q(Translate("Wählen Sie bitte diesen Ordner."));
  } else {
    QString offer = Q(Translate("&Ordner \"%s\" wählen"));
    FSourceOffer->setText(
        offer.replace(QLatin1String("%s"), QFileInfo(FSourceHintFolder).fileName()));
  }
  FSourceHint->setText(text);
}

void TMainFrm::RescanSourceFolder() {
  // The card may have been swapped under the same path ("Nächste Karte"): the list shows what
  // the folder holds now, never the journals of the card before.
  QString folder = CurrentTreeFolder();
  if (folder.isEmpty()) folder = PathToQ(FExportParams.SrcPath);
  if (!folder.isEmpty() && platform::DirectoryExists(QToPath(folder))) {
    ScanSourceFolder(QToPath(folder));
  }
}

void TMainFrm::CollectSelectedFiles() {
  FExportParams.SrcFiles.clear();
  for (int i = 0; i < FFileList->count(); ++i) {
    const QListWidgetItem* item = FFileList->item(i);
    if (item->checkState() == Qt::Checked) {
      FExportParams.SrcFiles.push_back(item->data(Qt::UserRole).toByteArray().toStdString());
    }
  }
}

}  // namespace jornavo
