// How windows look: form and grid layout, tables as grids of their records,
// child windows in the main window, and screenshots of each for review.

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>

#include "kit/store/object_class.h"
#include "tests/kit/kit_fixture.h"
#include "support/test_paths.h"

namespace kit_test {
namespace ui_layout_test {
namespace {

namespace fs = std::filesystem;
using KitLayout = KitFixture;

// Saves what `widget` shows as output/<name>.png for review by eye.
void screenshot(QWidget* widget, const char* name) {
  // Removing any earlier PNG first means the size check below can only pass on a file written by
  // this run.
  const fs::path folder = QPA_TEST_OUTPUT_DIR;
  fs::create_directories(folder);
  const fs::path png = folder / (std::string(name) + ".png");
  fs::remove(png);
  // The short wait processes pending events, so the grab shows the widget as it is laid out now.
  QTest::qWait(10);
  ASSERT_TRUE(widget->grab().save(QString::fromStdString(png.string()), "PNG"));
  // A file of 1000 bytes or less counts as a grab that saved next to nothing.
  EXPECT_GT(fs::file_size(png), 1000u);
}

// Maps the named object's top-left through every parent up to the window's widget, so objects
// nested at different depths can be compared directly.
QRect rect_in(Window* window, const char* name) {
  QWidget* w = window->find(name)->widget();
  return QRect(w->mapTo(window->widget(), QPoint(0, 0)), w->size());
}

TEST_F(KitLayout, AFormSizesNumberFieldsByTheirRangeAndStacksSpinArrowsAtTheEnd) {
  Window* window = show("W_FORM");
  screenshot(window->widget(), "W_FORM");
  // The 0..99 field must stay under a quarter of the 40-character field's width, yet still fit the
  // two digits of its widest value.
  const QRect count = rect_in(window, "WFI_COUNT");          // 0..99
  const QRect description = rect_in(window, "WFI_DESCRIPTION");  // 40 characters
  EXPECT_LT(count.width(), description.width() / 4);
  EXPECT_GE(count.width(), QFontMetrics(window->widget()->font()).horizontalAdvance("99"));
  // Labels and fields share rows; fields start in one column.
  EXPECT_EQ(rect_in(window, "WFP_COUNT").center().y(), count.center().y());
  EXPECT_EQ(count.left(), description.left());

  // The spin's arrows are the tool buttons named kit_up and kit_down inside its widget. They must
  // sit right of the text field, share one left edge and stack up over down without overlapping.
  auto* spin = window->find("WFI_STEP");
  const QRect field = rect_in(window, "WFI_STEP_FIELD");
  auto arrow = [&](const char* name) {
    QWidget* a = spin->widget()->findChild<QToolButton*>(name);
    return QRect(a->mapTo(window->widget(), QPoint(0, 0)), a->size());
  };
  EXPECT_GE(arrow("kit_up").left(), field.right());
  EXPECT_EQ(arrow("kit_up").left(), arrow("kit_down").left());
  EXPECT_LE(arrow("kit_up").bottom(), arrow("kit_down").top());
  // The whole spin, arrows included, stays under half the description field's width.
  EXPECT_LT(rect_in(window, "WFI_STEP").width(), description.width() / 2);
}

TEST_F(KitLayout, AGridWindowPlacesEveryObjectOnItsCells) {
  Window* window = show("W_GRID");
  screenshot(window->widget(), "W_GRID");
  const QRect field = rect_in(window, "WFI_A");
  // Positions are counted in cells. With an 8x16 cell, WFI_A must be QRect(96, 16, 160, 16): 12
  // cells across, one row down, 20 cells wide and one row high. The scroll bar then starts at x =
  // 288.
  EXPECT_EQ(field, QRect(12 * cell_width(), cell_height(), 20 * cell_width(), cell_height()));
  EXPECT_EQ(rect_in(window, "NUMID_VT_SCROLL").left(), 36 * cell_width());
}

TEST_F(KitLayout, ATableShowsEveryRecordAsARowAndEditsTheCurrentOneInPlace) {
  Window* window = show("W_TEN_ROWS");
  auto* table = dynamic_cast<Table*>(window->find("WFI_UNITS"));
  ASSERT_NE(table, nullptr);
  auto* grid = table->widget()->findChild<QTableWidget*>("kit_rows");
  // Ten records become ten rows of three columns; the first and last headers are checked by their
  // text.
  ASSERT_EQ(grid->rowCount(), 10);
  ASSERT_EQ(grid->columnCount(), 3);
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Unit number");
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Group");
  // All ten at once, without scrolling.
  const QRect last = grid->visualRect(grid->model()->index(9, 0));
  // visualRect is in viewport coordinates, so if row 9 lies inside the viewport, every row shows
  // without scrolling. The streamed y helps when this fails.
  EXPECT_TRUE(grid->viewport()->rect().contains(last)) << last.y();
  // The record's fields sit in the current row's cells.
  QWidget* number = window->find("WFI_UNIT_NUMBER")->widget();
  // The editing widgets are moved into the grid's viewport and laid over the current row's cells,
  // which is row 0 at first.
  EXPECT_EQ(number->parentWidget(), grid->viewport());
  EXPECT_EQ(number->geometry(), grid->visualRect(grid->model()->index(0, 0)));

  // What a row showed stays in its cells when another row becomes current.
  register_user_function("callback", note_row);
  // The registered callback appends name and record pairs to rows_told. Clearing it here keeps
  // only the calls from this test.
  rows_told().clear();
  window->find("WFI_UNIT_NUMBER")->set_value(1001);
  window->find("WFI_UNIT_NAME")->set_text("Base");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(5, 1)).center());
  EXPECT_EQ(table->current_record(), 5);
  EXPECT_EQ(table->cell_text(0, 0), "1001");
  EXPECT_EQ(table->cell_text(0, 1), "Base");
  EXPECT_EQ(window->find("WFI_UNIT_NAME")->widget()->geometry(),
            grid->visualRect(grid->model()->index(5, 1)));
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(5, {}));
  EXPECT_EQ(QApplication::focusWidget(), window->find("WFI_UNIT_NAME")->widget());
  // Row 7's text is set directly, so the screenshot also shows a cell that was never edited in
  // place.
  table->set_cell_text(7, 1, "Mobile 7");
  screenshot(window->widget(), "W_TEN_ROWS");

  // The paging keys in a field of the row arrive as raw records, as in the grid.
  QTest::keyClick(window->find("WFI_UNIT_NAME")->widget(), Qt::Key_PageDown);
  Event e;
  // PageDown in a field is not handled there: it is queued as a raw event aimed at the table and
  // carrying the page_down key.
  ASSERT_TRUE(take(event_code::raw, e));
  EXPECT_EQ(e.target, table);
  EXPECT_EQ(e.data, virtual_key::page_down);
  // Dispatching it moves from record 5 to 6. The callback sees RECORD then HEADER for the row
  // left, then the same pair for the row entered.
  windows().dispatch(e);
  EXPECT_EQ(table->current_record(), 6);
  EXPECT_EQ(rows_told(), (std::vector<std::pair<std::string, long>>{{"WFI_UNITS_RECORD", 5},
                                                                     {"WFI_UNITS_HEADER", 5},
                                                                     {"WFI_UNITS_RECORD", 6},
                                                                     {"WFI_UNITS_HEADER", 6}}));
}

TEST_F(KitLayout, ChildWindowsCarryTheProgramsIconAndCascade) {
  Window* main = show("W_MAIN");
  main->set_status(status::main_window);
  windows().set_window_menu(main->find("WFM_WINDOW"));
  main->widget()->resize(760, 560);
  Window* first = windows().add_child(load_window(*test_windows(), "W_FORM"), 20007);
  Window* second = windows().add_child(load_window(*test_windows(), "W_CHILD"), 20008);
  const QPoint a = first->frame()->pos();
  const QPoint b = second->frame()->pos();
  // Each child is offset from the one before by three cells across and one down, e.g. (24, 16)
  // with an 8x16 cell.
  EXPECT_EQ(b - a, QPoint(3 * cell_width(), cell_height()));
  for (Window* w : {first, second})
    EXPECT_EQ(w->frame()->windowIcon().cacheKey(), program_icon().cacheKey()) << w->name();
  EXPECT_EQ(main->widget()->windowIcon().cacheKey(), program_icon().cacheKey());

  screenshot(main->widget(), "W_MAIN_WITH_CHILDREN");

  // A window the program placed itself keeps its place and size, its frame
  // around it.
  auto placed = load_window(*test_windows(), "W_GRID");
  // The region's corners are inclusive: 200..499 by 300..449 gives the 300x150 size checked below,
  // with the frame at its top-left.
  placed->set_region(Region{200, 300, 499, 449});
  Window* third = windows().add_child(std::move(placed), 20009);
  // The wait lets pending events run, so any later placement by the MDI area would show up before
  // the position is read.
  QTest::qWait(1);
  EXPECT_EQ(third->frame()->pos(), QPoint(200, 300));
  EXPECT_EQ(third->widget()->size(), QSize(300, 150));
}

}  // namespace
}  // namespace ui_layout_test
}  // namespace kit_test
