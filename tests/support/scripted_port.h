#pragma once
// A user port for tests: records every box, fatal window and cursor change,
// echoes each to standard error (so death tests can match it), and answers
// boxes from a script (OK once the script runs out).

#include <deque>
#include <string>
#include <vector>

#include "services/user_port.h"

struct SHOWN_BOX {
  int title_number;
  int text_number;
  std::string title;
  std::string text;
  bool ask;
  BOX_KIND kind;
};

class SCRIPTED_PORT : public C_USER_PORT {
 public:
  SCRIPTED_PORT() { install_user_port(this); }
  ~SCRIPTED_PORT() override { install_user_port(nullptr); }
  SCRIPTED_PORT(const SCRIPTED_PORT&) = delete;
  SCRIPTED_PORT& operator=(const SCRIPTED_PORT&) = delete;

  int show_numbered(int title_number, int text_number, const std::string& title,
                    const std::string& text, BOX_KIND kind) override;
  int show_text(const std::string& title, const std::string& text, BOX_KIND kind) override;
  bool show_fatal_window(const std::string& info) override;
  void set_wait_cursor(bool wait) override;

  std::deque<int> answers;        // taken front first by each box
  bool fatal_window_shown = true; // what show_fatal_window answers
  std::vector<SHOWN_BOX> boxes;
  std::vector<std::string> fatal_windows;
  bool wait_cursor = false;
};
