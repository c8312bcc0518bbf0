#include "alignment/tune_window.h"

#include <memory>

#include "codeplug/codeplug.h"
#include "codeplug/frequency_items.h"
#include "codeplug/window_table.h"
#include "editor/help_context.h"
#include "kit/ui/application.h"
#include "radiolink/radio_link.h"
#include "services/busy.h"
#include "services/c_error.h"
#include "services/format.h"
#include "services/messages.h"

namespace {

constexpr int TRANSMITTING_TEXT = 100;
constexpr int TRANSMITTER_OFF_TEXT = 101;
constexpr long CHANNEL_STEP_HZ = 5000;
constexpr int MISSING_TUNING_POINT = 940;

std::string window_name_of(int window_id) { return std::string(find_window_by_id(window_id)->name); }

}  // namespace

C_TUNE_WINDOW::C_TUNE_WINDOW(int window_id) : C_BASE_WINDOW(window_name_of(window_id)) {}

int C_TUNE_WINDOW::event(const kit::Event& event) {
  if (event.type == TUNE_HELP_COMMAND) {
    // Modal like its window, so that it takes input while the window waits.
    auto help = std::make_unique<C_HELP_CONTEXT>(window_help_topic(name()));
    kit::Application::current()->windows().add_modal(std::move(help));
    return 0;
  }
  if (event.type == kit::event_code::closing) {
    C_RADIO_LINK* link = tuning_link();
    if (!link || !link->end_session()) show_tuning_failure();
  }
  return kit::Window::event(event);
}

void show_tuning_failure() {
  if (last_error.category != 0) last_error.show();
}

void show_missing_tuning_point(int point) {
  busy_reset();  // as an error box does
  show_message_titled(error_message_for(ERROR_CATEGORY_TABLE, ERROR_CATEGORY_TUNING), MISSING_TUNING_POINT, 0,
                      point + 1);
}

int radio_link_ready() { return tuning_link() != nullptr; }

long test_channel_frequency(const TEST_CHANNEL& channel) {
  if (!channel.present) return 0;
  return band_base(current_codeplug().band_code()) + channel.word * CHANNEL_STEP_HZ;
}

void show_transmit_state(kit::WindowObject& window, int transmitting, long frequency) {
  if (kit::WindowObject* tx = window.find("WFP_TX")) {
    const std::string* text = message_text(transmitting ? TRANSMITTING_TEXT : TRANSMITTER_OFF_TEXT);
    tx->set_text(text ? *text : std::string());
  }
  if (kit::WindowObject* shown = window.find("WFP_FREQ"))
    shown->set_text(frequency == 0 ? std::string()
                                   : format_message("%.3f MHz", {FORMAT_ARG(frequency * 0.000001)}));
}
