#pragma once
// Shared by the window tests: the test window file, a recording user
// function, and helpers to show a window and read the queue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <climits>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "kit/ui/registry.h"
#include "kit/ui/table.h"
#include "support/test_paths.h"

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

// The rows a table's parts were told of (-700), with the object told.
inline std::vector<std::pair<std::string, long>>& rows_told() {
  static std::vector<std::pair<std::string, long>> told;
  return told;
}
inline int note_row(WindowObject& object, const Event& event, int code) {
  if (code == event_code::row_changed) rows_told().emplace_back(object.name(), event.data);
  return record_call(object, event, code);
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

// The codes `name` got, those from `from` up.
inline std::vector<int> types_for(const std::vector<Call>& seen, const std::string& name,
                                  int from = INT_MIN) {
  std::vector<int> out;
  for (const Call& c : seen)
    if (c.name == name && c.code >= from) out.push_back(c.code);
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
