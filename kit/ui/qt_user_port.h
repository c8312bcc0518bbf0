#pragma once
// The program services' user port on Qt: modal message boxes, the wait cursor
// and the fatal-error window loaded from the window file.

#include <memory>

#include "kit/store/storage.h"
#include "services/user_port.h"

namespace kit {

class QtUserPort : public C_USER_PORT {
 public:
  // The window file the fatal-error window comes from; may change at run time.
  void set_window_storage(std::shared_ptr<const Storage> storage) { storage_ = std::move(storage); }

  int show_numbered(int title_number, int text_number, const std::string& title,
                    const std::string& text, BOX_KIND kind) override;
  int show_text(const std::string& title, const std::string& text, BOX_KIND kind) override;
  bool show_fatal_window(const std::string& info) override;
  void set_wait_cursor(bool wait) override;

 private:
  std::shared_ptr<const Storage> storage_;
  bool wait_cursor_ = false;
};

}  // namespace kit
