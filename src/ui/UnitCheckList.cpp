// UnitCheckList -- the check-box file list: tick helpers and rows drawn relative to the folder.
#include "ui/UnitCheckList.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <utility>

namespace jornavo {

void SetAllChecked(QListWidget* list, bool checked) {
  if (!list || list->count() == 0) return;
  // Repainting is held back until all entries are set; the list's change signals are still sent.
  list->setUpdatesEnabled(false);
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    // A disabled entry keeps its tick whatever it is. CountChecked skips it too, so the count
    // after "all" is the number of enabled entries.
    if (item->flags() & Qt::ItemIsEnabled)
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  list->setUpdatesEnabled(true);
}

int CountChecked(const QListWidget* list) {
  if (!list) return 0;
  int n = 0;
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    if ((item->flags() & Qt::ItemIsEnabled) && item->checkState() == Qt::Checked) ++n;
  }
  return n;
}

QString RelativeEntryText(const QString& entry, const QString& folder, QChar separator) {
  if (folder.isEmpty()) return entry;
  // The first match anywhere in the entry counts, not just one at its start, and whatever stands
  // before it is dropped as well.
  const qsizetype at = entry.indexOf(folder);
  if (at < 0) return entry;
  qsizetype from = at + folder.size();
  // A folder that already ends with the separator (the root) has none after it to skip.
  if (!folder.endsWith(separator)) ++from;
  // With '/' as separator, "/data/a/x" in "/data" gives from = 6 and "a/x"; in "/" it gives from =
  // 1 and "data/a/x". An entry equal to the folder gives an empty text, as mid() accepts a start
  // past the end.
  return entry.mid(from);
}

QString CutTextToWidth(const QString& text, const QFontMetrics& fm, int width) {
  QString shown = text;
  // The text is measured again after each cut. A width of zero or less ends with the empty string,
  // which stops the loop.
  while (!shown.isEmpty() && fm.horizontalAdvance(shown) > width)
    shown.chop(1);
  return shown;
}

TJournalListDelegate::TJournalListDelegate(QObject* parent, std::function<QString()> currentFolder)
    : QStyledItemDelegate(parent), FCurrentFolder(std::move(currentFolder)) {}

QSize TJournalListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  // The width of 1 keeps long paths from making the list scroll sideways; the height is still the
  // style's, so font and check box fit.
  return QSize(1, QStyledItemDelegate::sizeHint(option, index).height());
}

void TJournalListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  // Fills the copy with the row's text, font, check state and features; `option` alone does not
  // carry them.
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();

  // Background, selection and check box as the style draws them; the text is ours.
  const QString entry = opt.text;
  // The entry must be taken before this. With the text left in, the style would draw the whole
  // path underneath the shortened one.
  opt.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  // A row without a check box starts at the row's own left edge, before the indent is added.
  if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator)) textRect.setLeft(opt.rect.left());
  textRect.adjust(4, 0, 0, 0);
  // Asked at every paint, so a new folder shows with the next repaint and nothing is cached here.
  // Without a callback the folder is empty and the whole entry is drawn.
  const QString folder = FCurrentFolder ? FCurrentFolder() : QString();
  const QString shown = CutTextToWidth(RelativeEntryText(entry, folder, QDir::separator()),
                                       opt.fontMetrics, textRect.width());
  // The view uses the same painter for other rows, so pen and font must not leak out of this one.
  painter->save();
  const bool selected = opt.state & QStyle::State_Selected;
  painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(opt.font);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  painter->restore();
}

}  // namespace jornavo
