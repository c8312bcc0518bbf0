#pragma once
// Windows: loaded from the window file into an object of the caller's class,
// or built in code, each in the kit's frame. A top-level window's title-bar
// close reaches it as -11; a child window's inside the main window reaches
// the main window as -511 (close the active child), with the child active.

#include <QIcon>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/store/storage.h"
#include "kit/ui/window_object.h"

class QMdiSubWindow;
class QScrollArea;

namespace kit {

class Button;

// The parts of the kit's frame a window has.
namespace frame {
inline constexpr unsigned border = 0x01;       // without it the window has no frame at all
inline constexpr unsigned system_menu = 0x02;  // the system menu and the close button
inline constexpr unsigned minimise = 0x04;
inline constexpr unsigned maximise = 0x08;
inline constexpr unsigned all = border | system_menu | minimise | maximise;
}  // namespace frame

class Window : public WindowObject {
 public:
  // A window with its frame and nothing inside yet.
  explicit Window(std::string name);
  ~Window() override;

  bool loaded() const { return !(status() & status::not_loaded); }
  // Why the window could not be loaded; empty when it was.
  const std::string& load_error() const { return load_error_; }
  void set_load_error(std::string text);

  std::string title() const;
  void set_title(std::string_view title);
  std::string text() const override { return title(); }
  void set_text(std::string_view text) override { set_title(text); }
  // The child with class id -5 that stands for the title bar.
  WindowObject* title_object();
  const std::string& help_topic() const { return help_topic_; }
  void set_help_topic(std::string help) { help_topic_ = std::move(help); }

  unsigned frame_flags() const { return frame_flags_; }
  void set_frame_flags(unsigned flags);

  // A window that survives its close: closing hides it and moves it into
  // `home` (its keeper's slot) instead of deleting it, with its state kept.
  void set_home(std::unique_ptr<Window>* home) { home_ = home; }
  std::unique_ptr<Window>* home() const { return home_; }

  // Places the window in the middle of its screen (or of its parent window).
  void centre();

  // What is on screen: the window itself, or the frame of a child window
  // inside its parent's area.
  QWidget* frame() const;
  // Grows the window, within the room around it, until its objects have what
  // they ask for now (a table given another row); it never shrinks, and a
  // maximised window stays as it is.
  void grow_to_contents();

  Region region() const override;
  void set_region(const Region& region) override;
  Window* as_window() override { return this; }
  int event(const Event& event) override;

  // The keys every dialog takes, once the object that had them (`from`, an
  // object of this window) and its widget left them. Enter presses the
  // default button unless `from` or an object around it uses Enter itself
  // (a push button with the keyboard presses itself). Escape presses its
  // Cancel, or closes a window without one as its title bar's close does.
  // The main window takes neither. True when the key was used.
  bool enter_pressed(WindowObject& from);
  bool escape_pressed();
  // The button Enter presses when the object with the keyboard does not use
  // Enter: the window's OK, or its one push button unless that is its
  // Cancel (a lone Cancel stops work or throws it away). nullptr when none.
  Button* default_button();

  // Gives the window the keyboard, as every window takes it when it opens or
  // comes forward: its current field, or the field it last had the keyboard
  // on; else its first field that can take it, else its default button, else
  // the window itself, so that Enter and Escape always reach it. The main
  // window keeps what Qt gives it. As the window opens, the field is entered
  // as by Tab: its whole text is chosen.
  void take_keyboard();

 protected:
  QWidget* container() const override;
  void attach(WindowObject& child) override;
  void detach(WindowObject& child) override;
  void take_focus() override;
  bool is_minimised() const override;
  void set_minimised(bool on) override;

 private:
  friend class WindowManager;
  void apply_frame_flags();
  // The child window active in this window's area, or nullptr.
  Window* active_child() const;
  // The scroll area of a child window's content, or nullptr.
  QScrollArea* content_area() const;

  std::string help_topic_;
  std::string load_error_;
  unsigned frame_flags_ = frame::all;
  std::unique_ptr<Window>* home_ = nullptr;
  QPointer<QMdiSubWindow> child_frame_;
  std::optional<Region> placed_;  // where the program put it before it was added
  bool created_ = false;          // the window manager has sent it -9
  bool keyboard_taken_ = false;   // it took the keyboard once, as it opened
};

// Fills `window`, made by the caller in the caller's class, from the entry of
// the window file named like it. A window the file does not hold, a damaged
// file, or an object of a class nobody registered leaves it marked not loaded
// with load_error() saying why; false then.
bool load_window(const Storage& storage, Window& window);
// The same into a plain window, or into one `make` makes.
std::unique_ptr<Window> load_window(const Storage& storage, std::string_view name);
using WindowMaker = std::function<std::unique_ptr<Window>(std::string name)>;
std::unique_ptr<Window> load_window(const Storage& storage, std::string_view name,
                                    const WindowMaker& make);

// The description load_window would build a window of that name from; nullptr
// when it would not load (`why`, when given, then says why). Reading a window
// this way makes no widget.
const WindowSpec* loadable_window(const Storage& storage, std::string_view name, std::string* why = nullptr);
// What text() gives for a prompt, button, group or field made from `spec`,
// before anything changes it; the file's text for any other class.
std::string text_when_made(const ObjectSpec& spec);

// Builds `window` in code: its place and size in cells and its frame.
void make_window(Window& window, const Geometry& cells, unsigned frame_flags);
std::unique_ptr<Window> make_window(std::string name, const Geometry& cells, unsigned frame_flags);

// Makes one object with its widget from a description, through the class
// registry (registry.h); nullptr for a class nobody registered. Add it to its
// parent with add().
std::unique_ptr<WindowObject> make_object(const ObjectSpec& spec);

// The program's icon, which its windows and child windows carry.
QIcon program_icon();

}  // namespace kit
