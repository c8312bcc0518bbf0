#include "services/user_port.h"

#include <cstdio>

namespace {

class C_STDERR_PORT final : public C_USER_PORT {
 public:
  int show_numbered(int, int, const std::string& title, const std::string& text,
                    BOX_KIND kind) override {
    return show_text(title, text, kind);
  }
  int show_text(const std::string& title, const std::string& text, BOX_KIND) override {
    if (title.empty())
      std::fprintf(stderr, "%s\n", text.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return BOX_ANSWER_OK;
  }
  bool show_fatal_window(const std::string&) override { return false; }
  void set_wait_cursor(bool) override {}
};

C_STDERR_PORT stderr_port;
C_USER_PORT* installed = nullptr;

}  // namespace

C_USER_PORT& user_port() { return installed ? *installed : stderr_port; }

void install_user_port(C_USER_PORT* port) { installed = port; }
