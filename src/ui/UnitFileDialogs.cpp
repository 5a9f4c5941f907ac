// UnitFileDialogs -- the toolkit's file dialogs as the program shows them: drawn in its own
// appearance, in its language, with columns wide enough for their titles and values.
#include "ui/UnitFileDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <algorithm>

#include "app/UnitTranslate.h"
#include "ui/UnitQtText.h"

namespace jornavo {

namespace {

// The toolkit's file list formats sizes and dates in the system's locale, which is English under
// the plain C locale: here they follow the program's language (the default locale).
class TLocalizedFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid()) {
      return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex source = mapToSource(index);
    if (index.column() == 1 && !files->isDir(source)) {
      return QLocale().formattedDataSize(files->size(source));
    }
    if (index.column() == 3) {
      return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }
};

}  // namespace

void PrepareFileDialog(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new TLocalizedFileColumns(&dialog));
  dialog.resize(760, 460);
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return;
  QHeaderView* header = view->header();
  const QFontMetrics metrics(header->font());
  const QLocale locale;
  // The widest value each column shows, in the language of the dialog.
  const QString samples[] = {
      QString(),
      locale.formattedDataSize(1023 * 1024 + 1000),
      QStringLiteral("Verzeichnis"),  // the longest type the dialogs list, in both languages
      locale.toString(QDateTime(QDate(2021, 12, 29), QTime(23, 59)), QLocale::ShortFormat),
  };
  const int columns = std::min<int>(header->count(), 4);
  int rest = 0;
  for (int i = 1; i < columns; ++i) {
    const QString title = view->model()->headerData(i, Qt::Horizontal).toString();
    int width = std::max(metrics.horizontalAdvance(title), metrics.horizontalAdvance(samples[i]));
    width += 28;  // padding and the sort arrow
    header->resizeSection(i, width);
    rest += width;
  }
  header->resizeSection(0, std::max(220, dialog.width() - 200 - rest));
}

QString NearestExistingFolder(const QString& path) {
  if (path.isEmpty()) return QString();
  QString current = QDir::cleanPath(QDir::fromNativeSeparators(path));
  while (!QFileInfo(current).isDir()) {
    const QString parent = QFileInfo(current).absolutePath();
    if (parent == current) return QString();
    current = parent;
  }
  return current;
}

TFolderDialog::TFolderDialog(QWidget* parent, const QString& startFolder)
    : QFileDialog(parent, Q(Translate("Verzeichnis auswählen")), startFolder) {
  setObjectName(QStringLiteral("FolderDialog"));
  setFileMode(QFileDialog::Directory);
  setOption(QFileDialog::ShowDirsOnly);
  PrepareFileDialog(*this);
}

}  // namespace jornavo
