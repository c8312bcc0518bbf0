#pragma once
// The field dictionary: every codeplug field a window can show, sorted by
// name and numbered by position, with its kind and flags word. Labels, window
// ids and the screen objects are filled in while the program runs.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "codeplug/c_code.h"

namespace kit {
class WindowObject;
}
class C_FIELD_BINDING;

enum FIELD_KIND : int {
  FIELD_KIND_NONE = 0,
  FIELD_KIND_INTEGER = 1,
  FIELD_KIND_STRING = 2,
  FIELD_KIND_FREQUENCY = 3,  // Hz shown in MHz
  FIELD_KIND_CHECK_BOX = 4,
  FIELD_KIND_RADIO_GROUP = 5,
  FIELD_KIND_CHOICE = 6,
  FIELD_KIND_TIME = 7,  // seconds shown as minutes and seconds
  FIELD_KIND_BINARY_BYTE = 8,
  FIELD_KIND_HEX_BYTE = 9,
  FIELD_KIND_TABLE = 10,
  FIELD_KIND_SUM = 11,  // shown only, computed from other fields
  FIELD_KIND_FIXED_POINT = 12,
  FIELD_KIND_TUNING_WINDOW = 14,
  FIELD_KIND_ALARM = 15,
};

// Bits of the flags word.
inline constexpr std::uint32_t FIELD_FLAG_LINK = 0x0000FFFF;           // enabled field, or column
inline constexpr std::uint32_t FIELD_FLAG_VERSION_BELOW = 0x000F0000;  // shown below this version
inline constexpr std::uint32_t FIELD_FLAG_ENABLES = 0x00080000;        // top bit of the above
inline constexpr std::uint32_t FIELD_FLAG_VERSION_FROM = 0x00700000;   // shown from this version
inline constexpr std::uint32_t FIELD_FLAG_ROW = 0x00800000;            // row field of the details window
inline constexpr std::uint32_t FIELD_FLAG_COLUMN = 0x01000000;         // column of a table field
inline constexpr std::uint32_t EDITION_MODEL_OPTION = 0x02000000;
inline constexpr std::uint32_t FIELD_FLAG_MODE = 0x0C000000;  // 1 trunked only, 2 conventional only
inline constexpr std::uint32_t EDITION_MODEL_SELECTED = 0x10000000;
inline constexpr std::uint32_t EDITION_NETWORK = 0x20000000;        // locked in netplanner
inline constexpr std::uint32_t EDITION_NEVER_LOCKED = 0x40000000;   // held by no edition mask
inline constexpr std::uint32_t EDITION_DEALER = 0x80000000;         // locked in dealertool

// The change callbacks a record may name. The editor binds each to its
// function at start-up; the model only knows them by id.
enum class FIELD_CALLBACK : int {
  none = 0,
  on_clim_enable,
  on_dtmf_overdialing,
  on_pip_dtmf_overdialing,
  on_config_byte,
  on_own_number,
  on_ann_number,
  on_enable_check,
  on_dialling_plan,
  on_open_channel_mode,
  on_ann_own_group_numbers,
  on_own_group_numbers,
  on_access_auth_cell,
  on_shortform_name_size,
  on_shortform_dial_size,
  on_transmit_power,
};

struct FIELD_DEF {
  std::string_view name;  // the window object name without "WFI_"; empty for unnamed records
  FIELD_KIND kind = FIELD_KIND_NONE;
  std::string label;      // caption from the window file
  int window_id = 0;      // window that shows the field
  int number = 0;
  std::uint32_t flags = 0;
  FIELD_CALLBACK callback = FIELD_CALLBACK::none;
  bool has_item = false;  // table columns and tuning points have none
  kit::WindowObject* field_object = nullptr;  // while its window is open
  C_FIELD_BINDING* binding = nullptr;         // while its window is open

  // The field's item in current_codeplug / backup_codeplug; nullptr without one.
  C_CODE* item() const;
  C_CODE* backup_item() const;

  int link() const { return static_cast<int>(flags & FIELD_FLAG_LINK); }
  int version_below() const { return static_cast<int>((flags & FIELD_FLAG_VERSION_BELOW) >> 16); }
  int version_from() const { return static_cast<int>((flags & FIELD_FLAG_VERSION_FROM) >> 20); }
  int mode() const { return static_cast<int>((flags & FIELD_FLAG_MODE) >> 26); }
  bool is_column() const { return (flags & FIELD_FLAG_COLUMN) != 0; }
  bool is_row() const { return (flags & FIELD_FLAG_ROW) != 0; }
};

inline constexpr int FIELD_COUNT = 298;          // named records 0-297
inline constexpr int TUNING_FIELD_FIRST = 32000;  // run-time tuning-window records
inline constexpr int TUNING_FIELD_COUNT = 20;

// "WFI_" + a dictionary name (case-sensitive); the not-found record otherwise.
FIELD_DEF* find_field_by_name(std::string_view object_name);
// 0-298, or 32000-32019; the not-found record otherwise.
FIELD_DEF* find_field_by_number(int number);
// Byte-wise comparison as unsigned characters: -1, 0 or 1.
int compare_field_names(std::string_view a, std::string_view b);
bool is_not_found(const FIELD_DEF* record);

// The program-wide codeplug version: what the installed source gives, 7 when
// none is installed (a fresh codeplug is version 7).
int current_codeplug_version();
void set_codeplug_version_source(std::function<int()> source);

// How records reach their items: called with a record and false for
// current_codeplug, true for backup_codeplug. Installed once both codeplugs
// exist; until then every record answers nullptr.
using FIELD_ITEM_RESOLVER = std::function<C_CODE*(const FIELD_DEF& record, bool backup)>;
void set_field_item_resolver(FIELD_ITEM_RESOLVER resolver);

// Clears every label (run at exit, and before labels are loaded again).
void free_field_labels();

// The table-to-column map: {table field, column field} in map order.
struct FIELD_COLUMN_PAIR {
  int table;
  int column;
};
std::span<const FIELD_COLUMN_PAIR> field_column_map();
// The first column the map places at `col` of table field `table`; the
// not-found record where it places none.
const FIELD_DEF* mapped_column(int table, int col);
// A column a window only shows: nothing asks its range, checks or stores it.
bool is_view_only_column(int table, int column);
