#include "editor/field_labels.h"

#include <algorithm>
#include <array>
#include <string>

#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/window_table.h"
#include "editor/window_storage.h"
#include "kit/store/object_class.h"
#include "kit/ui/window.h"
#include "services/fatal_error.h"

namespace {

constexpr std::size_t TUNE_FIELD_COUNT = 20;

// {name, kind, point, high}, sorted by name in byte order, then the record
// for names not found.
constexpr std::array<TUNE_FIELD_DEF, TUNE_FIELD_COUNT + 1> TUNE_FIELDS{{
    {"COARSE", 1, 3, 1}, {"DTMF", 5, 0, 0},    {"FP1H", 1, 0, 1},
    {"FP1L", 1, 0, 0},   {"FP2H", 1, 1, 1},    {"FP2L", 1, 1, 0},
    {"FP3H", 1, 2, 1},   {"FP3L", 1, 2, 0},    {"FP4H", 1, 3, 1},
    {"FP4L", 1, 3, 0},   {"FP5H", 1, 4, 1},    {"FP5L", 1, 4, 0},
    {"FP6H", 1, 5, 1},   {"FP6L", 1, 5, 0},    {"FP7H", 1, 6, 1},
    {"FP7L", 1, 6, 0},   {"MPT", 6, 0, 0},     {"RATN12", 7, 6, 0},
    {"RATN20", 8, 6, 1}, {"REF_OSC", 9, 6, 0}, {},
}};
static_assert(std::is_sorted(TUNE_FIELDS.begin(), TUNE_FIELDS.begin() + TUNE_FIELD_COUNT,
                             [](const TUNE_FIELD_DEF& a, const TUNE_FIELD_DEF& b) {
                               return a.name < b.name;
                             }));

// The softpot windows fill the run-time words of these copies.
std::array<TUNE_FIELD_DEF, TUNE_FIELD_COUNT + 1> tune_fields = TUNE_FIELDS;

// Object names carry the key after "WFI_" or "WFP_" and four more characters.
constexpr std::size_t TUNE_KEY_OFFSET = 8;

// The window whose counters take their group's caption after their own.
constexpr int COUNTERS_WINDOW_ID = 20021;

bool loaded_for_labels(WINDOW_KIND kind) {
  switch (kind) {
    case WINDOW_KIND_NETWORK:
    case WINDOW_KIND_PERSONALITY:
    case WINDOW_KIND_DETAILS:
    case WINDOW_KIND_TUNING:
    case WINDOW_KIND_LABELS:
    case WINDOW_KIND_PRINT:
      return true;
    default:
      return false;
  }
}

// `name` with its third character replaced: the partner of a field or prompt.
std::string partner_name(const std::string& name, char letter) {
  std::string partner = name;
  if (partner.size() >= 3) partner[2] = letter;
  return partner;
}

// A window's objects in the order its child walk reaches them (groups at
// the first two levels entered, each before its children), read from the
// window file: making the windows would cost the program's start its widgets.
struct LABEL_CHILD {
  const kit::ObjectSpec* object;
  const kit::ObjectSpec* group;  // the group holding it; nullptr at the window's own level
};

void walk_children(const std::vector<kit::ObjectSpec>& objects, const kit::ObjectSpec* group, int depth,
                   std::vector<LABEL_CHILD>& out) {
  for (const kit::ObjectSpec& object : objects) {
    out.push_back({&object, group});
    if (object.class_id == kit::class_id::group && depth <= 1) walk_children(object.objects, &object, depth + 1, out);
  }
}

std::vector<LABEL_CHILD> children_of(const kit::WindowSpec& window) {
  std::vector<LABEL_CHILD> children;
  walk_children(window.objects, nullptr, 0, children);
  return children;
}

// The first object of that name at any depth, as a window finds its objects;
// child windows are not searched.
const kit::ObjectSpec* find_object(const std::vector<kit::ObjectSpec>& objects, std::string_view name) {
  for (const kit::ObjectSpec& object : objects) {
    if (object.name == name) return &object;
    if (object.class_id == kit::class_id::window) continue;
    if (const kit::ObjectSpec* found = find_object(object.objects, name)) return found;
  }
  return nullptr;
}

// What a data window says about a field; empty when it says nothing.
std::string field_caption(const FIELD_DEF& record, const kit::ObjectSpec& child, const kit::WindowSpec& window) {
  switch (record.kind) {
    case FIELD_KIND_CHECK_BOX:
    case FIELD_KIND_RADIO_GROUP:
      return kit::text_when_made(child);
    case FIELD_KIND_TABLE:
      return window.title;
    default: {
      const kit::ObjectSpec* prompt = find_object(window.objects, partner_name(child.name, 'P'));
      return prompt ? kit::text_when_made(*prompt) : std::string();
    }
  }
}

// A counter's caption names its kind in the second character ("NC1", "NV").
bool takes_group_caption(const std::string& text) {
  return text.size() >= 2 && (text[1] == 'C' || text[1] == 'V' || text[1] == 'X');
}

}  // namespace

TUNE_FIELD_DEF* find_tune_field(std::string_view object_name) {
  TUNE_FIELD_DEF* const not_found = &tune_fields[TUNE_FIELD_COUNT];
  if (object_name.size() < TUNE_KEY_OFFSET ||
      !(object_name.starts_with("WFI_") || object_name.starts_with("WFP_")))
    return not_found;
  const std::string_view key = object_name.substr(TUNE_KEY_OFFSET);
  auto* const end = tune_fields.data() + TUNE_FIELD_COUNT;
  TUNE_FIELD_DEF* found = std::lower_bound(
      tune_fields.data(), end, key,
      [](const TUNE_FIELD_DEF& record, std::string_view k) { return record.name < k; });
  return found != end && found->name == key ? found : not_found;
}

void load_field_labels() {
  free_field_labels();
  tuning_window_count = 0;
  const std::shared_ptr<const kit::Storage> storage = window_storage;
  for (WINDOW_DEF& entry : program_edition().windows) {
    entry.title.clear();
    if (!loaded_for_labels(entry.kind) || !storage) continue;
    // A storage error, like a window the file lacks, leaves the window without labels.
    const kit::WindowSpec* window = kit::loadable_window(*storage, entry.name);
    if (!window) continue;
    entry.title = window->title;
    switch (entry.kind) {
      case WINDOW_KIND_TUNING:
        add_tuning_window_field(entry, *window);
        break;
      case WINDOW_KIND_LABELS:
      case WINDOW_KIND_PRINT:
        label_fields_from_buttons(*window);
        break;
      default:
        label_fields_from_prompts(entry, *window);
        break;
    }
  }
  for (const FIELD_COLUMN_PAIR& pair : field_column_map())
    find_field_by_number(pair.column)->window_id = find_field_by_number(pair.table)->window_id;
}

void label_fields_from_prompts(WINDOW_DEF& entry, const kit::WindowSpec& window) {
  for (const LABEL_CHILD& child : children_of(window)) {
    FIELD_DEF* record = find_field_by_name(child.object->name);
    if (record->kind == FIELD_KIND_NONE) continue;
    const std::string text = field_caption(*record, *child.object, window);
    if (!text.empty()) {
      if (entry.id == COUNTERS_WINDOW_ID && takes_group_caption(text))
        record->label = text + " " + (child.group ? kit::text_when_made(*child.group) : window.title);
      else
        record->label = text;
    }
    record->window_id = entry.id;
  }
}

void add_tuning_window_field(WINDOW_DEF& entry, const kit::WindowSpec& window) {
  if (tuning_window_count >= TUNING_FIELD_COUNT) fatal_error("C_FIELD", 957);
  std::string title = window.title;
  if (title.empty()) return;
  FIELD_DEF* record = find_field_by_number(TUNING_FIELD_FIRST + tuning_window_count);
  record->kind = FIELD_KIND_TUNING_WINDOW;
  record->label = std::move(title);
  record->window_id = entry.id;
  ++tuning_window_count;
}

void label_fields_from_buttons(const kit::WindowSpec& window) {
  for (const LABEL_CHILD& child : children_of(window)) {
    const kit::ObjectSpec& object = *child.object;
    if (object.class_id != kit::class_id::prompt && object.class_id != kit::class_id::string) continue;
    FIELD_DEF* record = find_field_by_name(partner_name(object.name, 'I'));
    if (record->kind == FIELD_KIND_NONE) continue;
    std::string text = kit::text_when_made(object);
    if (text.empty()) continue;
    record->label = std::move(text);
    record->window_id = 0;
  }
}
