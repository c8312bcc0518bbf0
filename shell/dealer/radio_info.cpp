#include "shell/dealer/radio_info.h"

#include <algorithm>
#include <string_view>

#include "codeplug/codeplug.h"
#include "codeplug/model_table.h"
#include "codeplug/text_codec.h"
#include "codeplug/window_table.h"
#include "radiolink/radio_link.h"
#include "radiolink/radio_stream.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/format.h"
#include "services/messages.h"
#include "shell/dealer/inside_window.h"
#include "shell/main_window.h"

namespace {

constexpr int KEYPAD_OPTION = 90;
constexpr int AND_ENHANCED = 91;
constexpr int ENHANCED = 92;
constexpr int WINDOW_NUMBER = 255;
constexpr int HZ_PER_MHZ = 1'000'000;

std::string message_or_empty(int number) {
  const std::string* text = message_text(number);
  return text ? *text : std::string();
}

}  // namespace

// A model with neither a description nor an option has nothing to say, not a lone ".".
std::string model_description_text(const MODEL_RECORD& model) {
  const std::string first = model.variant1 == 1 ? message_or_empty(KEYPAD_OPTION) : std::string();
  std::string second;
  if (model.variant2 != 0) second = message_or_empty(model.variant1 == 1 ? AND_ENHANCED : ENHANCED);
  if (model.description.empty() && first.empty() && second.empty()) return {};
  return format_message("%s%s%s.", {std::string(model.description), first, second});
}

std::string model_power_text(const MODEL_RECORD& model) {
  return format_message("%d - %d", {model.power_min, model.power_max});
}

std::string band_text(int low_hz, int high_hz) {
  return format_message("%d-%d", {low_hz / HZ_PER_MHZ, high_hz / HZ_PER_MHZ});
}

C_RADIO_INFO::C_RADIO_INFO(C_MAIN_WINDOW& main_window, int id)
    : C_BASE_WINDOW(std::string(find_window_by_id(id)->name)), id_(id) {
  if (failed_to_load()) return;
  if (!ask_radio()) {
    last_error.show();
    creation_failed = true;
    return;
  }
  find_fields();
  place_in(main_window);
  find_window_by_id(id_)->open_window = this;
  number = WINDOW_NUMBER;
}

C_RADIO_INFO::~C_RADIO_INFO() { forget_open_window(*this, id_); }

std::unique_ptr<C_BASE_WINDOW> C_RADIO_INFO::make(C_MAIN_WINDOW& main_window, int id) {
  return std::make_unique<C_RADIO_INFO>(main_window, id);
}

// The first command that fails ends the questions; the radio's session is
// ended only after both answers came.
bool C_RADIO_INFO::ask_radio() {
  if (!radio_link) {
    last_error.set(ERROR_CATEGORY_RADIO, RADIO_ERROR_NO_PORT);
    return false;
  }
  return radio_link->read_software_version(software_version_) &&
         radio_link->read_codeplug_version(codeplug_version_) && radio_link->end_session();
}

void C_RADIO_INFO::find_fields() {
  const auto field = [this](std::string_view name, int line) {
    kit::WindowObject* object = find(name);
    if (!object) fatal_error("C_RINFO", line);
    return object;
  };
  model_number_ = field("WFD_MODEL_NUMBER", 213);
  codeplug_version_field_ = field("WFD_CP_VER", 215);
  serial_number_ = field("WFD_SERIAL_NUMBER", 217);
  software_version_field_ = field("WFD_SW_VER", 219);
  esn_ = field("WFD_ESN", 221);
  part_number_ = field("WFD_CODEPLUG_PART_NO", 225);
  description_ = field("WFD_DESCRIPTION", 228);
  power_ = field("WFD_RAD_POWER", 230);
  transmit_band_ = field("WFD_TX_FREQ", 233);
  receive_band_ = field("WFD_RX_FREQ", 235);
}

// In the middle of the main window's area, or at its top left edge when the
// window is larger.
void C_RADIO_INFO::place_in(const C_MAIN_WINDOW& main_window) {
  const kit::Region area = main_window.area();
  const kit::Region own = region();
  const int left = std::max(0, (area.width() - own.width()) / 2);
  const int top = std::max(0, (area.height() - own.height()) / 2);
  set_region({left, top, left + own.width() - 1, top + own.height() - 1});
}

void C_RADIO_INFO::show_fields() {
  C_CP_INTERNAL& internal = current_codeplug().internal;
  const std::string model = internal.model_number().get_string();
  const MODEL_RECORD& record = *find_model_by_number(model);
  model_number_->set_text(codeplug_to_utf8(model));
  codeplug_version_field_->set_text(codeplug_version_);
  software_version_field_->set_text(software_version_);
  serial_number_->set_text(codeplug_to_utf8(current_codeplug().external.serial_number().get_string()));
  esn_->set_text(internal.esn_text());
  part_number_->set_text(codeplug_to_utf8(internal.part_number().get_string()));
  description_->set_text(model_description_text(record));
  power_->set_text(model_power_text(record));
  transmit_band_->set_text(band_text(record.tx_band_low, record.tx_band_high));
  receive_band_->set_text(band_text(record.rx_band_low, record.rx_band_high));
}

int C_RADIO_INFO::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create: {
      const int answer = kit::Window::event(event);
      show_fields();
      return answer;
    }
    case kit::event_code::ok:
      close_inside_main_window(*this);
      return event.type;
    default:
      return kit::Window::event(event);
  }
}
