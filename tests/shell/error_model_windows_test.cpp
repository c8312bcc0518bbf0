// The dealer's error list and model numbers windows through the main window:
// choosing a model, the list of invalid fields, and what OK and Cancel keep.
#include <QPlainTextEdit>
#include <QTableWidget>

#include "codeplug/depend_list.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "kit/ui/table.h"
#include "shell/dealer/error_list_window.h"
#include "shell/dealer/model_window.h"
#include "shell/loaded_data.h"
#include "shell_windows.h"

namespace error_model_windows_test {
namespace {

class ErrorModelWindows : public SHELL_WINDOWS {
 protected:
  void TearDown() override {
    invalid_field_list.clear();
    SHELL_WINDOWS::TearDown();
  }
  static kit::Table& model_table(kit::Window& window) {
    auto* table = dynamic_cast<kit::Table*>(window.find("WFI_MODEL_TABLE"));
    EXPECT_NE(table, nullptr);
    return *table;
  }
  static QTableWidget& grid(kit::Table& table) {
    return *table.widget()->findChild<QTableWidget*>("kit_rows");
  }
  static std::string model_of(C_CODEPLUG& codeplug) {
    return codeplug.internal_model_number()->get_string();
  }
};

TEST(ErrorListText, EachFieldOnALineAfterATabWithCrLfBetween) {
  const std::string header = "The following fields are no longer valid :-\r\n\r\n";
  const struct {
    std::string lines, text;
  } cases[] = {
      {"Timers - Call time\nTimers - Hold time\n",
       header + "\tTimers - Call time\r\n\tTimers - Hold time\r\n"},
      {"Own unit\n", header + "\tOwn unit\r\n"},
      {"", header + "\t"},
      {"No end", header + "\tNo end"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_list_text(c.lines), c.text) << c.lines;
}

// The window lists every model; the codeplug's own is the current row. A
// double click, or Enter in a row, makes the codeplug one for that model in
// both codeplugs and opens the error list with the fields it no longer suits.
TEST_F(ErrorModelWindows, AChosenModelIsTheCodeplugsAndTheErrorListOpens) {
  load("v7-valid.img");
  const std::string loaded_model = model_of(current_codeplug());
  const MODEL_RECORD* loaded = find_model_by_number(loaded_model);
  ASSERT_NE(loaded->model_id, 0) << loaded_model;
  command(MODEL_NUMBERS_WINDOW);
  kit::Window* window = open_window(MODEL_NUMBERS_WINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parent(), main);
  EXPECT_EQ(window->region().left, 0);
  EXPECT_EQ(window->region().top, 0);
  EXPECT_EQ(window->find("WFI_CURRENT_MODEL_NUMBER")->text(), loaded_model);
  kit::Table& table = model_table(*window);
  ASSERT_EQ(table.record_count(), MODEL_COUNT);
  EXPECT_EQ(model_by_index(table.current_record()), loaded);
  EXPECT_EQ(table.cell_text(42, 0), "R42-X25-13");
  EXPECT_EQ(table.cell_text(6, 1), "136-174 MHz");
  EXPECT_EQ(table.cell_text(6, 2), "146-174 MHz");
  EXPECT_EQ(table.cell_text(2, 3), "1-10 W");
  // No column stands empty.
  for (int row = 0; row < MODEL_COUNT; ++row)
    for (std::size_t column = 0; column < table.columns().size(); ++column)
      EXPECT_NE(table.cell_text(row, static_cast<int>(column)), "") << row << " " << column;
  window->widget()->resize(760, 460);
  save_picture(window->widget(), "W_MODEL_NUMBERS");
  // A field no model suits.
  current_codeplug().find_item(F_OWN_UNIT_NUMBER)->set_value(0x7FFFFFF);
  const std::string& invalid_label = find_field_by_number(F_OWN_UNIT_NUMBER)->label;

  // By a double click on a UHF model's row, then by Enter on a VHF one with
  // the model option.
  const struct {
    const char* how;
    int row;
    bool option;
  } choices[] = {{"double click", 31, false}, {"Enter", 34, true}};
  kit::Watched<kit::Window> earlier_list;
  for (const auto& c : choices) {
    SCOPED_TRACE(c.how);
    QTableWidget& rows = grid(table);
    rows.scrollTo(rows.model()->index(c.row, 0));
    // The first click makes the row current; its fields then lie over it.
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {},
                      rows.visualRect(rows.model()->index(c.row, 1)).center());
    pump();
    ASSERT_EQ(table.current_record(), c.row);
    kit::WindowObject* cell = table.columns().front();
    EXPECT_EQ(cell->text(), model_by_index(c.row)->model_number);
    if (std::string(c.how) == "Enter")
      QTest::keyClick(cell->widget(), Qt::Key_Return);
    else
      QTest::mouseDClick(table.columns()[1]->widget(), Qt::LeftButton);
    pump();
    const std::string chosen(model_by_index(c.row)->model_number);
    EXPECT_EQ(model_of(current_codeplug()), chosen);
    EXPECT_EQ(model_of(backup_codeplug()), chosen);
    EXPECT_EQ(text_of("WFD_MODEL_NUMBER"), chosen);
    EXPECT_EQ(window->find("WFI_CURRENT_MODEL_NUMBER")->text(), chosen);
    EXPECT_EQ((edition_mask() & EDITION_MODEL_OPTION) != 0, c.option);
    kit::Window* list = open_window(ERROR_LIST_WINDOW);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parent(), main);
    EXPECT_NE(list->find("WFI_ERROR_TEXT")->text().find(invalid_label), std::string::npos);
    EXPECT_EQ(shown(), std::vector<int>{});
    // Each choice has a list of its own.
    EXPECT_EQ(earlier_list.get(), nullptr);
    earlier_list = list;
  }
  main->widget()->resize(900, 640);
  save_picture(main->widget(), "W_MAIN_DEALER_model_chosen");
  // The error list outlives a load; the model window does not.
  load("v7-valid.img");
  EXPECT_EQ(open_window(MODEL_NUMBERS_WINDOW), nullptr);
  EXPECT_NE(open_window(ERROR_LIST_WINDOW), nullptr);
}

// A radio-wide part that fails through its model number alone is mended in
// the model window, which is open to it while the data windows, radio
// information and print stay off; the model chosen there makes the part
// usable, and the serial number shows with the model's. A part with another
// fault besides keeps the model window off.
TEST_F(ErrorModelWindows, AMissingModelNumberIsChosenInTheModelWindow) {
  const char* const needing_radio_wide_data[] = {"WFM_MPT_PERSONALITY", "WFM_TIMERS", "WFM_PRINT",
                                                 "WFM_SPACE_USED"};
  BYTES damaged = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-no-model-number.img");
  damaged[4] ^= 0xFF;  // the serial number's first character
  ASSERT_TRUE(current_codeplug().decode_image(damaged));
  backup_codeplug().assign(current_codeplug());
  main->on_data_loaded(SCOPE_ALL, SOURCE_FILE, "radio.rad");
  pump();
  EXPECT_FALSE(enabled("WFM_MODEL_NUMBERS"));

  load("v7-no-model-number.img");
  shown();
  ASSERT_FALSE(current_codeplug().state_flags.radio_usable());
  EXPECT_TRUE(enabled("WFM_MODEL_NUMBERS"));
  for (const char* item : needing_radio_wide_data) EXPECT_FALSE(enabled(item)) << item;
  command(MODEL_NUMBERS_WINDOW);
  kit::Window* window = open_window(MODEL_NUMBERS_WINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->find("WFI_CURRENT_MODEL_NUMBER")->text(), "");
  kit::Table& table = model_table(*window);
  ASSERT_EQ(table.current_record(), 0);
  QTest::keyClick(table.columns().front()->widget(), Qt::Key_Return);
  pump();

  const std::string chosen(model_by_index(0)->model_number);
  EXPECT_EQ(model_of(current_codeplug()), chosen);
  EXPECT_TRUE(current_codeplug().state_flags.radio_usable());
  EXPECT_EQ(text_of("WFD_MODEL_NUMBER"), chosen);
  const std::string serial = current_codeplug().external.serial_number().get_string();
  ASSERT_FALSE(serial.empty());
  EXPECT_EQ(text_of("WFD_SERIAL_NUMBER"), serial);
  // Nothing is invalid now: no list opens to say so.
  EXPECT_EQ(open_window(ERROR_LIST_WINDOW), nullptr);
  EXPECT_EQ(shown(), std::vector<int>{});
  for (const char* item : needing_radio_wide_data) EXPECT_TRUE(enabled(item)) << item;
  EXPECT_TRUE(enabled("WFM_MODEL_NUMBERS"));
}

// A model number of no known model, in the radio's letters, shows as they
// read in the model window that is open to choose another.
TEST_F(ErrorModelWindows, TheModelWindowShowsTheCodeplugsModelInTheRadiosLetters) {
  BYTES bytes = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img");
  ASSERT_TRUE(current_codeplug().decode_image(bytes));
  current_codeplug().internal_model_number()->set_string("R01-\xC4\xD6");
  backup_codeplug().assign(current_codeplug());
  main->on_data_loaded(SCOPE_ALL, SOURCE_FILE, "radio.rad");
  pump();
  shown();
  ASSERT_TRUE(enabled("WFM_MODEL_NUMBERS"));
  command(MODEL_NUMBERS_WINDOW);
  kit::Window* window = open_window(MODEL_NUMBERS_WINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->find("WFI_CURRENT_MODEL_NUMBER")->text(), "R01-\u00c4\u00d6");
}

// The list shows the invalid fields; while it is open the data menus stay
// usable, and OK empties the list, closes it and keeps the data.
TEST_F(ErrorModelWindows, TheListNamesTheFieldsAndOkKeepsTheData) {
  load("v7-valid.img");
  // The personality failed its check: its menus are off until the list opens.
  current_codeplug().state_flags.personality_loaded = 0;
  main->update_main_menu(0);
  ASSERT_FALSE(enabled("WFM_MPT_PERSONALITY"));
  invalid_field_list.add(F_OWN_UNIT_NUMBER, 1, -1, -1);
  invalid_field_list.add(F_OWN_UNIT_NUMBER, 1, -1, -1);
  const std::string lines = invalid_field_list.list_text();
  const std::string line = lines.substr(0, lines.find('\n'));
  command(ERROR_LIST_WINDOW);
  kit::Window* list = open_window(ERROR_LIST_WINDOW);
  ASSERT_NE(list, nullptr);
  auto* text = qobject_cast<QPlainTextEdit*>(list->find("WFI_ERROR_TEXT")->widget());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText().toStdString(),
            "The following fields are no longer valid :-\n\n\t" + line + "\n\t" + line + "\n");
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_TRUE(enabled("WFM_MPT_PERSONALITY"));
  EXPECT_TRUE(window_items().empty());
  list->widget()->resize(560, 320);
  save_picture(list->widget(), "W_ERROR_LIST");

  press(*list, "BTN_OK");
  EXPECT_EQ(open_window(ERROR_LIST_WINDOW), nullptr);
  EXPECT_EQ(invalid_field_list.count(), 0);
  EXPECT_FALSE(enabled("WFM_MPT_PERSONALITY"));
  EXPECT_EQ(current_codeplug().personality_count(), backup_codeplug().personality_count());
  EXPECT_GT(current_codeplug().personality_count(), 0);
}

// Cancel throws the loaded personalities away once the user says so (the
// question of File, Clear); No keeps the data and the list.
TEST_F(ErrorModelWindows, CancelLeavesNoPersonalityLoadedOnceConfirmed) {
  load("v7-valid.img");
  main->modified = 1;
  command(ERROR_LIST_WINDOW);
  kit::Window* list = open_window(ERROR_LIST_WINDOW);
  ASSERT_NE(list, nullptr);
  const int count = current_codeplug().personality_count();
  port.answers = {0};
  press(*list, "BTN_CANCEL");
  EXPECT_EQ(shown(), std::vector<int>{3});
  ASSERT_EQ(open_window(ERROR_LIST_WINDOW), list);
  EXPECT_EQ(current_codeplug().personality_count(), count);
  EXPECT_EQ(main->modified, 1);

  port.answers = {BOX_ANSWER_OK};
  press(*list, "BTN_CANCEL");
  EXPECT_EQ(shown(), std::vector<int>{3});
  EXPECT_EQ(open_window(ERROR_LIST_WINDOW), nullptr);
  EXPECT_EQ(current_codeplug().personality_count(), 0);
  EXPECT_EQ(current_codeplug().state_flags.personality_loaded, 0);
  EXPECT_EQ(main->modified, 0);
  for (const char* item :
       {"WFM_MPT_PERSONALITY", "WFM_MODEL_NUMBERS", "WFM_SAVE", "WFM_WRITE_RADIO"})
    EXPECT_FALSE(enabled(item)) << item;
  EXPECT_EQ(text_of("WFD_PERSONALITY_NO"), "");
}

// Close (Cancel) takes the model window away and changes nothing.
TEST_F(ErrorModelWindows, ClosingTheModelWindowChangesNothing) {
  load("v7-valid.img");
  const std::string model = model_of(current_codeplug());
  command(MODEL_NUMBERS_WINDOW);
  kit::Window* window = open_window(MODEL_NUMBERS_WINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window_items(), std::vector<std::string>{window->title()});
  press(*window, "BTN_CANCEL");
  EXPECT_EQ(open_window(MODEL_NUMBERS_WINDOW), nullptr);
  EXPECT_TRUE(window_items().empty());
  EXPECT_EQ(model_of(current_codeplug()), model);
  EXPECT_EQ(open_window(ERROR_LIST_WINDOW), nullptr);
}

// Without its window in the window file neither opens: message 11 says so.
TEST_F(ErrorModelWindows, AWindowTheFileLacksSaysSoAndOpensNothing) {
  load("v7-valid.img");
  const auto kept = window_storage;
  window_storage.reset();
  for (const int id : {MODEL_NUMBERS_WINDOW, ERROR_LIST_WINDOW}) {
    SCOPED_TRACE(id);
    command(id);
    EXPECT_EQ(shown(), std::vector<int>{11});
    EXPECT_EQ(open_window(id), nullptr);
    EXPECT_TRUE(window_items().empty());
  }
  window_storage = kept;
}

}  // namespace
}  // namespace error_model_windows_test
