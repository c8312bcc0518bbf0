// Opening each table window with its table full: a codeplug of one trunked
// personality whose every table is at its most rows plus conventional ones up
// to the list's 125, then one benchmark per window of the window table that
// holds a table. Goal: the slowest opens in under 100 ms.
#include <benchmark/benchmark.h>

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/window_table.h"
#include "editor/data_window.h"
#include "editor/edit_flow.h"
#include "editor/field_state.h"
#include "editor/main_window_link.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "services/messages.h"

namespace {

// The main window as the data windows see it; none of its calls matter here.
class BENCH_MAIN_WINDOW : public C_MAIN_WINDOW_LINK {
 public:
  kit::Region area() const override {
    return {0, 0, 400 * kit::cell_width() - 1, 200 * kit::cell_height() - 1};
  }
  void update_personality_display() override {}
  void close_other_windows() override {}
  void save_source_table() override {}
  void restore_source_table() override {}
  void discard_source_table() override {}
  void remove_source_entry(int) override {}
  void enable_personality_delete(bool) override {}
  void add_window_menu_item(std::string_view, long) override {}
  void remove_window_menu_item(long) override {}
};

BENCH_MAIN_WINDOW main_window;

constexpr int TRUNKED = 1;       // the personality a trunked window shows
constexpr int CONVENTIONAL = 2;  // the one a conventional window shows
constexpr int CONVENTIONAL_MODE = 2;

kit::Application& app() { return *kit::Application::current(); }

// Dispatches every queued event; the main window's own requests are dropped.
void pump() {
  kit::Event event;
  while (app().events().get(event, false)) {
    if (event.route == kit::Route::main_window) continue;
    app().windows().dispatch(event);
  }
}

std::vector<FIELD_DEF*> table_fields() {
  std::vector<FIELD_DEF*> fields;
  for (int n = 0; n < FIELD_COUNT; ++n) {
    FIELD_DEF* record = find_field_by_number(n);
    if (record->kind == FIELD_KIND_TABLE && record->item() && record->item()->as_table())
      fields.push_back(record);
  }
  return fields;
}

// Adds rows until the table refuses one.
void fill(FIELD_DEF& record) {
  C_CP_TABLE& table = *record.item()->as_table();
  while (table.get_row_count() < table.maximum_rows() && table.add_row()) {
  }
}

// Every table but the personality list, which grows as personalities are added.
bool grows_by_rows(const FIELD_DEF& record) {
  return record.number != F_MPTCONVENTIONAL_PERSONALITY;
}

// One trunked personality with every trunked table full, a conventional one
// with its tables full, then conventional ones while they fit.
void build_codeplug() {
  C_CODEPLUG& cp = current_codeplug();
  cp.clear_personalities();
  cp.set_version(7);
  cp.add_trunked_personality(0);
  cp.select_personality(TRUNKED);
  for (FIELD_DEF* record : table_fields())
    if (grows_by_rows(*record) && record->mode() != CONVENTIONAL_MODE) fill(*record);
  cp.add_conventional_personality(0);
  cp.select_personality(CONVENTIONAL);
  for (FIELD_DEF* record : table_fields())
    if (grows_by_rows(*record) && record->mode() == CONVENTIONAL_MODE) fill(*record);
  // Back to the trunked one, so the conventional one's rows count in the room left.
  cp.select_personality(TRUNKED);
  cp.new_kind.set_value(1);
  while (cp.room_for_personality() && cp.add_conventional_personality(0)) {
  }
  backup_codeplug().assign(cp);
  for (FIELD_DEF* record : table_fields()) {
    C_CP_TABLE& table = *record->item()->as_table();
    std::fprintf(stderr, "%-30s %4d of %4d rows\n", std::string(record->name).c_str(),
                 table.get_row_count(), table.maximum_rows());
  }
  std::fprintf(stderr, "%d personalities\n", cp.personality_count());
}

// The table a window shows while it is open, or nullptr.
kit::Table* shown_table() {
  for (FIELD_DEF* record : table_fields())
    if (auto* table = dynamic_cast<kit::Table*>(record->field_object)) return table;
  return nullptr;
}

struct TABLE_WINDOW {
  std::string name;
  int id;
  int personality;
};

// What opening a window showed.
struct OPENED {
  bool opened = false;
  bool has_table = false;
  int rows = 0;  // the table's rows shown while it was open
};

// Opens the window as the program does and closes it again.
OPENED open_and_close(int window_id) {
  auto window = std::make_unique<C_DATA_WINDOW>(&main_window, window_id);
  if (window->creation_failed) return {};
  auto* shown = app().windows().add(std::move(window));
  pump();
  kit::Table* table = shown_table();
  const OPENED result{true, table != nullptr, table ? table->record_count() : 0};
  app().windows().close(shown);
  pump();
  return result;
}

void open_table_window(benchmark::State& state, const TABLE_WINDOW& entry) {
  current_codeplug().select_personality(entry.personality);
  backup_codeplug().assign(current_codeplug());
  OPENED opened;
  for (auto _ : state) opened = open_and_close(entry.id);
  app().windows().clear();
  pump();
  if (!opened.opened) state.SkipWithError("the window did not open");
  state.counters["rows"] = opened.rows;
}

// The windows of the network and personality kinds that hold a table, found
// by opening each once.
std::vector<TABLE_WINDOW> table_windows() {
  std::vector<TABLE_WINDOW> found;
  for (const WINDOW_DEF& entry : program_edition().windows) {
    if (entry.kind != WINDOW_KIND_NETWORK && entry.kind != WINDOW_KIND_PERSONALITY) continue;
    for (int personality : {TRUNKED, CONVENTIONAL}) {
      current_codeplug().select_personality(personality);
      backup_codeplug().assign(current_codeplug());
      const OPENED opened = open_and_close(entry.id);
      if (!opened.opened) continue;
      if (!opened.has_table) break;
      // The personality whose rows it shows; the conventional one when the trunked one shows none.
      if (opened.rows > 0 || personality == CONVENTIONAL) {
        found.push_back({std::string(entry.name), entry.id, personality});
        break;
      }
    }
  }
  app().windows().clear();
  pump();
  current_codeplug().select_personality(TRUNKED);
  return found;
}

// The offscreen platform warns at every window it cannot raise; the figures
// are easier to read without them.
void quiet_platform(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quiet_platform);
  kit::Application application(argc, argv);
  benchmark::Initialize(&argc, argv);

  auto storage = std::make_shared<const kit::Storage>(
      kit::Storage::open(std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en"));
  if (storage->error() != kit::StorageError::none) {
    std::fprintf(stderr, "%s\n", storage->error_text().c_str());
    return 1;
  }
  window_storage = storage;
  set_message_table(storage->messages());
  install_codeplug_hooks();
  install_editor();
  set_edition(dealer_edition());
  set_edition_mask(*model_not_found());
  build_codeplug();

  static const std::vector<TABLE_WINDOW> windows = table_windows();
  for (const TABLE_WINDOW& entry : windows)
    benchmark::RegisterBenchmark(entry.name.c_str(), open_table_window, entry)
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  app().windows().clear();
  window_storage.reset();
  set_message_table(nullptr);
  reset_edition_mask();
  current_codeplug().clear_personalities();
  backup_codeplug().clear_personalities();
  return 0;
}
