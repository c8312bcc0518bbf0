#pragma once
// Whether a window shows its objects whole where it is on screen: every
// button and every table column (its caption and each text in it) inside the
// part of the window that is visible, and nothing of the window to scroll to.
// For table-driven checks of every window at its first size.

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <string>
#include <vector>

#include "kit/ui/window.h"

namespace shown_whole {

// The part of the window on screen, in global coordinates: a child window's
// content as its frame shows it, or the whole of a top-level window.
inline QRect visible_part(kit::Window& window) {
  QWidget* content = window.widget();
  QWidget* seen = content;
  if (window.frame() != content)
    if (auto* scroll = window.frame()->findChild<QScrollArea*>("kit_content")) seen = scroll->viewport();
  return QRect(seen->mapToGlobal(QPoint(0, 0)), seen->size());
}

inline QRect global_rect(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

// A push button shows whole while its caption fits within its margins, also
// narrower than the style would make it; other buttons need their indicator too.
inline int least_width(const QAbstractButton& button) {
  if (!qobject_cast<const QPushButton*>(&button)) return button.minimumSizeHint().width();
  return button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width() +
         2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
}

// A text fits a cell when it and a little margin on each side fit.
inline bool fits(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.horizontalAdvance(text) + 8 <= width;
}

// Whether a text in a table's cell must show whole, or may be elided there
// (once a value longer than the window has room for was entered).
enum class Texts { whole, may_be_elided };

inline void check_columns(QTableWidget& grid, const QRect& visible, const std::string& table, Texts texts,
                          std::vector<std::string>& cut) {
  const QRect rows = global_rect(*grid.viewport()).intersected(visible);
  QHeaderView* header = grid.horizontalHeader();
  for (int c = 0; c < grid.columnCount(); ++c) {
    if (grid.isColumnHidden(c)) continue;
    const QString caption = grid.horizontalHeaderItem(c) ? grid.horizontalHeaderItem(c)->text() : QString();
    const std::string name = table + " column " + caption.toStdString();
    const int width = header->sectionSize(c);
    const QRect column(grid.viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(c), 0)),
                       QSize(width, 1));
    if (!rows.contains(column.topLeft()) || !rows.contains(column.topRight())) {
      cut.push_back(name + " lies outside what the window shows");
      continue;
    }
    if (!fits(header->fontMetrics(), caption, width)) cut.push_back(name + ": its caption is cut");
    if (texts == Texts::may_be_elided) continue;
    for (int r = 0; r < grid.rowCount(); ++r)
      if (const QTableWidgetItem* item = grid.item(r, c); item && !fits(grid.fontMetrics(), item->text(), width))
        cut.push_back(name + ": \"" + item->text().toStdString() + "\" is cut");
  }
  if (texts == Texts::may_be_elided) return;
  // The fields over the current row.
  for (QLineEdit* field : grid.viewport()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
    if (field->isVisible() && !fits(field->fontMetrics(), field->text(), field->width() - 4))
      cut.push_back(table + " field " + field->objectName().toStdString() + ": \"" + field->text().toStdString() +
                    "\" is cut");
}

// What of the window does not show whole, one line each; empty when all does.
// A window's fields scroll ("kit_fields") only when the window is smaller
// than they are; its buttons and the lines below them never do.
inline std::vector<std::string> cut_objects(kit::Window& window, Texts texts = Texts::whole) {
  std::vector<std::string> cut;
  const QRect visible = visible_part(window);
  if (window.frame() != window.widget())
    if (auto* scroll = window.frame()->findChild<QScrollArea*>("kit_content"))
      for (const QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
        if (bar->isVisible())
          cut.push_back(std::string(bar->orientation() == Qt::Horizontal ? "a horizontal" : "a vertical") +
                        " scroll bar: the window's objects do not fit");
  // Where the fields scroll, what scrolls with them is not looked at.
  auto* fields = window.widget()->findChild<QScrollArea*>("kit_fields");
  const bool fields_scroll = fields && fields->verticalScrollBar()->isVisible();
  if (fields_scroll) cut.push_back("the fields scroll");
  const auto scrolled = [&](const QWidget& w) { return fields_scroll && fields->isAncestorOf(&w); };
  QWidget* content = window.widget();
  for (QAbstractButton* button : content->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(content) || button->objectName().isEmpty() || scrolled(*button)) continue;
    if (!visible.contains(global_rect(*button)) || button->width() < least_width(*button))
      cut.push_back("button " + button->objectName().toStdString() + " is cut");
  }
  // The lines below the fields, the range of the current field among them.
  for (QLabel* line : content->findChildren<QLabel*>()) {
    if (!line->isVisibleTo(content) || line->objectName().isEmpty() || !line->objectName().startsWith("WFP_")) continue;
    if (!scrolled(*line) && !visible.contains(global_rect(*line)))
      cut.push_back("line " + line->objectName().toStdString() + " is out of view");
  }
  for (QTableWidget* grid : content->findChildren<QTableWidget*>())
    if (grid->isVisibleTo(content))
      check_columns(*grid, visible, grid->parentWidget()->objectName().toStdString(), texts, cut);
  return cut;
}

}  // namespace shown_whole
