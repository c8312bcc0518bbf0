#pragma once
// The program as the editor's windows meet it: the English window file, the
// editor installed, the dealer edition with a model set, empty codeplugs of
// version 7, and a main window that records what it is asked.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <memory>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/model_table.h"
#include "editor/data_window.h"
#include "editor/edit_flow.h"
#include "editor/field_state.h"
#include "editor/window_storage.h"
#include "kit/store/storage.h"
#include "kit/ui/application.h"
#include "main_window_double.h"
#include "services/messages.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"

class EDITOR_WINDOWS : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    language = std::make_shared<const kit::Storage>(
        kit::Storage::open(std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en"));
  }
  static void TearDownTestSuite() { language.reset(); }
  void SetUp() override {
    ASSERT_EQ(language->error(), kit::StorageError::none) << language->error_text();
    window_storage = windows();
    ASSERT_EQ(window_storage->error(), kit::StorageError::none) << window_storage->error_text();
    set_message_table(language->messages());
    install_codeplug_hooks();
    install_editor();
    set_edition(dealer_edition());
    set_edition_mask(*model_not_found());
    current_codeplug().clear_personalities();
    current_codeplug().set_version(7);
  }
  void TearDown() override {
    app().windows().clear();
    pump();
    window_storage.reset();
    set_message_table(nullptr);
    reset_edition_mask();
    current_codeplug().clear_personalities();
    backup_codeplug().clear_personalities();
  }
  // The window file the suite's windows come from.
  virtual std::shared_ptr<const kit::Storage> windows() const { return language; }
  // What the main window does with an event posted to it; nothing by default.
  virtual void to_main_window(const kit::Event&) {}

  static kit::Application& app() { return *kit::Application::current(); }
  // Opens the window as the factory does; the kit's create event binds it.
  template <class WINDOW = C_DATA_WINDOW>
  WINDOW* open(int window_id) {
    auto window = std::make_unique<WINDOW>(&main_window, window_id);
    if (window->creation_failed) return nullptr;
    auto* shown = static_cast<WINDOW*>(app().windows().add(std::move(window)));
    pump();
    return shown;
  }
  // Handles the queued events, those for the main window through to_main_window.
  void pump() {
    kit::Event event;
    while (app().events().get(event, false)) {
      if (event.route == kit::Route::main_window)
        to_main_window(event);
      else
        app().windows().dispatch(event);
    }
  }

  // Clicks the button of that name in the window, as the user does.
  void click(kit::WindowObject& window, const char* button) {
    kit::WindowObject* object = window.find(button);
    ASSERT_NE(object, nullptr) << button;
    auto* widget = qobject_cast<QAbstractButton*>(object->widget());
    ASSERT_NE(widget, nullptr) << button;
    widget->click();
    pump();
  }
  // Clicks the check box of a field as the user does.
  void click_box(int field) {
    auto* box = qobject_cast<QAbstractButton*>(find_field_by_number(field)->field_object->widget());
    ASSERT_NE(box, nullptr);
    box->click();
    pump();
  }
  // Replaces the field's text by keys and leaves it with Enter or another key.
  void type_into(kit::WindowObject& field, const QString& text, Qt::Key leave = Qt::Key_Return) {
    auto* edit = qobject_cast<QLineEdit*>(field.widget());
    ASSERT_NE(edit, nullptr) << field.name();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, leave);
    pump();
  }

  static inline std::shared_ptr<const kit::Storage> language;
  SCRIPTED_PORT port;
  MAIN_WINDOW_DOUBLE main_window;
};
