#include "shell/dealer/dealer_hooks.h"

#include "codeplug/codeplug.h"
#include "editor/find_field.h"
#include "services/messages.h"
#include "shell/config_window.h"
#include "shell/dealer/error_list_window.h"
#include "shell/dealer/inside_window.h"
#include "shell/dealer/model_table_field.h"
#include "shell/dealer/model_window.h"
#include "shell/dealer/radio_dialog.h"
#include "shell/dealer/radio_info.h"
#include "shell/dealer/radio_transfer.h"
#include "shell/dealer/serial_link.h"
#include "shell/dealer/tuning_gate.h"
#include "shell/file_open_window.h"
#include "shell/file_save_window.h"
#include "shell/file_window_rules.h"
#include "shell/main_menu.h"
#include "shell/print_window.h"
#include "shell/startup_window.h"
#include "shell/window_factory.h"

namespace {

// The most the external part may take in the radio.
constexpr int RADIO_EXTERNAL_LIMIT = 0x4000;

using namespace menu_when;

// The main menu's items beyond the data windows'.
constexpr MENU_RULE menu_rules[] = {
    {"WFM_RADIO_INFO", radio_read},
    {"WFM_PRINT", all_loaded},
    {"WFM_OPEN", always},
    {"WFM_CLEAR", always},
    {"WFM_READ_RADIO", always},
    {"WFM_CONFIGURE", no_windows},
    {"WFM_CHANGE_NETWORK", network_v4},
    {"WFM_MODEL_NUMBERS", model_numbers},
    {"WFM_VOLTAGE_LIMIT", radio_read},
    {"WFM_RF_POWER_TUNING", radio_read},
    {"WFM_VCO_ATTENUATION", radio_read},
    {"WFM_MODULATION_ATTENUATION", radio_read},
    {"WFM_REFERENCE_OSCILLATOR", radio_read},
    {"WFM_SIGNALLING_DEVIATION", radio_read},
    {"WFM_REFERENCE_ATTENUATION", radio_read},
    {"WFM_RSSI", radio_read},
    {"WFM_BIAS_VOLTAGE_TUNING", radio_read},
    {"WFM_SQUELCH_ATTENUATION", radio_read},
    {"WFM_FRONT_END_FILTER", radio_read},
    {"WFM_RATED_VOLUME", radio_read},
    {"WFM_SPACE_USED", both},
    {"WFM_SAVE", network_or_personality},
    {"WFM_WRITE_RADIO", network_and_personality},
    {"WFM_HELP_FIND_FIELD", any_loaded},
};

// Kind-4 windows by id. The file, print, radio and model windows come with
// their classes; until then their commands open nothing.
const DIALOG_ROW dialogs[] = {
    {20000, 20000, nullptr, nullptr},  // a new file: nothing in this program
    {.first_id = 20001, .last_id = 20001, .check = C_FILE_OPEN_WINDOW::clear_decode_error_first,
     .make = make_dialog<C_FILE_OPEN_WINDOW>, .modal = true},
    {.first_id = 20002, .last_id = 20002, .check = C_FILE_SAVE_WINDOW::data_to_save,
     .make = make_dialog<C_FILE_SAVE_WINDOW>, .modal = true},
    {20005, 20005, nullptr, nullptr, false,
     [](C_MAIN_WINDOW&, int id) -> C_BASE_WINDOW* {
       return C_PRINT_WINDOW::open(id, DEALER_PRINT_SECTIONS);
     }},
    {20023, 20023, nullptr, C_RADIO_INFO::make, true},
    {20033, 20033, dialog_check::not_available, nullptr},
    {20034, 20034, nullptr, make_dialog<C_CONFIG_WINDOW>},
    {20037, 20037, nullptr, make_dialog<C_FIND_FIELD>},
    {20041, 20041, nullptr, make_dialog<C_STARTUP>},
    {20042, 20042, nullptr, C_RADIO_DIALOG::make},
    {20051, 20051, nullptr, make_inside<C_MODEL_WINDOW>, true},
    {20100, 20102, nullptr, C_RADIO_TRANSFER::make},
    {20103, 20103, dialog_check::write_allowed, C_RADIO_TRANSFER::make},
    {20104, 20106, dialog_check::write_confirmed, C_RADIO_TRANSFER::make},
    {30030, 30030, nullptr, make_inside<C_ERROR_LIST_WINDOW>, true},
};

const EDITION_HOOKS hooks{
    .start_radio_link = start_dealer_radio_link,
    .end_radio_link = end_dealer_radio_link,
    .open_serial_port = open_dealer_serial_port,
    .port_device_name = dealer_port_device_name,
    .close_serial_port = close_dealer_serial_port,
    .radio_gates_data = true,
    .menu_rules = menu_rules,
    .service_timer = true,
    .one_network_source = false,
    .dialogs = dialogs,
    .check_tuning_password = check_dealer_tuning_password,
    .tuning_windows = dealer_tuning_windows(),
    .file_windows = &dealer_file_windows,
};

}  // namespace

namespace dialog_check {
bool write_allowed(int id) {
  if (current_codeplug().get_external_size(1) >= RADIO_EXTERNAL_LIMIT) {
    show_message(156, 0);
    return false;
  }
  return written_data_valid(id);
}

bool write_confirmed(int id) {
  const CODEPLUG_FLAGS& f = current_codeplug().state_flags;
  if (!f.network_loaded || !f.personality_loaded) {
    show_message(125, 0);
    return false;
  }
  return write_allowed(id) && show_message_titled(0, 117, 1);
}
}  // namespace dialog_check

const EDITION_HOOKS& dealer_hooks() { return hooks; }

EDITION dealer_program_edition() {
  register_model_table();
  EDITION edition = dealer_edition();
  edition.hooks = &hooks;
  return edition;
}
