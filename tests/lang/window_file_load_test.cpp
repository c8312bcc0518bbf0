// The data and label windows of the shipped window file load into real
// widgets, every field found by its name, and each shown window is saved as a
// picture for review by eye.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "kit/ui/registry.h"
#include "kit/ui/window.h"
#include "kit/ui/window_manager.h"
#include "support/test_paths.h"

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

}  // namespace
