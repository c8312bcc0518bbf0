#include "editor/field_callbacks.h"

#include "codeplug/field_def.h"

void run_field_callback(kit::WindowObject&, const kit::Event&, FIELD_DEF& record) {
  if (record.callback == FIELD_CALLBACK::none) return;
}
