// The data and label windows of the shipped window file load into real
// widgets, every field found by its name, and each shown window is saved as a
// picture for review by eye; the main windows' menus answer their access keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "codeplug/edition.h"
#include "codeplug/window_table.h"
#include "kit/store/storage.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/registry.h"
#include "kit/ui/window.h"
#include "kit/ui/window_manager.h"
#include "support/test_paths.h"

namespace window_file_load_test {
namespace {

namespace fs = std::filesystem;

int ignore_event(kit::WindowObject&, const kit::Event&, int code) { return code; }

void each_named(const std::vector<kit::ObjectSpec>& objects,
                const std::function<void(const kit::ObjectSpec&)>& visit) {
  for (const auto& o : objects) {
    if (!o.name.empty()) visit(o);
    each_named(o.objects, visit);
  }
}

TEST(WindowFileWidgets, EveryDataAndLabelWindowLoadsWithAllItsObjects) {
  const kit::Storage storage = kit::Storage::open(fs::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en");
  ASSERT_EQ(storage.error(), kit::StorageError::none) << storage.error_text();
  kit::register_user_function("callback", ignore_event);
  set_edition(dealer_edition());
  const fs::path folder = fs::path(QPA_TEST_OUTPUT_DIR) / "w_dealer";
  fs::create_directories(folder);
  auto& windows = kit::Application::current()->windows();
  int loaded = 0;
  for (const auto& def : window_table()) {
    if (def.kind != WINDOW_KIND_NETWORK && def.kind != WINDOW_KIND_PERSONALITY &&
        def.kind != WINDOW_KIND_DETAILS && def.kind != WINDOW_KIND_LABELS &&
        def.kind != WINDOW_KIND_PRINT)
      continue;
    const kit::WindowSpec* spec = storage.window(def.name);
    if (!spec) continue;
    SCOPED_TRACE(std::string(def.name));
    auto window = kit::load_window(storage, def.name);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->loaded()) << window->load_error();
    each_named(spec->objects, [&](const kit::ObjectSpec& o) {
      EXPECT_NE(window->find(o.name), nullptr) << o.name;
    });
    ++loaded;
    if (def.kind == WINDOW_KIND_LABELS || def.kind == WINDOW_KIND_PRINT) continue;
    kit::Window* shown = windows.add(std::move(window));
    QTest::qWait(5);
    const fs::path png = folder / (std::string(def.name) + ".png");
    EXPECT_TRUE(shown->widget()->grab().save(QString::fromStdString(png.string()), "PNG"));
    windows.clear();
  }
  set_edition(EDITION{});
  kit::register_user_function("callback", nullptr);
  EXPECT_GT(loaded, 0);
}

// The letter after a single "&", or 0.
char access_key(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(QChar::fromLatin1(text[i + 1]).toLower().toLatin1());
    ++i;
  }
  return 0;
}

// Each entry of each open menu, pressed by its access key, opens its submenu
// or posts its command: a key two entries share only moves between them. The
// menu bar's entries are only checked to keep theirs: offscreen Qt presses no Alt keys.
TEST(WindowFileWidgets, EveryMenuEntryOfTheMainWindowsAnswersItsAccessKey) {
  const kit::Storage storage = kit::Storage::open(fs::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en");
  ASSERT_EQ(storage.error(), kit::StorageError::none) << storage.error_text();
  kit::EventManager& events = kit::Application::current()->events();
  for (const char* name : {"W_MAIN_DEALER", "W_MAIN_NETWORK_EDITOR"}) {
    SCOPED_TRACE(name);
    const kit::WindowSpec* spec = storage.window(name);
    ASSERT_NE(spec, nullptr);
    auto window = kit::load_window(storage, name);
    ASSERT_TRUE(window->loaded()) << window->load_error();
    int pressed = 0;
    each_named(spec->objects, [&](const kit::ObjectSpec& menu_spec) {
      if (menu_spec.class_name == "menu_bar") {
        for (const kit::ObjectSpec& entry : menu_spec.objects)
          EXPECT_EQ(window->find(entry.name)->text(), entry.text);
      }
      if (menu_spec.class_name != "popup_menu") return;
      auto* menu = qobject_cast<QMenu*>(window->find(menu_spec.name)->handle());
      for (const kit::ObjectSpec& entry : menu_spec.objects) {
        SCOPED_TRACE(entry.text);
        const char key = access_key(entry.text);
        ASSERT_NE(key, 0);
        menu->popup(QPoint(0, 0));
        QTest::keyClick(menu, key);
        kit::Event e;
        if (entry.class_name == "popup_menu") {
          auto* sub = qobject_cast<QMenu*>(window->find(entry.name)->handle());
          EXPECT_TRUE(sub->isVisible());
          sub->hide();
        } else {
          EXPECT_TRUE(events.get(e, false) && e.type == entry.command && e.target == window.get());
        }
        menu->hide();
        while (events.get(e, false)) {
        }
        ++pressed;
      }
    });
    EXPECT_GT(pressed, 20);
  }
}

}  // namespace
}  // namespace window_file_load_test
