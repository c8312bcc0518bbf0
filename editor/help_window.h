#pragma once
// What the help and manual browsers and the context help share: a window built
// in code on a help file, which shows a topic as its title above its scrolling
// text, with the question icon and its buttons on the bottom line.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base_window.h"

namespace kit {
class Storage;
struct HelpTopic;
}  // namespace kit

// The two operations the program asks of a help window.
class C_HELP_SYSTEM {
 public:
  virtual ~C_HELP_SYSTEM() = default;
  // Shows the topic numbered `context` (from 1, in file order); 0 shows the index.
  virtual void display_help(int context) = 0;
  // Reads another file from now on; the window shares it with the caller.
  virtual void set_storage(std::shared_ptr<const kit::Storage> storage) = 0;
};

// The help and manual files of the program's edition in the program's language.
std::string help_file_name();
std::string manual_file_name();

class C_HELP_WINDOW : public C_BASE_WINDOW, public C_HELP_SYSTEM {
 public:
  // Size changes lay the window out again; every event reaches the kit.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }
  void set_storage(std::shared_ptr<const kit::Storage> storage) override;

  // The open help file; nullptr when it could not be read.
  const kit::Storage* storage() const { return storage_.get(); }
  kit::WindowObject& topic_title() const { return *topic_title_; }
  kit::WindowObject& topic_text() const { return *topic_text_; }

  // Titles longer than 256 bytes are cut, never inside a character.
  static std::string_view cut_title(std::string_view title);

 protected:
  // A window of 66 by 12 cells with the given frame, titled with message
  // `title_message`, the question icon captioned with `caption_message`, and
  // the topic's title and text (in the window until the caller takes them out).
  C_HELP_WINDOW(std::string name, unsigned frame_flags, int title_message, int caption_message);

  // Opens a help or manual file where the program looks for its files;
  // nullptr when it is missing or cannot be read.
  static std::shared_ptr<const kit::Storage> open_file(const std::string& file_name);
  // The text of a message of the language file; empty without one.
  static std::string message(int number);
  // An object of a kit class with its widget, not yet in a window.
  static std::unique_ptr<kit::WindowObject> make_part(std::string_view class_name, std::string name,
                                                      std::string text = {}, int lines = 1);
  // A button of at least `cells` cells, captioned with the longest of `texts` first.
  kit::WindowObject* add_button(std::string name, int command, int cells,
                                const std::vector<std::string>& texts);

  // Puts the topic in the title and text objects (the title cut to its length).
  void show_topic_texts(const kit::HelpTopic& topic);
  void show_topic_texts(std::string_view title, std::string_view text);

  // An object shown above the bottom line on its line (in cells from the top).
  struct LINE {
    kit::WindowObject* object;
    int line;
  };
  // What the window shows above the bottom line, top down; the last one takes
  // the height left. By default the topic's title and text.
  virtual std::vector<LINE> lines() const;
  // Places the objects for the window's size: each line as wide as the window
  // less its borders, the last one down to the bottom line, and on the bottom
  // line the left button, the icon in the middle and the right button.
  void lay_out();

  kit::WindowObject* left_button = nullptr;
  kit::WindowObject* right_button = nullptr;

 private:
  std::shared_ptr<const kit::Storage> storage_;
  kit::WindowObject* icon_ = nullptr;
  kit::WindowObject* topic_title_ = nullptr;
  kit::WindowObject* topic_text_ = nullptr;
};
