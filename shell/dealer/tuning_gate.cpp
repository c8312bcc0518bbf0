#include "shell/dealer/tuning_gate.h"

#include <limits>
#include <memory>
#include <new>
#include <string>

#include "alignment/access_password.h"
#include "alignment/calibration_windows.h"
#include "alignment/password_window.h"
#include "alignment/softpot_window.h"
#include "kit/ui/application.h"
#include "services/c_error.h"
#include "services/messages.h"
#include "shell/main_window.h"
#include "shell/program_state.h"

namespace {

constexpr int PASSWORD_PROMPT = 138;
constexpr int NO_MEMORY = 8;

// A calibration window shown as the softpot windows show themselves: centred
// and modal, so nothing else talks to the radio while it is open.
template <class WINDOW>
C_BASE_WINDOW* open_calibration(C_MAIN_WINDOW&, int id) {
  auto window = std::make_unique<WINDOW>(id);
  if (window->creation_failed) return nullptr;
  window->centre();
  return static_cast<C_BASE_WINDOW*>(
      kit::Application::current()->windows().add_modal(std::move(window)));
}

C_BASE_WINDOW* open_softpot(C_MAIN_WINDOW& main_window, int id) {
  return C_SOFTPOT_WINDOW::open(&main_window, id);
}

// The first row that holds an id wins: the catch-all comes last.
constexpr DIALOG_ROW tuning_windows[] = {
    {20029, 20029, nullptr, nullptr, false, open_calibration<C_POWER_FACTOR_WINDOW>},
    {20047, 20047, nullptr, nullptr, false, open_calibration<C_RSSI_WINDOW>},
    {20049, 20049, nullptr, nullptr, false, open_calibration<C_SUPPLY_CURRENT_WINDOW>},
    // Every other alignment window edits a softpot.
    {0, std::numeric_limits<int>::max(), nullptr, nullptr, false, open_softpot},
};

}  // namespace

int check_dealer_tuning_password(int command) {
  if (tuning_unlocked) return 1;
  const ACCESS_PASSWORD setting = read_access_password(program_folder());
  switch (setting.state) {
    case ACCESS_PASSWORD::STATE::none:
      return 1;
    case ACCESS_PASSWORD::STATE::unobtainable:
      // The reading recorded why.
      last_error.show();
      return 0;
    case ACCESS_PASSWORD::STATE::set:
      break;
  }
  const std::string* prompt = message_text(PASSWORD_PROMPT);
  try {
    C_PASSWORD_WINDOW::open(setting.hash, prompt ? *prompt : std::string(), command);
  } catch (const std::bad_alloc&) {
    last_error.set(ERROR_CATEGORY_MEMORY, NO_MEMORY);
    last_error.show();
  }
  return 0;
}

std::span<const DIALOG_ROW> dealer_tuning_windows() { return tuning_windows; }
