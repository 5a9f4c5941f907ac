// UnitMainFrmSource -- the file-selection page: the folder tree's search and the ticked files.
#include <QDir>
#include <QFileSystemModel>
#include <QListWidget>
#include <QTreeView>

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
  SetAllChecked(FFileList, true);
  FFileList->setUpdatesEnabled(true);
  UpdateActions();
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
