#pragma once
// Shared by the window tests: the test window file, a recording user
// function, and helpers to show a window and read the queue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "kit/ui/registry.h"

namespace kit_test {

using namespace kit;

inline std::shared_ptr<const Storage> test_windows() {
  static auto storage = std::make_shared<const Storage>(
      Storage::open(std::filesystem::path(QPA_TEST_DATA_DIR) / "kit_windows.en"));
  return storage;
}

inline EventManager& events() { return Application::current()->events(); }
inline WindowManager& windows() { return Application::current()->windows(); }

// What the "callback" user function saw: object name and kit code.
struct Call {
  std::string name;
  int code;
  bool operator==(const Call&) const = default;
};
inline void PrintTo(const Call& c, std::ostream* os) { *os << c.name << ":" << c.code; }
inline std::vector<Call>& calls() {
  static std::vector<Call> seen;
  return seen;
}

inline int record_call(WindowObject& object, const Event&, int code) {
  calls().push_back({object.name(), code});
  return code;
}

// Orders list entries by text, letters folded.
inline int compare_texts(const WindowObject& a, const WindowObject& b) {
  return QString::compare(QString::fromStdString(a.text()), QString::fromStdString(b.text()),
                          Qt::CaseInsensitive);
}

// Queued events as (target name, type), emptying the queue.
inline std::vector<Call> drain() {
  std::vector<Call> out;
  Event e;
  while (events().get(e, false)) out.push_back({e.target ? e.target->name() : "", e.type});
  return out;
}

// The first queued event of that type, dropping those before it.
inline bool take(int type, Event& e) {
  while (events().get(e, false))
    if (e.type == type) return true;
  return false;
}

inline void dispatch_all() {
  Event e;
  while (events().get(e, false)) windows().dispatch(e);
}

class KitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test_windows()->error(), StorageError::none) << test_windows()->error_text();
    register_user_function("callback", record_call);
    register_compare_function("compare_find_field", compare_texts);
    calls().clear();
  }
  void TearDown() override {
    windows().clear();
    drain();
    register_user_function("callback", nullptr);
    register_compare_function("compare_find_field", nullptr);
    calls().clear();
  }

  // Adds the window to the manager, shows it active and forgets what showing queued.
  Window* show(std::string_view name) {
    Window* w = windows().add(load_window(*test_windows(), name));
    QApplication::setActiveWindow(w->widget());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->widget()));
    drain();
    calls().clear();
    return w;
  }
};

}  // namespace kit_test
