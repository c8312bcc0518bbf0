#include "editor/help_window.h"

#include <QWidget>
#include <algorithm>
#include <span>

#include "codeplug/edition.h"
#include "kit/store/object_class.h"
#include "kit/store/storage.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "services/language.h"
#include "services/messages.h"

namespace {

constexpr kit::Geometry HELP_WINDOW_CELLS{0, 0, 66, 12};
constexpr int BORDER_CELLS = 2;  // the lines start in column 2 and end as far from the right
constexpr int TEXT_LINES = 6;
constexpr std::size_t MAX_TITLE_LENGTH = 256;

int hinted_height(const QWidget& widget) {
  return std::max(kit::cell_height(), widget.sizeHint().height());
}

}  // namespace

std::string help_file_name() { return std::string(program_edition().help_file) + language_code; }
std::string manual_file_name() {
  return std::string(program_edition().manual_file) + language_code;
}

C_HELP_WINDOW::C_HELP_WINDOW(std::string name, unsigned frame_flags, int title_message,
                             int caption_message)
    : C_BASE_WINDOW(std::move(name), HELP_WINDOW_CELLS, frame_flags) {
  set_title(message(title_message));
  icon_ = add(make_part("icon", "QUESTION", message(caption_message)));
  icon_->widget()->resize(icon_->widget()->sizeHint());
  topic_title_ = add(make_part("prompt", "TOPIC_TITLE"));
  QFont bold = topic_title_->widget()->font();
  bold.setBold(true);
  topic_title_->widget()->setFont(bold);
  topic_text_ = add(make_part("text", "TOPIC_CONTEXT", {}, TEXT_LINES));
  topic_text_->set_flags(kit::flag::view_only);
  // Room for two lines of text and the bottom line; smaller, a child window scrolls.
  widget()->setMinimumSize(40 * kit::cell_width(), 9 * kit::cell_height());
}

std::shared_ptr<const kit::Storage> C_HELP_WINDOW::open_file(const std::string& file_name) {
  const kit::Application* app = kit::Application::current();
  const std::span<const std::filesystem::path> folders =
      app ? std::span<const std::filesystem::path>(app->search_folders())
          : std::span<const std::filesystem::path>();
  auto storage = std::make_shared<const kit::Storage>(kit::Storage::open(file_name, folders));
  if (storage->error() != kit::StorageError::none) return nullptr;
  return storage;
}

std::string C_HELP_WINDOW::message(int number) {
  const std::string* text = message_text(number);
  return text ? *text : std::string();
}

std::unique_ptr<kit::WindowObject> C_HELP_WINDOW::make_part(std::string_view class_name,
                                                            std::string name, std::string text,
                                                            int lines) {
  kit::ObjectSpec spec;
  spec.class_name = std::string(class_name);
  spec.class_id = kit::find_object_class(class_name)->id;
  spec.name = std::move(name);
  spec.text = std::move(text);
  // A list or text with a height of its own takes whatever height it is given.
  spec.geometry = kit::Geometry{0, 0, 60, lines};
  return kit::make_object(spec);
}

kit::WindowObject* C_HELP_WINDOW::add_button(std::string name, int command, int cells,
                                             const std::vector<std::string>& texts) {
  kit::WindowObject* button = add(make_part("button", std::move(name)));
  button->command = command;
  QWidget* widget = button->widget();
  int width = cells * kit::cell_width();
  for (const std::string& text : texts) {
    button->set_text(text);
    width = std::max(width, widget->sizeHint().width());
  }
  widget->resize(width, hinted_height(*widget));
  return button;
}

std::string_view C_HELP_WINDOW::cut_title(std::string_view title) {
  std::size_t length = std::min(title.size(), MAX_TITLE_LENGTH);
  // Back to the first byte of a UTF-8 character.
  while (length < title.size() && length > 0 &&
         (static_cast<unsigned char>(title[length]) & 0xC0) == 0x80)
    --length;
  return title.substr(0, length);
}

void C_HELP_WINDOW::set_storage(std::shared_ptr<const kit::Storage> storage) {
  storage_ = std::move(storage);
}

void C_HELP_WINDOW::show_topic_texts(const kit::HelpTopic& topic) {
  show_topic_texts(topic.title, topic.text);
}

void C_HELP_WINDOW::show_topic_texts(std::string_view title, std::string_view text) {
  topic_title_->set_text(cut_title(title));
  topic_text_->set_text(text);
}

std::vector<C_HELP_WINDOW::LINE> C_HELP_WINDOW::lines() const {
  return {{topic_title_, 0}, {topic_text_, 2}};
}

void C_HELP_WINDOW::lay_out() {
  QWidget* area = widget();
  if (!area) return;
  const int cw = kit::cell_width();
  const int ch = kit::cell_height();
  const int left = BORDER_CELLS * cw;
  const int width = std::max(cw, area->width() - 2 * left);
  const int gap = ch / 2;

  // The bottom line, as high as its highest object.
  int line_height = 0;
  for (const kit::WindowObject* object : {left_button, right_button, icon_})
    if (object) line_height = std::max(line_height, object->widget()->height());
  const int line_top = area->height() - gap - line_height;
  auto place_on_line = [&](const kit::WindowObject* object, int x) {
    if (!object) return;
    QWidget* w = object->widget();
    w->move(x, line_top + (line_height - w->height()) / 2);
  };
  place_on_line(left_button, left);
  if (right_button)
    place_on_line(right_button,
                  std::max(left, area->width() - left - right_button->widget()->width()));
  place_on_line(icon_, (area->width() - icon_->widget()->width()) / 2);

  const std::vector<LINE> shown = lines();
  int bottom = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    QWidget* w = shown[i].object->widget();
    const int top = std::max(gap + shown[i].line * ch, bottom + 2);
    const bool last = i + 1 == shown.size();
    const int height = last ? std::max(2 * ch, line_top - gap - top) : hinted_height(*w);
    w->setGeometry(left, top, width, height);
    bottom = top + height;
  }
}

int C_HELP_WINDOW::event(const kit::Event& event) {
  const int answer = kit::Window::event(event);
  switch (event.type) {
    case kit::event_code::sized:
    case kit::event_code::move:
    case kit::event_code::window_state:
      lay_out();
      break;
    default:
      break;
  }
  return answer;
}
