// UnitCheckList -- the check-box file list: tick helpers and rows drawn relative to the folder.
#pragma once

#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class QFontMetrics;
class QListWidget;

namespace jornavo {

// Every enabled entry gets `checked`, in one batch; nothing for a missing or empty list.
void SetAllChecked(QListWidget* list, bool checked);
// Enabled entries that are ticked; 0 for a missing or empty list.
int CountChecked(const QListWidget* list);

// What a row shows of `entry`: the part after `folder` and the separator that follows it when
// the entry contains the folder, else the whole entry.
QString RelativeEntryText(const QString& entry, const QString& folder, QChar separator);
// `text` shortened by one character at a time from its end until it fits `width`; no ellipsis.
QString CutTextToWidth(const QString& text, const QFontMetrics& fm, int width);

// Draws each entry relative to the folder selected in the tree, cut to the row, 4 px indented.
class TJournalListDelegate : public QStyledItemDelegate {
 public:
  TJournalListDelegate(QObject* parent, std::function<QString()> currentFolder);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // Rows claim no width of their own: they take the list's and are cut to it.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<QString()> FCurrentFolder;
};

}  // namespace jornavo
