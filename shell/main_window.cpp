/*
 * Builds the main window, tears it down, and keeps its bookkeeping in step with current_codeplug.
 * The constructor loads the layout from window_storage, keeps the named status fields and menus as
 * watched pointers, makes the help and manual browsers, and starts the timer when the edition asks
 * for one. on_data_loaded runs after every load. It validates, records sources in sources_,
 * refills the status fields, re-enables the menus through update_main_menu and closes the other
 * windows. Window menu items are named WINDOW_ITEM and carry their window's id as value, and their
 * count feeds the menu state.
 */
#include "shell/main_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

#include "codeplug/codeplug.h"
#include "codeplug/model_table.h"
#include "codeplug/text_codec.h"
#include "codeplug/window_table.h"
#include "editor/base_window.h"
#include "editor/field_state.h"
#include "editor/help_browser.h"
#include "editor/window_storage.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "kit/ui/timer.h"
#include "services/fatal_error.h"
#include "services/language.h"
#include "services/messages.h"
#include "shell/edition_hooks.h"
#include "shell/loaded_data.h"
#include "shell/main_menu.h"

namespace {

constexpr int MAIN_WINDOW_NUMBER = 255;
// Each tick arrives as main_event::timer_tick, which only calls program_default_enabled.
constexpr int TIMER_INTERVAL_MS = 5000;
// The items this window adds to its Window menu are named so.
constexpr char WINDOW_ITEM[] = "WFM_WINDOW_ITEM";

// Can be nullptr, and every caller here checks it before use.
kit::Application* app() { return kit::Application::current(); }

// A field whose object has gone takes no text, so the setters are silent on a missing status
// field.
void set_field_text(const kit::Watched<kit::WindowObject>& field, std::string_view text) {
  if (kit::WindowObject* object = field.get()) object->set_text(text);
}

// A gone field reads as an empty string, so take_over copies blanks from an old window that lacks
// the field.
std::string field_text(const kit::Watched<kit::WindowObject>& field) {
  const kit::WindowObject* object = field.get();
  return object ? object->text() : std::string();
}

}  // namespace

C_MAIN_WINDOW::C_MAIN_WINDOW(std::string name, std::string_view code) : kit::Window(std::move(name)) {
  // Set before loading, so even a window that failed to load is main_window, with whole_ left
  // false.
  main_window = this;
  // On any storage error or failed load, message 10 is shown and nothing below runs. No field is
  // looked up, so every status setter later does nothing.
  if (!window_storage || window_storage->error() != kit::StorageError::none ||
      !kit::load_window(*window_storage, *this)) {
    show_message(10, 0);
    return;
  }
  whole_ = true;
  // Must come before update_personality_display at the end, which writes the fields found here.
  find_objects();
  centre();
  set_message_table(window_storage->messages());
  // A language code of up to two characters is accepted; a longer one is fatal.
  if (code.size() > 2) fatal_error("C_MAIN", 1145);
  language_code = std::string(code);
  // The browsers start in their slots help_home_ and manual_home_; help_ and manual_ below watch
  // them wherever they later live.
  if (!C_HELP_BROWSER::make(help_home_, this, HELP_BROWSER, help_file_name())) fatal_error("C_MAIN", 1153);
  if (!C_HELP_BROWSER::make(manual_home_, this, MANUAL_BROWSER, manual_file_name()))
    fatal_error("C_MAIN", 1159);
  help_ = help_home_.get();
  manual_ = manual_home_.get();
  service_menu_ = find("WFM_SERVICE");
  program_default_ = find("WFM_PROGRAM_DEFAULT");
  if (edition_hooks().service_timer) make_timer();
  // The program-default item is taken out at once; later calls find it gone and do nothing.
  program_default_enabled();
  number = MAIN_WINDOW_NUMBER;
  // Also sizes sources_ to the personality count before any source is shown.
  update_personality_display();
}

C_MAIN_WINDOW::~C_MAIN_WINDOW() {
  // A browser on show is a child: it goes before its keeper's slot does.
  for (kit::Window* browser : {help_.get(), manual_.get()})
    if (browser && browser->parent() == this) destroy(browser);
  help_home_.reset();
  manual_home_.reset();
  // Undoes make_timer in reverse: the timer leaves the application's events and is told this
  // object is leaving, before it is freed.
  if (timer_) {
    if (app()) app()->events().subtract(*timer_);
    timer_->event(kit::Event{.type = kit::event_code::subtract_object, .object = this});
    timer_.reset();
  }
  // Cleared only while it still names this window, since a newer main window may already have
  // taken the slot.
  if (main_window == this) main_window = nullptr;
}

void C_MAIN_WINDOW::find_objects() {
  // Each lookup that finds nothing leaves its watched pointer empty, and every user of these
  // fields checks for that.
  window_menu_ = find("WFM_WINDOW");
  model_number_ = find("WFD_MODEL_NUMBER");
  serial_number_ = find("WFD_SERIAL_NUMBER");
  network_source_ = find("WFD_NETWORK_SOURCE");
  personality_source_ = find("WFD_PERSONALITY_SOURCE");
  personality_number_ = find("WFD_PERSONALITY_NO");
  // The personality steps are commands, as the menus are: a click leaves the
  // keyboard in the window being worked in, whose value they take first.
  for (const char* step : {"WFB_PERSONALITY_LAST", "WFB_PERSONALITY_NEXT"})
    if (kit::WindowObject* button = find(step); button && button->widget())
      button->widget()->setFocusPolicy(Qt::TabFocus);
  // This program scrolls its windows with commands of its own.
  for (const char* scroll : {"WFM_HORIZ_SCROLL", "WFM_VERT_SCROLL"})
    if (kit::WindowObject* item = find(scroll); item && item->parent()) item->parent()->destroy(item);
}

// Without an application no timer is made, and timer_ stays empty for the destructor.
void C_MAIN_WINDOW::make_timer() {
  if (!app()) return;
  timer_ = std::make_unique<kit::Timer>(TIMER_INTERVAL_MS);
  app()->events().add(*timer_);
  timer_->event(kit::Event{.type = kit::event_code::add_object, .object = this});
}

// nullptr when the browser is gone or is not a C_HELP_BROWSER; every caller checks.
C_HELP_BROWSER* C_MAIN_WINDOW::help_browser() const { return dynamic_cast<C_HELP_BROWSER*>(help_.get()); }
C_HELP_BROWSER* C_MAIN_WINDOW::manual_browser() const {
  return dynamic_cast<C_HELP_BROWSER*>(manual_.get());
}

kit::WindowObject* C_MAIN_WINDOW::field(std::string_view name) const {
  return const_cast<C_MAIN_WINDOW*>(this)->find(name);
}

// Destroys the item only while it is still a child of the service menu, so repeated calls from the
// timer and update_main_menu are no-ops. The result is always 0.
int C_MAIN_WINDOW::program_default_enabled() {
  kit::WindowObject* menu = service_menu_.get();
  kit::WindowObject* item = program_default_.get();
  if (menu && item && item->parent() == menu) menu->destroy(item);
  return 0;
}

// Items stay in the menu; only their not_selectable flag changes.
void C_MAIN_WINDOW::enable_item(std::string_view name, bool enable) {
  kit::WindowObject* item = field(name);
  if (!item) return;
  if (enable)
    item->clear_flags(kit::flag::not_selectable);
  else
    item->set_flags(kit::flag::not_selectable);
}

// A window object takes its Window menu item with it first, so the menu never keeps an item for a
// window destroyed here.
void C_MAIN_WINDOW::remove_item(std::string_view name) {
  kit::WindowObject* item = field(name);
  if (!item || !item->parent()) return;
  if (kit::Window* window = item->as_window()) {
    const WINDOW_DEF* def = find_window_by_object(window);
    if (def->id != 0) remove_window_menu_item(def->id);
  }
  item->parent()->destroy(item);
}

void C_MAIN_WINDOW::update_main_menu(int flag) {
  const EDITION_HOOKS& hooks = edition_hooks();
  // The count of Window menu items goes into the state, so a rule such as menu_when::no_windows
  // can see it.
  const MENU_STATE state = main_menu_state(flag, window_menu_count(), hooks.radio_gates_data);
  C_CODEPLUG& cp = current_codeplug();
  // Without personality data the empty model number is looked up, and its edition mask is set.
  const std::string model = state.personality ? cp.internal_model_number()->get_string() : std::string();
  set_edition_mask(*find_model_by_number(model));
  // The shared rules run before the edition's. An item named in both ends with the edition's
  // answer, since its enable_item call comes last.
  for (const MENU_RULE& rule : data_window_menu_rules()) enable_item(rule.item, rule.enabled(state));
  for (const MENU_RULE& rule : hooks.menu_rules) enable_item(rule.item, rule.enabled(state));
  // Runs on every menu update, so the program-default item never comes back.
  program_default_enabled();
}

int C_MAIN_WINDOW::on_data_loaded(int scope, SOURCE_KIND kind, const std::string& name) {
  // Validation runs before state_flags is read below.
  const int result = validate_loaded_data(scope);
  C_CODEPLUG& cp = current_codeplug();
  const CODEPLUG_FLAGS& f = cp.state_flags;
  int count = 0;
  // Without a radio-wide part every personality's sources go back to none, and count stays 0, so
  // the status fields are blanked below.
  if (f.radio_loaded) {
    count = cp.personality_count();
  } else {
    for (int number = 1; number <= cp.personality_count(); ++number) {
      set_network_source(SOURCE_NONE, {}, number);
      set_personality_source(SOURCE_NONE, {}, number);
    }
  }
  // A radio read with zero personalities also blanks the fields.
  if (count < 1) {
    show_model_number({});
    show_serial_number({});
    show_personality_number({});
  }
  // SCOPE_NETWORK_AND_PERSONALITY sets both; SCOPE_ALL records every source at once through
  // set_all_sources.
  const bool network = scope == SCOPE_NETWORK || scope == SCOPE_NETWORK_AND_PERSONALITY;
  const bool personality = scope == SCOPE_PERSONALITY || scope == SCOPE_NETWORK_AND_PERSONALITY;
  if (scope == SCOPE_ALL) set_all_sources(kind, name);
  // Number -1 is the current personality; a part is recorded only when its loaded flag is set.
  if (network && f.network_loaded) set_network_source(kind, name, -1);
  if (personality && f.personality_loaded) set_personality_source(kind, name, -1);
  if (f.radio_loaded) {
    show_model_number(codeplug_to_utf8(cp.internal_model_number()->get_string()));
    show_serial_number(codeplug_to_utf8(cp.external.serial_number().get_string()));
  }
  // The display runs first, since it resizes sources_ to the personality count the menus and
  // display then read.
  update_personality_display();
  update_main_menu(0);
  // What open windows hold outside the parts loaded stays, and is a change.
  if (keep_window_changes(scope == SCOPE_NONE ? SCOPE_ALL : scope)) mark_changed();
  // Runs last, after the fields and menus show the new data.
  close_other_windows();
  return result;
}

// Window menu

int C_MAIN_WINDOW::window_menu_count() const {
  const kit::WindowObject* menu = window_menu_.get();
  if (!menu) return 0;
  // Only items named WINDOW_ITEM count, so the menu's own fixed items are left out.
  return static_cast<int>(std::count_if(menu->children().begin(), menu->children().end(),
                                        [](const auto& item) { return item->name() == WINDOW_ITEM; }));
}

void C_MAIN_WINDOW::add_window_menu_item(std::string_view title, long id) {
  if (kit::WindowObject* menu = window_menu_.get()) {
    auto item = std::make_unique<kit::Item>(kit::class_id::popup_item, "popup_item", WINDOW_ITEM,
                                            std::string(title), id);
    kit::Window* shown = nullptr;
    // The browsers are known by their own ids; any other id is looked up in the window table, and
    // its open window, if any, is the one the item shows.
    if (id == HELP_BROWSER || id == MANUAL_BROWSER)
      shown = (id == HELP_BROWSER ? help_ : manual_).get();
    else if (kit::WindowObject* open = find_window_by_id(static_cast<int>(id))->open_window)
      shown = open->as_window();
    item->set_shows(shown);
    menu->add(std::move(item));
  }
  // Menus and display are refreshed even when there is no Window menu to add to.
  update_main_menu(0);
  update_personality_display();
}

void C_MAIN_WINDOW::remove_window_menu_item(long id) {
  kit::WindowObject* menu = window_menu_.get();
  // An id whose low 16 bits are zero is never looked for; for example, 0x10000 is skipped. Only
  // the first matching item goes.
  if (menu && (id & 0xFFFF) != 0) {
    for (const auto& item : menu->children())
      if (item->name() == WINDOW_ITEM && item->value() == id) {
        menu->destroy(item.get());
        break;
      }
  }
  update_main_menu(0);
  update_personality_display();
}

void C_MAIN_WINDOW::remove_window_menu_item_by_name(std::string_view window_name) {
  const WINDOW_DEF* def = find_window_by_name(window_name);
  // A def with id 0 but some kind is passed on, and then skipped by the low-bits test in
  // remove_window_menu_item.
  if (def->id != 0 || def->kind != WINDOW_KIND_NONE) remove_window_menu_item(def->id);
}

// Status fields and sources

void C_MAIN_WINDOW::show_model_number(std::string_view text) { set_field_text(model_number_, text); }
void C_MAIN_WINDOW::show_serial_number(std::string_view text) { set_field_text(serial_number_, text); }
void C_MAIN_WINDOW::show_personality_number(std::string_view text) {
  set_field_text(personality_number_, text);
}

void C_MAIN_WINDOW::set_network_source(SOURCE_KIND kind, const std::string& name, int number) {
  C_CODEPLUG& cp = current_codeplug();
  // With one network source every record goes to entry 1. Otherwise -1 becomes the current index,
  // and a number out of range becomes 1; for example, 7 with five personalities is recorded as 1.
  if (edition_hooks().one_network_source) {
    number = 1;
  } else {
    if (number == -1) number = static_cast<int>(cp.current_index_item().get_value());
    if (number < 1 || number > cp.personality_count()) number = 1;
  }
  sources_.set_network(number, kind, name);
}

void C_MAIN_WINDOW::set_personality_source(SOURCE_KIND kind, const std::string& name, int number) {
  if (number == -1) number = static_cast<int>(current_codeplug().current_index_item().get_value());
  // Negative numbers are dropped; there is no upper bound check here.
  if (number < 0) return;
  sources_.set_personality(number, kind, name);
}

void C_MAIN_WINDOW::set_all_sources(SOURCE_KIND kind, const std::string& name) {
  C_CODEPLUG& cp = current_codeplug();
  // The loaded flag tells the table whether the personality sources are set too.
  sources_.set_all(cp.personality_count(), kind, name, cp.state_flags.personality_loaded != 0);
}

void C_MAIN_WINDOW::remove_source_entry(int number) {
  // Numbers outside 1 to the personality count are ignored.
  if (number >= 1 && number <= current_codeplug().personality_count()) sources_.remove(number);
}

void C_MAIN_WINDOW::enable_personality_delete(bool enable) { enable_item("BTN_MPTCONV_DELETE", enable); }

void C_MAIN_WINDOW::update_sources_size() {
  // One entry more than the personalities, so entries 1 to count match personality numbers; three
  // personalities give four entries.
  const int entries = current_codeplug().personality_count() + 1;
  if (static_cast<int>(sources_.size()) != entries) sources_.resize(entries);
}

void C_MAIN_WINDOW::update_personality_display() {
  update_sources_size();
  C_CODEPLUG& cp = current_codeplug();
  // Index 0 shows an empty personality number.
  const int index = cp.current_index();
  show_personality_number(index > 0 ? std::to_string(index) : std::string());
  const SOURCE_ENTRY& entry = sources_.entry(index);
  set_field_text(personality_source_, source_text(entry.personality_kind, entry.personality_name));
  // With one network source the network field always shows entry 1, whichever personality is
  // current.
  const SOURCE_ENTRY& network = edition_hooks().one_network_source ? sources_.entry(1) : entry;
  set_field_text(network_source_, source_text(network.network_kind, network.network_name));
  // With index 1 of 3, Next is enabled and Last is not; with index 3 of 3 it is the other way
  // round.
  enable_item("WFB_PERSONALITY_NEXT", index < cp.personality_count());
  enable_item("WFB_PERSONALITY_LAST", index > 1);
}

// Child windows

kit::Region C_MAIN_WINDOW::area() const {
  QWidget* w = widget();
  auto* mdi = w ? w->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  // The area is the direct MDI child's viewport in inclusive coordinates, hence the minus one. The
  // window's own region is the fallback.
  if (mdi) return kit::Region{0, 0, mdi->viewport()->width() - 1, mdi->viewport()->height() - 1};
  return region();
}

kit::Window* C_MAIN_WINDOW::active_window() const {
  QWidget* w = widget();
  auto* mdi = w ? w->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  QMdiSubWindow* sub = mdi ? mdi->activeSubWindow() : nullptr;
  kit::Window* last = nullptr;
  // Returns the child whose frame is the active sub-window; otherwise the last child window in
  // order, or nullptr when there are none.
  for (const auto& child : children())
    if (kit::Window* window = child->as_window()) {
      if (sub && window->frame() == sub) return window;
      last = window;
    }
  return last;
}

void C_MAIN_WINDOW::close_other_windows() {
  // Collected first, since closing windows changes children() while it is being walked.
  std::vector<kit::Window*> others;
  for (const auto& child : children())
    if (kit::Window* window = child->as_window(); window && window->name() != "W_ERROR_LIST")
      others.push_back(window);
  for (kit::Window* window : others) {
    const WINDOW_DEF* def = find_window_by_object(window);
    if (def->id != 0) remove_window_menu_item(def->id);
    // A browser goes back to its keeper and takes its own item out.
    if (app()) app()->windows().close(window);
  }
  // A redraw of the whole window follows, once there is an application to post to.
  if (app()) kit::post(kit::Event{.type = kit::event_code::redraw, .region = region(), .target = this});
}

void C_MAIN_WINDOW::scroll_current_window(int up) {
  kit::Window* window = active_window();
  // The browsers and any window that is not a C_BASE_WINDOW are not scrolled.
  if (window == help_.get() || window == manual_.get()) return;
  auto* base = dynamic_cast<C_BASE_WINDOW*>(window);
  if (!base) return;
  kit::Event scroll;
  // A nonzero `up` sends a horizontal scroll and zero a vertical one; the data value depends on
  // the sign of the scroll bar query.
  scroll.type = up ? kit::event_code::scroll_horizontal : kit::event_code::scroll_vertical;
  scroll.data = base->scroll_bar_query(up != 0) > 0 ? 0x0750 : 0xF8B1;
  scroll.target = base;
  base->event(scroll);
}

bool C_MAIN_WINDOW::data_changed() const {
  // Open network or personality windows holding unconfirmed changes count as changed too.
  return modified != 0 || window_of_kind_changed(WINDOW_KIND_NETWORK) || window_of_kind_changed(WINDOW_KIND_PERSONALITY);
}

void C_MAIN_WINDOW::take_over(C_MAIN_WINDOW& old) {
  modified = old.modified;
  // The sources come over before the menu and display updates, which resize and read them.
  sources_.adopt(old.sources_.take());
  update_main_menu(0);
  update_personality_display();
  show_model_number(field_text(old.model_number_));
  show_serial_number(field_text(old.serial_number_));
}
