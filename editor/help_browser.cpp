#include "editor/help_browser.h"

#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "editor/main_window_link.h"
#include "editor/text_compare.h"
#include "kit/store/object_class.h"
#include "kit/store/storage.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "kit/ui/timer.h"
#include "services/busy.h"
#include "services/messages.h"

namespace {

// The messages each mode shows: title, icon caption.
constexpr int MANUAL_TITLE = 79;
constexpr int HELP_TITLE = 80;
constexpr int MANUAL_CAPTION = 81;
constexpr int HELP_CAPTION = 82;
constexpr int CLOSE_TEXT = 83;
constexpr int INDEX_TEXT = 84;
constexpr int TYPE_PROMPT = 85;
constexpr int CHOOSE_PROMPT = 86;
constexpr int SHOW_TEXT = 87;

constexpr int SWITCH_DELAY_MS = 200;
constexpr int SEARCH_LENGTH = 100;
constexpr int LIST_LINES = 5;

kit::Application& app() { return *kit::Application::current(); }

void post_to(int type, kit::WindowObject* target, kit::WindowObject* object = nullptr) {
  kit::post(kit::Event{.type = type, .target = target, .object = object});
}

// Buttons are 1.3 times as wide as their longest caption.
int button_cells(std::initializer_list<int> messages) {
  std::size_t longest = 0;
  for (int number : messages)
    if (const std::string* text = message_text(number)) longest = std::max(longest, text->size());
  return static_cast<int>(static_cast<double>(longest) * 1.3);
}

// An entry of the index: a topic's title, named like the topic and valued
// with its number. Choosing it puts its title in the search field; a double
// click or Enter also opens it.
class HELP_ITEM : public kit::Item {
 public:
  HELP_ITEM(std::string name, std::string title, long number)
      : Item(kit::class_id::button, "button", std::move(name), std::move(title), number) {}

  int event(const kit::Event& event) override {
    switch (event.kit_code()) {
      case kit::event_code::item_clicked:
        post_to(help_event::item_chosen, window(), this);
        break;
      case kit::event_code::select:
      case kit::event_code::double_click:
        post_to(help_event::item_chosen, window(), this);
        post_to(help_event::item_opened, window());
        break;
      default:
        break;
    }
    return Item::event(event);
  }
};

}  // namespace

C_HELP_BROWSER::C_HELP_BROWSER(C_MAIN_WINDOW_LINK* main_window, int mode,
                               const std::string& file_name)
    : C_HELP_WINDOW(mode == MANUAL_BROWSER ? "W_MANUAL_BROWSER" : "W_HELP_BROWSER", kit::frame::all,
                    mode == MANUAL_BROWSER ? MANUAL_TITLE : HELP_TITLE,
                    mode == MANUAL_BROWSER ? MANUAL_CAPTION : HELP_CAPTION),
      main_window_(main_window),
      mode_(mode),
      file_name_(file_name) {
  // The main window lists the browser in its Window menu itself.
  set_flags(kit::flag::no_window_menu);
  left_button =
      add_button("BTN_VIEW", help_event::show_typed, button_cells({INDEX_TEXT, SHOW_TEXT}),
                 {message(INDEX_TEXT), message(SHOW_TEXT)});
  right_button =
      add_button("BTN_CLOSE", help_event::close, button_cells({CLOSE_TEXT}), {message(CLOSE_TEXT)});

  kit::WindowObject* typing = add(make_part("prompt", "WFP_TYPE", message(TYPE_PROMPT)));
  kit::WindowObject* choosing = add(make_part("prompt", "WFP_CHOOSE", message(CHOOSE_PROMPT)));
  search_field_ = add(make_part("string", "WFI_SEARCH"));
  dynamic_cast<kit::Field&>(*search_field_).set_max_length(SEARCH_LENGTH);
  topic_list_ = static_cast<kit::ListBox*>(add(make_part("vt_list", "WFI_TOPICS", {}, LIST_LINES)));
  index_.lines = {{typing, 0}, {choosing, 1}, {search_field_, 2}, {topic_list_, 3}};
  topic_.lines = C_HELP_WINDOW::lines();
  // The list follows what is typed, and Enter opens the entry it shows.
  if (auto* edit = qobject_cast<QLineEdit*>(search_field_->widget())) {
    QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& text) {
      if (kit::WindowObject* entry = entry_for(text.toStdString())) topic_list_->make_current(entry);
    });
    QObject::connect(edit, &QLineEdit::returnPressed, [this] { open_typed(); });
  }
  // The file waits until the browser is first shown: the program's start need not read it.
  show_index_view();
}

C_HELP_BROWSER::~C_HELP_BROWSER() = default;

C_HELP_BROWSER* C_HELP_BROWSER::make(std::unique_ptr<kit::Window>& home,
                                     C_MAIN_WINDOW_LINK* main_window, int mode,
                                     const std::string& file_name) {
  auto browser = std::make_unique<C_HELP_BROWSER>(main_window, mode, file_name);
  C_HELP_BROWSER* made = browser.get();
  made->set_home(&home);
  home = std::move(browser);
  return made;
}

bool C_HELP_BROWSER::showing_topic() const { return topic_list_->parent() == nullptr; }

std::vector<C_HELP_WINDOW::LINE> C_HELP_BROWSER::lines() const {
  return showing_topic() ? topic_.lines : index_.lines;
}

void C_HELP_BROWSER::set_storage(std::shared_ptr<const kit::Storage> storage) {
  file_read_ = true;
  C_HELP_WINDOW::set_storage(std::move(storage));
  topic_list_->event(kit::Event{.type = kit::event_code::empty_list, .target = topic_list_});
}

const kit::Storage* C_HELP_BROWSER::file() {
  if (!file_read_) {
    file_read_ = true;
    C_HELP_WINDOW::set_storage(open_file(file_name_));
  }
  return storage();
}

void C_HELP_BROWSER::fill_index() {
  const kit::Storage* file = this->file();
  const auto names = file ? file->directory(kit::help_directory) : std::nullopt;
  if (!names) return;
  // Topics are numbered in the directory's order.
  for (std::size_t i = 0; i < names->size(); ++i) {
    const std::string& name = (*names)[i];
    const int number = static_cast<int>(i) + 1;
    const kit::HelpTopic* topic = file->topic(number);
    if (name == "." || name == ".." || !topic) continue;
    topic_list_->add(
        std::make_unique<HELP_ITEM>(name, std::string(cut_title(topic->title)), number));
  }
  // The help index reads alphabetically; the manual's keeps its chapters' order.
  if (mode_ == HELP_BROWSER) topic_list_->sort("compare_find_field");
}

void C_HELP_BROWSER::show_view(VIEW& shown, VIEW& hidden) {
  for (const LINE& line : hidden.lines)
    if (line.object->parent() == this) hidden.parked.push_back(remove(line.object));
  for (auto& object : shown.parked) add(std::move(object));
  shown.parked.clear();
  lay_out();
}

void C_HELP_BROWSER::show_index() {
  if (topic_list_->children().empty()) fill_index();
  if (kit::WindowObject* first = topic_list_->first_child()) topic_list_->make_current(first);
  show_index_view();
}

void C_HELP_BROWSER::show_index_view() {
  search_field_->set_text("");
  left_button->set_text(message(SHOW_TEXT));
  left_button->command = help_event::show_typed;
  show_view(index_, topic_);
}

bool C_HELP_BROWSER::show_topic(int number) {
  busy_begin();
  const kit::HelpTopic* topic = file() ? file()->topic(number) : nullptr;
  const bool found = topic && topic->name != "." && topic->name != "..";
  if (found) {
    show_topic_texts(*topic);
    left_button->set_text(message(INDEX_TEXT));
    left_button->command = help_event::back_to_index;
    show_view(topic_, index_);
  }
  busy_end();
  if (!found) kit::Application::beep();
  return found;
}

void C_HELP_BROWSER::show_window() {
  kit::WindowManager& windows = app().windows();
  if (shown_) {
    windows.bring_to_front(this);
    widget()->update();
    return;
  }
  std::unique_ptr<kit::Window>* slot = home();
  if (!slot || slot->get() != this) return;  // not ours to show
  windows.add_child(std::move(*slot), mode_);
  // The index is for typing into; a topic for reading and the view button.
  make_current(showing_topic() ? left_button : search_field_);
  if (parent())
    kit::post(
        kit::Event{.type = kit::event_code::child_placed, .region = region(), .target = parent()});
  shown_ = true;
  start_timer();
  if (main_window_) main_window_->add_window_menu_item(title(), mode_);
}

void C_HELP_BROWSER::display_help(int context) {
  if (context == 0)
    show_index();
  else if (!show_topic(context))
    return;
  show_window();
}

int C_HELP_BROWSER::topic_number(std::string_view name) {
  const auto names = file() ? file()->directory(kit::help_directory) : std::nullopt;
  if (!names || name == "." || name == "..") return 0;
  const auto found = std::find(names->begin(), names->end(), name);
  return found == names->end() ? 0 : static_cast<int>(found - names->begin()) + 1;
}

kit::WindowObject* C_HELP_BROWSER::entry_for(std::string_view text) {
  if (topic_list_->children().empty()) fill_index();
  for (const auto& item : topic_list_->children()) {
    const std::string& title = item->text();
    const bool found = mode_ == HELP_BROWSER
                           ? compare_no_case(title, text) >= 0
                           : compare_no_case(std::string_view(title).substr(0, text.size()), text) == 0;
    if (found) return item.get();
  }
  return nullptr;
}

void C_HELP_BROWSER::open_typed() {
  kit::WindowObject* entry = entry_for(search_field_->text());
  if (!entry) return;
  post_to(help_event::item_chosen, this, entry);
  post_to(help_event::item_opened, this);
}

void C_HELP_BROWSER::choose(kit::WindowObject& item) {
  topic_list_->make_current(&item);
  search_field_->set_text(item.text());
}

void C_HELP_BROWSER::show_topic_by_name(std::string_view name, std::string_view fallback) {
  int number = topic_number(name);
  if (number == 0) number = topic_number(fallback);
  if (number == 0) {
    display_help(0);
    return;
  }
  if (!show_topic(number)) return;
  const std::string& found = storage()->topic(number)->name;
  if (topic_list_->children().empty()) fill_index();
  for (const auto& item : topic_list_->children())
    if (item->name() == found) {
      choose(*item);
      break;
    }
  show_window();
}

void C_HELP_BROWSER::search(std::string_view text) {
  if (text.empty()) {
    display_help(0);
    return;
  }
  busy_begin();
  if (topic_list_->children().empty()) fill_index();
  kit::WindowObject* match = nullptr;
  int order = 0;
  for (const auto& item : topic_list_->children()) {
    order = compare_no_case(item->text(), text);
    if (order == 0 || (order > 0 && mode_ == HELP_BROWSER)) {
      match = item.get();
      break;
    }
  }
  busy_end();
  if (!match) return;
  choose(*match);
  if (order == 0)
    display_help(static_cast<int>(match->value()));
  else
    show_window();
}

void C_HELP_BROWSER::start_timer() {
  if (timer_) return;
  timer_ = std::make_unique<kit::Timer>(SWITCH_DELAY_MS, kit::event_code::timer_stop);
  app().events().add(*timer_);
  timer_->event(kit::Event{.type = kit::event_code::add_object, .object = this});
}

void C_HELP_BROWSER::stop_timer() {
  if (timer_) timer_->event(kit::Event{.type = kit::event_code::timer_stop});
}

void C_HELP_BROWSER::switch_later(SWITCH to) {
  pending_ = to;
  start_timer();
  timer_->event(kit::Event{.type = kit::event_code::timer_start});
}

void C_HELP_BROWSER::closed() {
  if (shown_) {
    shown_ = false;
    if (main_window_) main_window_->remove_window_menu_item(mode_);
  }
  pending_ = SWITCH::none;
  if (timer_) app().events().subtract(*timer_);
  timer_.reset();
}

int C_HELP_BROWSER::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      start_timer();
      break;
    case help_event::show_typed:
    case help_event::item_opened:
      switch_later(SWITCH::to_topic);
      return 0;
    case help_event::back_to_index:
      switch_later(SWITCH::to_index);
      return 0;
    case kit::event_code::timer_tick: {
      stop_timer();
      // The switch asked for happens now that the event that asked is done.
      const SWITCH to = std::exchange(pending_, SWITCH::none);
      if (to == SWITCH::to_topic) search(search_field_->text());
      if (to == SWITCH::to_index) {
        show_index();
        widget()->update();
      }
      return 0;
    }
    case help_event::close:
      kit::post(kit::Event{.type = kit::event_code::close_active_child,
                           .route = kit::Route::main_window});
      return 0;
    case help_event::item_chosen:
      if (kit::alive(event.object)) search_field_->set_text(event.object->text());
      return 0;
    case kit::event_code::closing:
    case kit::event_code::close_window:
      closed();
      break;
    default:
      break;
  }
  return C_HELP_WINDOW::event(event);
}
