// The help and manual browsers inside a main window, and the context help:
// finding a topic by its title, opening it, going back to the index, closing
// and reopening, the layout after a size change, and missing files and topics.
#include "editor/help_browser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codeplug/cp_table.h"
#include "codeplug/window_table.h"
#include "editor/conv_details_window.h"
#include "editor/help_context.h"
#include "editor/row_bindings.h"
#include "editor_windows.h"
#include "kit/store/storage.h"
#include "kit/ui/objects.h"
#include "services/language.h"

namespace help_browser_test {
namespace {

namespace fs = std::filesystem;

// Help topics in file order; the index sorts them by title.
constexpr const char* HELP_FILE = R"(topics:
  - name: HLP_ZONES
    title: "Zones"
    text: "The zones of the radio."
  - name: HLP_RADIO_INFO
    title: "Radio information"
    text: "What the radio says about itself."
  - name: HLP_ALIGNMENT
    title: "alignment"
    text: "Tuning the radio."
  - name: HLP_RANGE
    title: "Range of a field"
    text: "The lowest and highest value."
  - name: HLP_CONVENTIONAL_DETAILS
    title: "Conventional channel details"
    text: "One channel of the table."
)";

// Manual chapters, listed in file order.
constexpr const char* MANUAL_FILE = R"(topics:
  - name: MAN_START
    title: "Starting the program"
    text: "Start it."
  - name: MAN_FIELDS
    title: "Fields and tables"
    text: "Fields hold values."
  - name: MAN_HELP
    title: "Help and manual"
    text: "Where to look."
)";

// Tests the help browser, the manual browser and the context help window inside a test main
// window. The help and manual files come from a per-test temporary folder. SetUp writes both files
// under names ending in the language code and points a dealer edition's help and manual prefixes
// at them. It also adds a main window whose layout lets the child windows' area fill it. Browsers
// are made into homes_, a deque that owns each one, so a browser's pointer stays usable after
// closing hides it. Switching between the index and a topic waits for the browser's timer, so
// look_up and the click checks call pump_until_tick before looking. TearDown clears homes_, puts
// back the dealer edition and deletes the folder.
class HelpBrowser : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    // The process id and test name make the folder unique, so runs and tests do not share files.
    folder_ = fs::temp_directory_path() /
              ("qpa-help-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    // Each file name is a prefix plus language_code, the same name the context help test removes
    // as help_prefix_ + language_code.
    write("qpahlp_d." + language_code, HELP_FILE);
    write("qpaumd." + language_code, MANUAL_FILE);
    // The edition's help and manual files are the test's own.
    help_prefix_ = (folder_ / "qpahlp_d.").string();
    manual_prefix_ = (folder_ / "qpaumd.").string();
    EDITION edition = dealer_edition();
    edition.help_file = help_prefix_;
    edition.manual_file = manual_prefix_;
    set_edition(edition);

    // Marked as the main window so the browsers made later open inside it as child windows.
    auto main = kit::make_window("W_MAIN_TEST", kit::Geometry{0, 0, 100, 34}, kit::frame::all);
    new QVBoxLayout(main->widget());  // the child windows' area fills the main window
    main->set_status(kit::status::main_window);
    app().windows().add(std::move(main));
    pump();
  }
  void TearDown() override {
    EDITOR_WINDOWS::TearDown();
    homes_.clear();
    set_edition(dealer_edition());
    fs::remove_all(folder_);
  }
  // The kit's main window closes its active child window.
  void to_main_window(const kit::Event& event) override { app().windows().dispatch(event); }

  void write(const std::string& name, const char* text) { std::ofstream(folder_ / name) << text; }

  C_HELP_BROWSER* make_browser(int mode, std::string file = {}) {
    // An empty name picks the edition's help file or manual file, according to the mode.
    if (file.empty()) file = mode == HELP_BROWSER ? help_file_name() : manual_file_name();
    // Each browser gets a new slot in homes_, which keeps it alive after it is closed.
    return C_HELP_BROWSER::make(homes_.emplace_back(), &main_window, mode, file);
  }

  // Handles events until the browser's timer has ticked once, for at most five seconds.
  void pump_until_tick() {
    bool expired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      expired = true;
      kit::post(kit::Event{.type = kit::event_code::redraw});  // wakes the wait below
    });
    guard.start(5000);
    kit::Event event;
    // get waits for the next event. Each event is dispatched, and the loop ends at the first timer
    // tick or when the five-second guard has fired.
    while (!expired && app().events().get(event, true)) {
      app().windows().dispatch(event);
      if (event.type == kit::event_code::timer_tick) break;
    }
    ASSERT_FALSE(expired) << "the browser's timer did not tick";
    // Handles anything queued while the tick was handled, so the caller checks the finished
    // switch.
    pump();
  }
  // Types into the search field, then chooses the view button and waits for the switch.
  void look_up(C_HELP_BROWSER& browser, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(browser.search_field().widget());
    // Selecting all first makes the typed text replace what the field held.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    click(browser, "BTN_VIEW");
    pump_until_tick();
  }

  static std::vector<std::string> titles(const C_HELP_BROWSER& browser) {
    std::vector<std::string> texts;
    for (const auto& item : browser.topic_list().children()) texts.push_back(item->text());
    return texts;
  }
  static std::string current_title(const C_HELP_BROWSER& browser) {
    const kit::WindowObject* item = browser.topic_list().current();
    // A placeholder text stands in when no item is current, so comparisons fail readably.
    return item ? item->text() : "(none)";
  }

  // Writes a PNG of the widget to the test output folder, removing any old one first. A size above
  // 1000 bytes rules out an empty image.
  static void save_picture(QWidget* widget, const std::string& name) {
    const fs::path folder = QPA_TEST_OUTPUT_DIR;
    fs::create_directories(folder);
    const fs::path png = folder / (name + ".png");
    fs::remove(png);
    ASSERT_TRUE(widget->grab().save(QString::fromStdString(png.string()), "PNG"));
    EXPECT_GT(fs::file_size(png), 1000u);
  }

  fs::path folder_;
  std::string help_prefix_;
  std::string manual_prefix_;
  // A deque keeps earlier elements in place as more are added, so references handed out by
  // emplace_back stay valid.
  std::deque<std::unique_ptr<kit::Window>> homes_;
};

TEST_F(HelpBrowser, TheHelpIndexIsSortedByTitleAndTheManualKeepsItsChapterOrder) {
  struct CASE {
    int mode;
    std::string title;
    std::vector<std::string> titles;
  };
  // The help index sorts its five titles ignoring case, so lowercase "alignment" comes first. The
  // manual keeps its three chapters in file order.
  for (const CASE& c : {
           CASE{HELP_BROWSER,
                *message_text(80),
                {"alignment", "Conventional channel details", "Radio information",
                 "Range of a field", "Zones"}},
           CASE{MANUAL_BROWSER,
                *message_text(79),
                {"Starting the program", "Fields and tables", "Help and manual"}},
       }) {
    SCOPED_TRACE(c.mode);
    C_HELP_BROWSER* browser = make_browser(c.mode);
    EXPECT_EQ(browser->title(), c.title);
    EXPECT_FALSE(browser->shown());
    EXPECT_FALSE(browser->widget()->isVisible());
    EXPECT_EQ(browser->storage(), nullptr);  // the file is read when first needed
    // Showing the index at 0 is the first need for the file, so storage() is set from here on.
    browser->display_help(0);
    EXPECT_EQ(titles(*browser), c.titles);
    // Each entry is named like its topic and carries the topic's number.
    for (const auto& item : browser->topic_list().children())
      EXPECT_EQ(browser->storage()->topic(static_cast<int>(item->value()))->name, item->name());
  }
}

TEST_F(HelpBrowser, InHelpTheViewButtonSelectsTheFirstTitleNotBelowTheTextAndOpensOnlyAWholeTitle) {
  C_HELP_BROWSER* browser = make_browser(HELP_BROWSER);
  browser->display_help(0);
  pump();
  ASSERT_TRUE(browser->shown());
  EXPECT_EQ(browser->view_button().text(), *message_text(87));

  // Ignoring case, "ra" sorts below "radio", and "Radio information" sorts before "Range of a
  // field". The button therefore selects "Radio information" and copies it to the field without
  // opening it.
  look_up(*browser, "ra");
  EXPECT_FALSE(browser->showing_topic());
  EXPECT_EQ(current_title(*browser), "Radio information");
  EXPECT_EQ(browser->search_field().text(), "Radio information");

  // A whole title in capitals opens that topic and changes the view button's text.
  look_up(*browser, "RANGE OF A FIELD");
  ASSERT_TRUE(browser->showing_topic());
  EXPECT_EQ(browser->topic_title().text(), "Range of a field");
  EXPECT_EQ(browser->topic_text().text(), "The lowest and highest value.");
  EXPECT_EQ(browser->view_button().text(), *message_text(84));
  save_picture(browser->frame(), "W_HELP_BROWSER_topic");

  // Back to the index, which starts afresh at its first title.
  click(*browser, "BTN_VIEW");
  EXPECT_TRUE(browser->showing_topic());  // not before the current event is done
  pump_until_tick();
  EXPECT_FALSE(browser->showing_topic());
  EXPECT_EQ(current_title(*browser), "alignment");
  EXPECT_EQ(browser->search_field().text(), "");
  EXPECT_EQ(browser->view_button().text(), *message_text(87));
  save_picture(browser->frame(), "W_HELP_BROWSER_index");

  // Past the last title the view button selects nothing: the list keeps the
  // title typing led to. An empty field just shows the index.
  look_up(*browser, "zzz");
  EXPECT_FALSE(browser->showing_topic());
  EXPECT_EQ(current_title(*browser), "Zones");
  look_up(*browser, "");
  EXPECT_FALSE(browser->showing_topic());
}

TEST_F(HelpBrowser, InTheManualOnlyAnExactTitleInAnyCaseOpensAChapter) {
  C_HELP_BROWSER* browser = make_browser(MANUAL_BROWSER);
  browser->display_help(0);
  pump();
  struct CASE {
    const char* typed;
    const char* opened;    // nullptr: the index stays
    const char* followed;  // the title the list showed while the text was typed
  };
  // In the manual, a prefix and a text longer than a title both leave the index showing. In each
  // case the list shows the title the typing led to, and the field keeps exactly what was typed.
  for (const CASE& c : {CASE{"Fields", nullptr, "Fields and tables"}, CASE{"help and MANUAL", "Help and manual", ""},
                        CASE{"Starting the program and more", nullptr, "Starting the program"}}) {
    SCOPED_TRACE(c.typed);
    // Each case starts from the index, so a chapter opened by the previous case is not still
    // showing.
    browser->display_help(0);
    look_up(*browser, c.typed);
    EXPECT_EQ(browser->showing_topic(), c.opened != nullptr);
    if (c.opened) {
      EXPECT_EQ(browser->topic_title().text(), c.opened);
      EXPECT_EQ(browser->search_field().text(), c.opened);
    } else {
      EXPECT_EQ(current_title(*browser), c.followed);
      EXPECT_EQ(browser->search_field().text(), c.typed);
    }
  }
  // Enter in the search field opens the chapter the text leads to.
  browser->display_help(0);
  type_into(browser->search_field(), "fields and tables");
  pump_until_tick();
  EXPECT_EQ(browser->topic_title().text(), "Fields and tables");
}

// The index opens with the keyboard in its search field; the list follows
// each key typed, and one Enter opens the topic it shows. Enter on an entry
// of the list opens it too.
TEST_F(HelpBrowser, TheListFollowsTypingAndOneEnterOpensTheTopicItShows) {
  struct CASE {
    int mode;
    const char* typed;
    const char* followed;
  };
  for (const CASE& c : {CASE{HELP_BROWSER, "ra", "Radio information"}, CASE{HELP_BROWSER, "co", "Conventional channel details"},
                        CASE{MANUAL_BROWSER, "fie", "Fields and tables"}}) {
    SCOPED_TRACE(c.typed);
    C_HELP_BROWSER* browser = make_browser(c.mode);
    browser->display_help(0);
    pump();
    ASSERT_EQ(QApplication::focusWidget(), browser->search_field().widget());
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    pump();
    EXPECT_EQ(current_title(*browser), c.followed);
    EXPECT_EQ(browser->search_field().text(), c.typed);
    // One Enter opens the title the list followed, even though the field holds only the typed
    // prefix.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    pump_until_tick();
    ASSERT_TRUE(browser->showing_topic());
    EXPECT_EQ(browser->topic_title().text(), c.followed);

    click(*browser, "BTN_VIEW");
    pump_until_tick();
    auto* list = qobject_cast<QListWidget*>(browser->topic_list().widget());
    ASSERT_NE(list, nullptr);
    list->setFocus();
    // Focus goes to the list and its last row, so this Enter reaches the list, not the search
    // field.
    list->setCurrentRow(list->count() - 1);
    const std::string last = list->currentItem()->text().toStdString();
    QTest::keyClick(list, Qt::Key_Return);
    pump_until_tick();
    ASSERT_TRUE(browser->showing_topic());
    EXPECT_EQ(browser->topic_title().text(), last);
    app().windows().close(browser);
    pump();
  }
}

TEST_F(HelpBrowser, AClickPutsATitleInTheSearchFieldAndADoubleClickOpensIt) {
  C_HELP_BROWSER* browser = make_browser(HELP_BROWSER);
  browser->display_help(0);
  pump();
  auto* list = qobject_cast<QListWidget*>(browser->topic_list().widget());
  ASSERT_NE(list, nullptr);
  // Row 4 is "Zones", the last of the five sorted titles.
  const QPoint zones = list->visualItemRect(list->item(4)).center();

  // A single click only fills the field; the index stays showing.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, zones);
  pump();
  EXPECT_EQ(browser->search_field().text(), "Zones");
  EXPECT_FALSE(browser->showing_topic());

  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, zones);
  pump_until_tick();
  ASSERT_TRUE(browser->showing_topic());
  EXPECT_EQ(browser->topic_title().text(), "Zones");
  EXPECT_EQ(browser->topic_text().text(), "The zones of the radio.");
}

TEST_F(HelpBrowser, ATopicByNameFallsBackToTheSecondNameAndThenToTheIndex) {
  C_HELP_BROWSER* browser = make_browser(HELP_BROWSER);
  struct CASE {
    const char* name;
    const char* fallback;
    const char* title;  // nullptr: the index
  };
  // The first name is used when it names a topic, otherwise the second. When neither names a
  // topic, as with ".." and ".", the index shows at its first title.
  for (const CASE& c : {CASE{"HLP_RADIO_INFO", "HLP_ZONES", "Radio information"},
                        CASE{"HLP_NO_SUCH", "HLP_ZONES", "Zones"},
                        CASE{"HLP_NO_SUCH", "HLP_NOR_THIS", nullptr}, CASE{"..", ".", nullptr}}) {
    SCOPED_TRACE(c.name + std::string(" / ") + c.fallback);
    browser->display_help(0);
    browser->show_topic_by_name(c.name, c.fallback);
    pump();
    EXPECT_TRUE(browser->shown());
    EXPECT_EQ(browser->showing_topic(), c.title != nullptr);
    if (c.title) {
      EXPECT_EQ(browser->topic_title().text(), c.title);
      EXPECT_EQ(current_title(*browser), c.title);
      EXPECT_EQ(browser->search_field().text(), c.title);
    } else {
      EXPECT_EQ(current_title(*browser), "alignment");
    }
  }
  // A number without a topic changes nothing.
  browser->show_topic_by_name("HLP_ZONES", "");
  browser->display_help(99);
  EXPECT_EQ(browser->topic_title().text(), "Zones");
}

TEST_F(HelpBrowser, ClosingHidesTheBrowserAndTheWindowMenuListsItOnlyWhileShown) {
  C_HELP_BROWSER* browser = make_browser(HELP_BROWSER);
  // While shown, the main window's window menu holds one entry: the help title, with HELP_BROWSER
  // as its value.
  const auto listed = std::vector<MAIN_WINDOW_DOUBLE::MENU_ITEM>{{*message_text(80), HELP_BROWSER}};
  // By its own close button, and by its frame's.
  for (const bool own_button : {true, false}) {
    SCOPED_TRACE(own_button);
    browser->show_topic_by_name("HLP_ZONES", "");
    pump();
    ASSERT_TRUE(app().windows().is_added(browser));
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(browser->frame()), nullptr);
    EXPECT_EQ(main_window.window_menu, listed);

    if (own_button)
      click(*browser, "BTN_CLOSE");
    else
      browser->frame()->close();
    pump();
    EXPECT_FALSE(browser->shown());
    EXPECT_FALSE(app().windows().is_added(browser));
    // Closing takes the browser out of the window list, but homes_ still owns the same object.
    EXPECT_EQ(homes_.back().get(), browser);
    EXPECT_FALSE(browser->widget()->isVisible());
    EXPECT_TRUE(main_window.window_menu.empty());

    // Shown again, the index is the one it had.
    browser->display_help(0);
    pump();
    EXPECT_EQ(titles(*browser).size(), 5u);
    EXPECT_EQ(main_window.window_menu, listed);
    click(*browser, "BTN_CLOSE");
  }
  // Showing it twice lists it once.
  browser->display_help(0);
  browser->display_help(1);
  EXPECT_EQ(main_window.window_menu, listed);
}

TEST_F(HelpBrowser, AfterASizeChangeTheListsAndTextsFillTheWidthAndTheButtonsStayOnTheBottomLine) {
  C_HELP_BROWSER* browser = make_browser(HELP_BROWSER);
  const int cw = kit::cell_width();
  int from_bottom = -1;  // the bottom line's distance from the window's bottom edge, as opened
  auto check = [&](const char* view) {
    SCOPED_TRACE(view);
    QWidget* area = browser->widget();
    const QRect shown = (browser->showing_topic() ? browser->topic_text() : browser->topic_list())
                            .widget()
                            ->geometry();
    const QRect view_button = browser->view_button().widget()->geometry();
    const QRect close_button = browser->find("BTN_CLOSE")->widget()->geometry();
    // The shown list or text is four cell widths narrower than the area and ends above the
    // buttons.
    EXPECT_EQ(shown.width(), area->width() - 4 * cw);
    EXPECT_LT(shown.bottom(), view_button.top());
    EXPECT_EQ(view_button.center().y(), close_button.center().y());
    // The first check records the buttons' distance from the bottom edge. Each later check
    // requires the same distance after a resize.
    if (from_bottom < 0) from_bottom = area->height() - view_button.bottom();
    EXPECT_EQ(area->height() - view_button.bottom(), from_bottom);
    EXPECT_LT(from_bottom, 2 * kit::cell_height());
    EXPECT_LT(view_button.right(), close_button.left());
    EXPECT_LE(close_button.right(), area->width() - 2 * cw);
  };
  browser->display_help(0);
  pump();
  check("index as opened");
  // The first change grows the frame by 30 cells and 6 lines, and the second shrinks it by 10 and
  // 2. Each size is checked on the index and on topic 3.
  for (const QSize change :
       {QSize(30 * cw, 6 * kit::cell_height()), QSize(-10 * cw, -2 * kit::cell_height())}) {
    browser->frame()->resize(browser->frame()->size() + change);
    pump();
    check("index");
    browser->display_help(3);
    pump();
    check("topic");
    browser->display_help(0);
  }
}

TEST_F(HelpBrowser, WithoutItsFileTheIndexIsEmptyUntilAFileIsSet) {
  // No file is written at this path, so the browser has no storage and shows an empty index.
  C_HELP_BROWSER* browser = make_browser(MANUAL_BROWSER, (folder_ / "qpaumx.en").string());
  EXPECT_EQ(browser->storage(), nullptr);
  browser->display_help(0);
  pump();
  EXPECT_TRUE(browser->shown());
  EXPECT_TRUE(titles(*browser).empty());
  browser->display_help(1);  // beeps
  EXPECT_FALSE(browser->showing_topic());
  // With the index empty, even a real chapter title opens nothing.
  look_up(*browser, "Fields and tables");
  EXPECT_FALSE(browser->showing_topic());

  // A new file empties the list; showing the index reads the new one.
  browser->set_storage(std::make_shared<const kit::Storage>(kit::Storage::parse(MANUAL_FILE)));
  browser->display_help(0);
  EXPECT_EQ(titles(*browser).size(), 3u);
  browser->set_storage(std::make_shared<const kit::Storage>(kit::Storage::parse(HELP_FILE)));
  EXPECT_TRUE(titles(*browser).empty());
  browser->display_help(0);
  EXPECT_EQ(titles(*browser).size(), 5u);
}

TEST_F(HelpBrowser, ALongTitleIsCutAtMostTo256BytesAndNeverInsideACharacter) {
  C_HELP_BROWSER* browser = make_browser(HELP_BROWSER);
  const std::string kept(255, 'a');
  // The two bytes of the "é" would end at byte 257.
  browser->set_storage(std::make_shared<const kit::Storage>(kit::Storage::parse(
      "topics:\n  - name: HLP_LONG\n    title: \"" + kept + "\xC3\xA9 and more\"\n    text: T\n")));
  browser->display_help(0);
  // Both the index entry and the opened title hold only the 255 kept bytes.
  EXPECT_EQ(titles(*browser), std::vector<std::string>{kept});
  browser->display_help(1);
  EXPECT_EQ(browser->topic_title().text(), kept);
}

TEST_F(HelpBrowser, TheBuiltHelpAndManualFilesOfBothProgramsOpen) {
  // The built help and manual files of both editions must load and list at least one title.
  for (const EDITION* edition : {&dealer_edition(), &network_edition()}) {
    set_edition(*edition);
    for (const int mode : {HELP_BROWSER, MANUAL_BROWSER}) {
      const std::string file = mode == HELP_BROWSER ? help_file_name() : manual_file_name();
      SCOPED_TRACE(file);
      C_HELP_BROWSER* browser = make_browser(mode, file);
      browser->display_help(0);
      ASSERT_NE(browser->storage(), nullptr);
      EXPECT_FALSE(titles(*browser).empty());
    }
  }
}

// front_context returns the front window when it is a context help window, and null otherwise
// through dynamic_cast.
class HelpContext : public HelpBrowser {
 protected:
  static C_HELP_CONTEXT* front_context() {
    return dynamic_cast<C_HELP_CONTEXT*>(app().windows().front());
  }
};

TEST_F(HelpContext, ShowsItsTopicOrItsNameAndThatThereIsNoHelp) {
  struct CASE {
    const char* topic;
    bool file_there;
    const char* title;
    const char* text;
  };
  for (const CASE& c : {
           CASE{"HLP_RADIO_INFO", true, "Radio information", "What the radio says about itself."},
           CASE{"HLP_NO_SUCH_WINDOW", true, "HLP_NO_SUCH_WINDOW", "There is no help"},
           CASE{"HLP_RADIO_INFO", false, "HLP_RADIO_INFO", "There is no help"},
       }) {
    SCOPED_TRACE(c.topic + std::string(c.file_there ? " in the file" : " without a file"));
    // With the help file removed, even a known topic falls back to showing its name and the
    // no-help text.
    if (!c.file_there) fs::remove(help_prefix_ + language_code);
    C_HELP_CONTEXT* context = C_HELP_CONTEXT::open(c.topic);
    pump();
    ASSERT_TRUE(app().windows().is_added(context));
    // No help is reported when the file is gone or the topic is missing; in both cases the title
    // is the topic's name.
    EXPECT_EQ(context->no_help(), !c.file_there || std::string(c.title) == c.topic);
    EXPECT_EQ(context->topic_title().text(), c.title);
    EXPECT_EQ(context->topic_text().text(), c.text);
    EXPECT_EQ(context->title(), *message_text(80));
    EXPECT_EQ(context->find("QUESTION")->text(), *message_text(82));
    if (!context->no_help()) save_picture(context->widget(), "W_HELP_CONTEXT");

    const kit::Watched<kit::WindowObject> watched(context);
    click(*context, "BTN_CLOSE");
    EXPECT_FALSE(watched);
  }
}

TEST_F(HelpContext, TheConventionalDetailsHelpButtonOpensItsTopic) {
  // The details window needs a selected conventional personality with one table row. The backup is
  // made equal to the current codeplug before the windows open.
  ASSERT_TRUE(current_codeplug().add_conventional_personality(0));
  ASSERT_TRUE(current_codeplug().select_personality(1));
  ASSERT_TRUE(conventional_table()->add_row());
  backup_codeplug().assign(current_codeplug());
  ASSERT_NE(open(CONVENTIONAL_PERSONALITY_WINDOW), nullptr);
  C_CONV_DETAILS_WINDOW* details = C_CONV_DETAILS_WINDOW::open(&main_window);
  ASSERT_NE(details, nullptr);
  pump();

  // The help button puts a context help window in front with the conventional details topic, and
  // the details window stays added.
  click(*details, "BTN_HELP");
  C_HELP_CONTEXT* context = front_context();
  ASSERT_NE(context, nullptr);
  EXPECT_FALSE(context->no_help());
  EXPECT_EQ(context->topic_title().text(), "Conventional channel details");
  EXPECT_TRUE(app().windows().is_added(details));
}

}  // namespace
}  // namespace help_browser_test
