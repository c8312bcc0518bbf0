#pragma once
// Window objects: each object of a window file, with its class id, name and a
// real Qt widget (or, for menu items and list entries, the Qt object standing
// for it). A window owns its objects; a child's widget lives inside its
// parent's widget.

#include <QPointer>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/store/storage.h"
#include "kit/ui/event.h"

class QObject;
class QWidget;

namespace kit {

namespace status {
inline constexpr unsigned long not_loaded = 0x200;
}

class Window;

class WindowObject {
 public:
  WindowObject(int class_id, std::string class_name, std::string name);
  virtual ~WindowObject();
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;

  int class_id() const { return class_id_; }
  const std::string& class_name() const { return class_name_; }
  const std::string& name() const { return name_; }

  unsigned long flags = 0;   // woFlags from the window file
  unsigned long status = 0;  // status bits kept by the kit

  std::string text() const;
  void set_text(std::string_view text);

  WindowObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<WindowObject>>& children() const { return children_; }
  WindowObject* add(std::unique_ptr<WindowObject> child);

  // The first object of that name in this object's subtree (depth first),
  // not looking into child windows. nullptr when there is none.
  WindowObject* find(std::string_view name);

  // The window this object belongs to (itself for a window).
  Window* window();

  QObject* handle() const { return handle_; }
  QWidget* widget() const;
  void set_handle(QObject* handle) { handle_ = handle; }

  // Handles an event sent to this object; returns the answer for the sender.
  virtual int event(const Event& event);

 private:
  int class_id_;
  std::string class_name_;
  std::string name_;
  WindowObject* parent_ = nullptr;
  std::vector<std::unique_ptr<WindowObject>> children_;
  QPointer<QObject> handle_;
};

class Window : public WindowObject {
 public:
  Window(std::string name, int class_id = 1007, std::string class_name = "window");

  bool loaded() const { return !(status & status::not_loaded); }
  std::string title() const;
  void set_title(std::string_view title);
  const std::string& help_topic() const { return help_topic_; }
  void set_help_topic(std::string help) { help_topic_ = std::move(help); }

  // Places the window in the middle of its screen.
  void centre();

 private:
  std::string help_topic_;
};

// Makes window `name` of `storage` with its objects and widgets. A window
// that the file does not hold (or a damaged file) gives an empty window
// marked not loaded. Objects with a geometry for every child are placed on
// the cell grid; otherwise the window lays them out itself.
std::unique_ptr<Window> load_window(const Storage& storage, std::string_view name);

}  // namespace kit
