#include "support/scripted_port.h"

#include <cstdio>

int SCRIPTED_PORT::show_numbered(int title_number, int text_number, const std::string& title,
                                 const std::string& text, BOX_KIND kind) {
  const bool ask = kind == BOX_KIND::question;
  boxes.push_back({title_number, text_number, title, text, ask, kind});
  std::fprintf(stderr, "box [%d/%d] %s: %s%s\n", title_number, text_number, title.c_str(),
               text.c_str(), ask ? " (OK/Cancel)" : "");
  if (answers.empty()) return BOX_ANSWER_OK;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

int SCRIPTED_PORT::show_text(const std::string& title, const std::string& text, BOX_KIND kind) {
  return show_numbered(-1, -1, title, text, kind);
}

bool SCRIPTED_PORT::show_fatal_window(const std::string& info) {
  fatal_windows.push_back(info);
  std::fprintf(stderr, "fatal window: %s; cursor %s\n", info.c_str(),
               wait_cursor ? "wait" : "normal");
  return fatal_window_shown;
}

void SCRIPTED_PORT::set_wait_cursor(bool wait) { wait_cursor = wait; }
