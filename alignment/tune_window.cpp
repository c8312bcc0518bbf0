#include "alignment/tune_window.h"

#include <memory>
#include <string>

#include "alignment/softpot_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/frequency_items.h"
#include "codeplug/window_table.h"
#include "editor/help_context.h"
#include "kit/ui/application.h"
#include "radiolink/radio_stream.h"
#include "services/c_error.h"
#include "services/format.h"
#include "services/messages.h"

namespace {

constexpr int HELP_COMMAND = 10016;
constexpr int TRANSMITTING_TEXT = 100;
constexpr int TRANSMITTER_OFF_TEXT = 101;
constexpr long long CHANNEL_STEP_HZ = 5000;

std::string window_name(int window_id) { return std::string(find_window_by_id(window_id)->name); }

}  // namespace

C_TUNE_WINDOW::C_TUNE_WINDOW(int window_id)
    : C_BASE_WINDOW(window_name(window_id)), window_id_(window_id) {}

int C_TUNE_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case HELP_COMMAND:
      // Modal over this modal window, so that the help takes input while it is open.
      if (!name().empty())
        kit::Application::current()->windows().add_modal(std::make_unique<C_HELP_CONTEXT>("HLP" + name().substr(1)));
      return event.type;
    case kit::event_code::closing:
      if (C_RADIO_LINK* link = tuning_link(); !link || !link->end_session()) last_error.show();
      break;
    default:
      break;
  }
  return kit::Window::event(event);
}

long long tuning_point_frequency(int point) {
  const long long base = band_base(current_codeplug().internal.section_02.band_code().get_value());
  return base + tuning_test_channel(point).word * CHANNEL_STEP_HZ;
}

void show_transmit_state(kit::WindowObject& window, bool transmitting, long long frequency_hz) {
  if (kit::WindowObject* tx = window.find("WFP_TX")) {
    const std::string* text = message_text(transmitting ? TRANSMITTING_TEXT : TRANSMITTER_OFF_TEXT);
    tx->set_text(text ? *text : std::string());
  }
  if (kit::WindowObject* freq = window.find("WFP_FREQ"))
    freq->set_text(frequency_hz == 0 ? std::string()
                                     : format_message("%.3f MHz", {static_cast<double>(frequency_hz) * 0.000001}));
}
