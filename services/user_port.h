#pragma once
// How the program services reach the user. The GUI installs its implementation
// at start-up; tests install a scripted one. Nothing here needs a display.

#include <string>

// Answer of a message box when the user chose OK; anything else is 0.
inline constexpr int BOX_ANSWER_OK = 32;

// What a message box is for: a question has OK and Cancel, the others OK alone.
enum class BOX_KIND { information, error, question };

class C_USER_PORT {
 public:
  virtual ~C_USER_PORT() = default;

  // A box whose title and text are numbered messages, already looked up and
  // formatted. A number is -1 when there is none (no title, or a composed text).
  // Returns BOX_ANSWER_OK or 0.
  virtual int show_numbered(int title_number, int text_number, const std::string& title,
                            const std::string& text, BOX_KIND kind) = 0;

  // A box with a text composed by the caller.
  virtual int show_text(const std::string& title, const std::string& text, BOX_KIND kind) = 0;

  // The fatal-error window with `info` in its place for the source position;
  // returns when the user closed it. Returns false when no window could be shown.
  virtual bool show_fatal_window(const std::string& info) = 0;

  virtual void set_wait_cursor(bool wait) = 0;
};

// The installed port, or a fallback that writes to standard error, answers OK
// and shows no fatal window. Never null.
C_USER_PORT& user_port();

// Installs `port` (not owned); nullptr goes back to the fallback.
void install_user_port(C_USER_PORT* port);
