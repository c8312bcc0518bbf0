#include "shell/dealer/radio_transfer.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/image_cursor.h"
#include "codeplug/radio/dsi_radio.h"
#include "codeplug/window_table.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/window_manager.h"
#include "radiolink/radio_stream.h"
#include "radiolink/serial_port.h"
#include "services/busy.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "shell/main_window.h"
#include "shell/program_state.h"

namespace {

constexpr int WINDOW_NOT_LOADED = 11;
constexpr int NO_SERIAL_PORT = 58;
constexpr int OTHER_MODEL = 146;
constexpr int NOT_DECODED = 157;
constexpr unsigned BAR_LENGTH = 50;
constexpr char BAR = '|';

// What the progress callback reaches: the bar of the open transfer window,
// and the modal run of the transfer under way.
struct TRANSFER_DISPLAY {
  kit::Watched<kit::WindowObject> bar;
  kit::ModalRun* run = nullptr;
};

TRANSFER_DISPLAY& display() {
  static TRANSFER_DISPLAY shown;
  return shown;
}

// The wait cursor for as long as it lives.
struct BUSY {
  BUSY() { busy_begin(); }
  ~BUSY() { busy_end(); }
  BUSY(const BUSY&) = delete;
  BUSY& operator=(const BUSY&) = delete;
};

// The run the progress callback pumps, for as long as it lives.
struct PUMPED_RUN {
  explicit PUMPED_RUN(kit::ModalRun& run) { display().run = &run; }
  ~PUMPED_RUN() { display().run = nullptr; }
  PUMPED_RUN(const PUMPED_RUN&) = delete;
  PUMPED_RUN& operator=(const PUMPED_RUN&) = delete;
};

kit::Event to_main_window(int type, unsigned long flags = 0) {
  return kit::Event{.type = type, .flags = flags, .route = kit::Route::main_window};
}

}  // namespace

std::string transfer_progress_bar(unsigned percent) {
  return std::string(std::min(percent * BAR_LENGTH / 100, BAR_LENGTH), BAR);
}

void show_transfer_progress(unsigned percent) {
  if (kit::WindowObject* bar = display().bar.get()) bar->set_text(transfer_progress_bar(percent));
  if (display().run) display().run->pump();
}

C_RADIO_TRANSFER::C_RADIO_TRANSFER(C_MAIN_WINDOW& main_window, int id)
    : C_BASE_WINDOW(std::string(find_window_by_id(id)->name)), id_(id), kind_(transfer_kind(id)) {
  // A read reports a decode error of its own.
  clear_decode_error();
  if (!serial_port || !radio_link) {
    show_message(NO_SERIAL_PORT, 0);
    creation_failed = true;
  } else if (!transfer_allowed(main_window, id) || (kind_.write && !radio_takes_codeplug())) {
    creation_failed = true;
  } else if (!open_changes_confirmed(kind_) || !make_store()) {
    creation_failed = true;
  }
  if (creation_failed) {
    end_session();
    return;
  }
  backup_codeplug().assign(current_codeplug());
  find_window_by_id(id_)->open_window = this;
  // No close button: a transfer stopped halfway would leave the radio with
  // part of a codeplug.
  set_frame_flags(kit::frame::border);
}

C_RADIO_TRANSFER::~C_RADIO_TRANSFER() {
  if (store_) store_->set_progress_callback({});
  if (WINDOW_DEF* def = find_window_by_id(id_); def->open_window == this) def->open_window = nullptr;
}

std::unique_ptr<C_BASE_WINDOW> C_RADIO_TRANSFER::make(C_MAIN_WINDOW& main_window, int id) {
  return std::make_unique<C_RADIO_TRANSFER>(main_window, id);
}

void C_RADIO_TRANSFER::end_session() {
  if (radio_link) radio_link->end_session();
}

bool C_RADIO_TRANSFER::radio_takes_codeplug() {
  const BUSY busy;
  std::string radio_model;
  if (!radio_link->read_model_number(radio_model)) {
    last_error.show();
    return false;
  }
  const std::string codeplug_model = current_codeplug().internal.model_number().get_string();
  return radio_model == codeplug_model || show_message_titled(0, OTHER_MODEL, 1, codeplug_model, radio_model);
}

bool C_RADIO_TRANSFER::make_store() {
  if (!loaded()) {
    show_message(WINDOW_NOT_LOADED, 0);
    return false;
  }
  kit::WindowObject* bar = find("WFP_PERCENT_COMPLETE");
  if (!bar) fatal_error("C_RADIO", 782);
  try {
    store_ = std::make_unique<C_DSI_RADIO>(*radio_link);
  } catch (const std::bad_alloc&) {
    last_error.set(ERROR_CATEGORY_MEMORY, 8);
    last_error.show();
    return false;
  }
  display().bar = bar;
  store_->set_progress_callback([](int percent) { show_transfer_progress(static_cast<unsigned>(percent)); });
  return true;
}

int C_RADIO_TRANSFER::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      started_ = false;
      break;
    case kit::event_code::made_current:
      if (!started_) {
        started_ = true;
        kit::post(kit::Event{.type = kit::event_code::ok, .target = this});
      }
      break;
    case kit::event_code::ok:
      if (!running_ && store_) transfer();
      break;
    default:
      break;
  }
  return kit::Window::event(event);
}

void C_RADIO_TRANSFER::transfer() {
  // Painted with its empty bar before the radio is asked.
  kit::Window::event(kit::Event{.type = kit::event_code::redraw, .target = this});
  int result = 1;
  bool copied = false;
  {
    kit::ModalRun run(this);
    const PUMPED_RUN pumped(run);
    const BUSY busy;
    running_ = true;
    run.pump();
    C_CODEPLUG& codeplug = current_codeplug();
    result = kind_.write ? store_->write(&codeplug, kind_.scope) : store_->read(&codeplug, kind_.scope);
    copied = store_->copied();
    run.pump();
    end_session();
    running_ = false;
  }
  report(result, copied);
}

void C_RADIO_TRANSFER::report(int result, bool copied) {
  std::vector<kit::Event> events{kit::Event{.type = kit::event_code::close_window, .target = this}};
  const bool done = result == 0;
  if (kind_.write) {
    if (done && kind_.scope != SCOPE_NETWORK && main_window) main_window->modified = 0;
    events.push_back(to_main_window(done ? main_event::radio_write_done : main_event::radio_write_failed));
  } else if (!done) {
    if (get_decode_error()) show_message_titled(0, NOT_DECODED, 0);
    events.push_back(to_main_window(main_event::radio_read_failed));
  } else if (!copied) {
    // Nothing was taken from the radio (its personality is conventional, as
    // the store has said): its image is not kept either.
    backup_codeplug().assign(current_codeplug());
  } else {
    if ((kind_.scope == SCOPE_ALL || kind_.scope == SCOPE_PERSONALITY) && main_window) main_window->modified = 0;
    if (kind_.scope == SCOPE_ALL) read_from_radio = 1;
    events.push_back(to_main_window(main_event::radio_read_done, static_cast<unsigned long>(kind_.scope)));
  }
  // The result comes before anything the user asked for during the transfer.
  for (auto it = events.rbegin(); it != events.rend(); ++it) kit::post(*it, kit::EventManager::Place::front);
}
