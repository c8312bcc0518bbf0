#include "shell/file_window_rules.h"

#include "codeplug/window_table.h"
#include "shell/loaded_data.h"

namespace {

constexpr int NETWORK_FILES_ONLY = 40;

// By file kind: network, personality, radio image, old network, old personality.
constexpr FILE_OPEN_RULE dealer_open_rules[] = {
    {.needs_radio = true, .needs_trunked = true, .scope = SCOPE_NETWORK},
    {.needs_radio = true, .asks_if_modified = true, .scope = SCOPE_PERSONALITY},
    {.asks_if_modified = true, .scope = SCOPE_ALL},
    // An old network file goes into the current personality as a network file does.
    {.needs_radio = true, .needs_trunked = true, .asks_if_modified = true, .scope = SCOPE_NETWORK},
    {.needs_radio = true, .asks_if_modified = true, .scope = SCOPE_ALL},
};

constexpr FILE_OPEN_RULE network_open_rules[] = {
    {.asks_if_modified = true, .scope = SCOPE_NETWORK},
    {.refused_message = NETWORK_FILES_ONLY},
    {.refused_message = NETWORK_FILES_ONLY},
    {.asks_if_modified = true, .scope = SCOPE_NETWORK},
    {.refused_message = NETWORK_FILES_ONLY},
};

constexpr LIST_ITEM_CUT network_removed_filters[] = {
    {"WFB_FILTER_R", 508},
    {"WFB_FILTER_P", 514},
};

constexpr LIST_ITEM_CUT network_removed_formats[] = {
    {"WFI_FILE_FORMAT_R", 1844},
    {"WFI_FILE_FORMAT_P", 1850},
};

}  // namespace

const FILE_WINDOW_RULES dealer_file_windows{
    .first_filter = 'P',
    .removed_filters = {},
    .removed_formats = {},
    .old_network_format = {"WFI_FILE_FORMAT_O", 1869},
    .old_network_format_up_to = 0,
    .open_rules = dealer_open_rules,
    .save_asks_for_window_kind = WINDOW_KIND_PERSONALITY,
    .network_file_clears_modified = false,
};

const FILE_WINDOW_RULES network_file_windows{
    .first_filter = 'N',
    .removed_filters = network_removed_filters,
    .removed_formats = network_removed_formats,
    .old_network_format = {"WFI_FILE_FORMAT_O", 1860},
    .old_network_format_up_to = 4,
    .open_rules = network_open_rules,
    .save_asks_for_window_kind = WINDOW_KIND_NETWORK,
    .network_file_clears_modified = true,
};

const FILE_WINDOW_RULES& file_window_rules() {
  static const FILE_WINDOW_RULES none{};
  const FILE_WINDOW_RULES* rules = edition_hooks().file_windows;
  return rules ? *rules : none;
}
