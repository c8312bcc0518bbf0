#include "shell/print_progress.h"

#include <algorithm>
#include <array>
#include <span>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/internal_sections.h"
#include "codeplug/window_table.h"
#include "editor/child_iterator.h"
#include "editor/field_bindings.h"
#include "editor/field_state.h"
#include "editor/help_window.h"
#include "editor/row_bindings.h"
#include "editor/table_field.h"
#include "kit/store/storage.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "services/format.h"
#include "services/messages.h"
#include "services/padding.h"
#include "shell/program_state.h"
#include "shell/wrap_text.h"

namespace {

constexpr int FILE_NOT_CREATED = 36;
constexpr int NO_PRINTER = 37;
constexpr int NO_MANUAL = 38;
constexpr int PRINTOUT_TITLE = 96;
constexpr int WINDOW_CAPTION = 97;
constexpr int FIELD_CAPTION = 98;
constexpr int VALUE_CAPTION = 99;
constexpr int TRUNKED = 162;
constexpr int CONVENTIONAL = 163;
constexpr int SAVED_AS_PDF = 910;
constexpr int PERSONALITY_HEADING = 915;

constexpr std::size_t WRAP_WIDTH = 70;
constexpr std::size_t LABEL_WIDTH = 40;  // where a field's value begins
constexpr std::size_t TEXT_FILE_WIDTH = 80;  // characters a line of a print file holds
constexpr const char* PDF_NAME = "printout.pdf";

constexpr int CONVENTIONAL_DETAILS = 20107;
constexpr int TUNING_POINTS_WINDOW = 22000;

// The fields a tuning point holds, in the point's own section.
constexpr std::array<int, 8> TUNING_POINT_FIELDS{
    F_BALANCE_ATTENUATOR, F_FRONT_END_FILTER, F_INTERP_FREQ_INCREMENT, F_KCP,
    F_MCP,                F_PA_VOLTAGE_LIMIT, F_SQUELCH_ATTENUATOR,    F_VCO_ATTENUATOR};

std::string text_of(int number) {
  const std::string* text = message_text(number);
  return text ? *text : std::string();
}

PRINTER_MAKER& printer_maker() {
  static PRINTER_MAKER maker;
  return maker;
}

long item_value(int field) {
  C_CODE* item = find_field_by_number(field)->item();
  return item ? item->get_value() : 0;
}

// When a network or personality window is printed other than by its kind.
enum class WHEN { plan_not_4, plan_4, shortform_off, shortform_on, version_below_5, version_above_4, never };
struct PRINT_RULE {
  int window_id;
  int section;
  WHEN when;
};
constexpr PRINT_RULE PRINT_RULES[] = {
    {20007, PRINT_PERSONALITY, WHEN::plan_not_4},   {20010, PRINT_PERSONALITY, WHEN::plan_not_4},
    {20011, PRINT_PERSONALITY, WHEN::shortform_off}, {20111, PRINT_PERSONALITY, WHEN::shortform_on},
    {20117, PRINT_PERSONALITY, WHEN::plan_4},       {20118, PRINT_PERSONALITY, WHEN::plan_4},
    {20012, PRINT_PERSONALITY, WHEN::never},        {20202, PRINT_PERSONALITY, WHEN::never},
    {20014, PRINT_NETWORK, WHEN::version_below_5},  {20070, PRINT_NETWORK, WHEN::version_above_4},
    {20115, PRINT_NETWORK, WHEN::version_above_4},
};

bool holds(WHEN when) {
  constexpr long ANN_DIALLING_PLAN = 4;
  switch (when) {
    case WHEN::plan_not_4: return item_value(F_NETWORK_DIALLING_PLAN) != ANN_DIALLING_PLAN;
    case WHEN::plan_4: return item_value(F_NETWORK_DIALLING_PLAN) == ANN_DIALLING_PLAN;
    case WHEN::shortform_off: return item_value(F_SHORTFORM_ENHANCED_ENABLED) == 0;
    case WHEN::shortform_on: return item_value(F_SHORTFORM_ENHANCED_ENABLED) != 0;
    case WHEN::version_below_5: return current_codeplug_version() < 5;
    case WHEN::version_above_4: return current_codeplug_version() > 4;
    case WHEN::never: return false;
  }
  return false;
}

bool printed_in(const WINDOW_DEF& record, int section) {
  for (const PRINT_RULE& rule : PRINT_RULES)
    if (rule.window_id == record.id) return rule.section == section && holds(rule.when);
  return (section == PRINT_NETWORK && record.kind == WINDOW_KIND_NETWORK) ||
         (section == PRINT_PERSONALITY && record.kind == WINDOW_KIND_PERSONALITY);
}

// The field's value as its window shows it; empty for a kind that prints nothing.
std::string field_text(const FIELD_DEF& record, kit::WindowObject& window) {
  switch (record.kind) {
    case FIELD_KIND_INTEGER: return C_BIND_INT::print_text(record);
    case FIELD_KIND_STRING: return C_BIND_STRING::print_text(record);
    case FIELD_KIND_FREQUENCY: return C_BIND_FREQ::print_text(record);
    case FIELD_KIND_CHECK_BOX: return C_BIND_CHECK::print_text(record);
    case FIELD_KIND_RADIO_GROUP: return C_BIND_RADIO::print_text(record, window);
    case FIELD_KIND_CHOICE: return C_BIND_CHOICE::print_text(record, window);
    case FIELD_KIND_TIME: return C_BIND_TIME::print_text(record);
    case FIELD_KIND_BINARY_BYTE: return C_BIND_BYTE::print_text(record, 2);
    case FIELD_KIND_HEX_BYTE: return C_BIND_BYTE::print_text(record, 16);
    case FIELD_KIND_SUM: return C_BIND_SUM::print_text(record);
    case FIELD_KIND_FIXED_POINT: return C_BIND_FIXED_POINT::print_text(record);
    case FIELD_KIND_ALARM: return C_BIND_ALARM::print_text(record, window);
    default: return {};
  }
}

// A row field's value in `row` of the conventional table.
std::string row_text(const FIELD_DEF& record, kit::WindowObject& window, int row) {
  switch (record.kind) {
    case FIELD_KIND_INTEGER: return C_ROW_BIND_INT::print_text(record, window, row);
    case FIELD_KIND_FREQUENCY: return C_ROW_BIND_FREQ::print_text(record, row);
    case FIELD_KIND_CHECK_BOX: return C_ROW_BIND_CHECK::print_text(record, row);
    case FIELD_KIND_CHOICE: return C_ROW_BIND_CHOICE::print_text(record, window, row);
    default: return {};
  }
}

// The dictionary record of a window's object when the codeplug version shows it.
const FIELD_DEF* printed_field(const kit::WindowObject& object) {
  const FIELD_DEF* record = find_field_by_name(object.name());
  if (record->kind == FIELD_KIND_NONE || !field_version_visible(*record)) return nullptr;
  return record;
}

// The program's manual where the program looks for its files; nullptr when it cannot be read.
std::shared_ptr<const kit::Storage> open_manual() {
  const kit::Application* app = kit::Application::current();
  const std::span<const std::filesystem::path> folders =
      app ? std::span<const std::filesystem::path>(app->search_folders())
          : std::span<const std::filesystem::path>();
  auto storage = std::make_shared<const kit::Storage>(kit::Storage::open(manual_file_name(), folders));
  if (storage->error() != kit::StorageError::none) return nullptr;
  return storage;
}

int conventional_row_count() {
  C_CODE* item = find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->item();
  C_CP_TABLE* table = item ? item->as_table() : nullptr;
  return table ? table->get_row_count() : 0;
}

}  // namespace

void set_printer_maker(PRINTER_MAKER maker) { printer_maker() = std::move(maker); }

std::filesystem::path print_file_path(const std::string& name) {
  const std::filesystem::path path(name);
  if (path.empty() || path.is_absolute()) return path;
  return std::filesystem::path(settings_data_folder()) / path;
}

// Output goes to the default printer only, so the port is not used.
C_PRINT_PROGRESS::C_PRINT_PROGRESS(std::string name, int section, int /*port*/, bool to_file,
                                   const std::string& file_name, std::string_view header)
    : C_BASE_WINDOW(std::move(name)), section_(section), to_file_(to_file) {
  if (failed_to_load()) return;
  // The manual comes first, so that a missing one leaves no empty page or file behind.
  if (section_ == PRINT_MANUAL) {
    manual_ = open_manual();
    if (!manual_) {
      show_message(NO_MANUAL, 0);
      creation_failed = true;
      return;
    }
  }
  kit::WindowObject* output = find("WFP_PRINT_OUTPUT");
  if (to_file_) {
    const std::filesystem::path path = print_file_path(file_name);
    if (!path.empty()) file_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file_.is_open()) {
      show_message(FILE_NOT_CREATED, 0);
      creation_failed = true;
      return;
    }
    if (output) output->set_text(path.string());
  } else {
    const std::filesystem::path pdf = print_file_path(PDF_NAME);
    printer_ = printer_maker() ? printer_maker()(pdf) : std::make_unique<kit::QtPrinter>(pdf);
    if (!printer_ || !printer_->ready() || !printer_->begin_job(text_of(PRINTOUT_TITLE))) {
      printer_.reset();
      show_message(NO_PRINTER, 0);
      creation_failed = true;
      return;
    }
    if (const auto* qt = dynamic_cast<const kit::QtPrinter*>(printer_.get()); qt && qt->to_pdf()) {
      pdf_path_ = pdf;
      if (output) output->set_text(pdf.string());
    }
    printer_->begin_page();
  }
  header_ = wrap_text(header, WRAP_WIDTH);
}

C_PRINT_PROGRESS::~C_PRINT_PROGRESS() { finish_output(); }

void C_PRINT_PROGRESS::finish_output() {
  file_.close();
  if (!printer_) return;
  printer_->end_page();
  printer_->end_job();
  printer_.reset();
}

int C_PRINT_PROGRESS::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      kit::post(kit::Event{.type = print_event::run, .target = this});
      break;
    case print_event::run:
      if (ran_) return event.type;
      ran_ = true;
      print_sections();
      // The PDF is whole before the user is told where it is.
      finish_output();
      if (!pdf_path_.empty()) show_message(SAVED_AS_PDF, 0, pdf_path_.string());
      kit::post(kit::Event{.type = kit::event_code::close_window, .target = this});
      return event.type;
    case kit::event_code::cancel:
      cancelled_ = true;
      return event.type;
    case kit::event_code::closing:
      // Closed during the run: the run stops at its next step.
      cancelled_ = true;
      break;
    default:
      break;
  }
  return kit::Window::event(event);
}

// Line output.

void C_PRINT_PROGRESS::check_page() {
  if (printer_ && line_position_ > 0 &&
      line_position_ + printer_->text_height("A") > printer_->page_height())
    new_page();
}

void C_PRINT_PROGRESS::new_page() {
  printer_->end_page();
  printer_->begin_page();
  line_position_ = 0;
}

void C_PRINT_PROGRESS::advance() { line_position_ += printer_->text_height("A"); }

void C_PRINT_PROGRESS::write_line(std::string_view text) {
  file_ << text << '\n';
}

void C_PRINT_PROGRESS::new_line() {
  if (printer_)
    advance();
  else
    write_line("");
}

void C_PRINT_PROGRESS::print_line(std::string_view text) {
  if (!printer_) return write_line(text);
  check_page();
  printer_->text(0, line_position_, text);
  advance();
}

void C_PRINT_PROGRESS::print_field(std::string_view label, std::string_view value) {
  if (!printer_) {
    std::string line(label);
    const std::size_t characters = character_count(label);
    if (characters < LABEL_WIDTH) line.append(LABEL_WIDTH - characters, ' ');
    line += value;
    return write_line(line);
  }
  check_page();
  printer_->text(0, line_position_, label);
  printer_->text(static_cast<int>(LABEL_WIDTH) * printer_->char_width(), line_position_, value);
  advance();
}

void C_PRINT_PROGRESS::print_columns(std::span<const PRINT_CELL> cells) {
  if (!printer_) return write_line(cells_line(cells));
  check_page();
  for (const PRINT_CELL& cell : cells)
    if (!cell.text.empty())
      printer_->text(static_cast<int>(cell.column) * printer_->char_width(), line_position_, cell.text);
  advance();
}

std::size_t C_PRINT_PROGRESS::line_width() const {
  if (!printer_) return TEXT_FILE_WIDTH;
  return static_cast<std::size_t>(std::max(1, printer_->page_width() / std::max(1, printer_->char_width())));
}

// The run.

bool C_PRINT_PROGRESS::poll_events() {
  if (auto* app = kit::Application::current(); app && running_) {
    kit::Event event;
    while (app->events().get(event, false)) app->windows().dispatch(event);
  }
  return !cancelled_;
}

void C_PRINT_PROGRESS::print_sections() {
  // Meanwhile only this window takes input; closes and commands wait for the end.
  kit::ModalRun run(this);
  running_ = true;
  next_step_ = 0;
  if (section_ != PRINT_MANUAL) {
    print_line(text_of(PRINTOUT_TITLE));
    for (const std::string& line : header_) print_line(line);
  }
  if (section_ == PRINT_PERSONALITY) print_personality_heading();
  while (poll_events() && print_step()) {
  }
  running_ = false;
}

void C_PRINT_PROGRESS::print_personality_heading() {
  C_CODEPLUG& cp = current_codeplug();
  const int index = cp.current_index();
  if (index < 1) return;
  new_line();
  print_line(format_message(text_of(PERSONALITY_HEADING),
                            {index, text_of(cp.current_kind == CONVENTIONAL_KIND ? CONVENTIONAL : TRUNKED)}));
}

bool C_PRINT_PROGRESS::print_step() {
  return section_ == PRINT_MANUAL ? print_manual_step() : print_window_step();
}

bool C_PRINT_PROGRESS::print_window_step() {
  const std::span<WINDOW_DEF> table = window_table();
  if (next_step_ >= table.size() || table[next_step_].name.empty()) return false;
  const WINDOW_DEF& record = table[next_step_++];
  if (section_ == PRINT_ALIGNMENT) {
    if (record.kind != WINDOW_KIND_PRINT) return true;
    if (record.id == TUNING_POINTS_WINDOW)
      print_tuning_tables(record);
    else
      print_window(record);
  } else if (record.id == CONVENTIONAL_DETAILS) {
    if (section_ != PRINT_PERSONALITY) return true;
    const int rows = conventional_row_count();
    for (int row = 0; row < rows && !cancelled_; ++row) print_table_row(record, row);
  } else if (printed_in(record, section_)) {
    print_window(record);
  }
  return true;
}

bool C_PRINT_PROGRESS::print_manual_step() {
  const std::vector<kit::HelpTopic>& topics = manual_->topics();
  if (next_step_ >= topics.size()) return false;
  const kit::HelpTopic& topic = topics[next_step_++];
  if (topic.name == "." || topic.name == "..") return true;
  new_line();
  for (const std::string& line : wrap_text(topic.text, WRAP_WIDTH)) print_line(line);
  return true;
}

void C_PRINT_PROGRESS::print_window_title(const WINDOW_DEF& record, const C_BASE_WINDOW& window,
                                          int row) {
  new_line();
  print_field(text_of(WINDOW_CAPTION), record.title.empty() ? window.title() : record.title);
  // Rows are numbered from 1, as the conventional table shows them.
  if (row >= 0) print_line(format_message("Row %i", {row + 1}));
  new_line();
  print_field(text_of(FIELD_CAPTION), text_of(VALUE_CAPTION));
}

void C_PRINT_PROGRESS::print_window(const WINDOW_DEF& record) { print_table_row(record, -1); }

void C_PRINT_PROGRESS::print_table_row(const WINDOW_DEF& record, int row) {
  C_PRINT_SOURCE_WINDOW source{std::string(record.name)};
  poll_events();
  if (!source.loaded()) return;
  std::vector<const FIELD_DEF*> fields;
  C_CHILD_ITERATOR children(source);
  for (kit::WindowObject* child = children.first(); child; child = children.next()) {
    const FIELD_DEF* field = printed_field(*child);
    if (!field) continue;
    // A window of the other kind of personality holds none of the current one's values.
    if (section_ == PRINT_PERSONALITY && !field_mode_visible(*field)) return;
    fields.push_back(field);
  }
  print_window_title(record, source, row);
  for (const FIELD_DEF* field : fields) {
    if (field->kind == FIELD_KIND_TABLE) {
      C_BIND_TABLE::print_table(*field, source, *this);
      continue;
    }
    const std::string value =
        row >= 0 && field->is_row() ? row_text(*field, source, row) : field_text(*field, source);
    if (!value.empty()) print_field(field->label, value);
  }
}

void C_PRINT_PROGRESS::print_tuning_tables(const WINDOW_DEF& record) {
  C_PRINT_SOURCE_WINDOW source{std::string(record.name)};
  if (!source.loaded()) return;
  const std::string title = record.title.empty() ? source.title() : record.title;
  const C_CP_SOFTPOT_TABLE& points = current_codeplug().internal.section_02.softpot_table;
  for (int n = 0; n < C_CP_SOFTPOT_TABLE::POINTS; ++n) {
    C_CP_SOFTPOT_POINT* point = points.point(n);
    if (!point) continue;
    if (!poll_events()) return;
    new_line();
    print_field(text_of(WINDOW_CAPTION), format_message(title, {n}));
    new_line();
    print_field(text_of(FIELD_CAPTION), text_of(VALUE_CAPTION));
    C_CHILD_ITERATOR children(source);
    for (kit::WindowObject* child = children.first(); child; child = children.next()) {
      const FIELD_DEF* field = printed_field(*child);
      if (!field || std::find(TUNING_POINT_FIELDS.begin(), TUNING_POINT_FIELDS.end(), field->number) ==
                        TUNING_POINT_FIELDS.end())
        continue;
      C_CODE* item = point->find_item(field->number);
      if (item) print_field(field->label, std::to_string(item->get_value()));
    }
  }
}
