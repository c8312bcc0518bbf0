#include "shell/dealer/model_window.h"

#include "codeplug/codeplug.h"
#include "codeplug/text_codec.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "shell/dealer/inside_window.h"
#include "shell/dealer/model_table_field.h"
#include "shell/main_window.h"

C_MODEL_WINDOW::C_MODEL_WINDOW(C_MAIN_WINDOW&, int window_id)
    : C_BASE_WINDOW("W_MODEL_NUMBERS"), window_id_(window_id) {
  if (failed_to_load()) return;
  model_number_ = find("WFI_CURRENT_MODEL_NUMBER");
  if (!model_number_.get()) fatal_error("C_MODEL", 130);
  place_inside_main_window(*this, window_id);
}

C_MODEL_WINDOW::~C_MODEL_WINDOW() { forget_open_window(*this, window_id_); }

void C_MODEL_WINDOW::show_current_model() {
  const std::string model = current_codeplug().internal_model_number()->get_string();
  if (kit::WindowObject* field = model_number_.get()) field->set_text(codeplug_to_utf8(model));
  if (kit::WindowObject* table = find(MODEL_TABLE_OBJECT))
    if (C_MODEL_TABLE* models = C_MODEL_TABLE::of(*table)) models->show_model(model);
}

int C_MODEL_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create: {
      const int answer = kit::Window::event(event);
      show_current_model();
      return answer;
    }
    case kit::event_code::cancel:
      close_inside_main_window(*this);
      return 0;
    default:
      return kit::Window::event(event);
  }
}

int C_MODEL_WINDOW::child_hook(kit::WindowObject& object, const kit::Event& event, int) {
  C_MODEL_TABLE* table = C_MODEL_TABLE::of(object);
  if (table && table->part_event(object, event)) show_current_model();
  return 0;
}
