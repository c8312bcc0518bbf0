// Modal runs: the access-password and tuning windows run as the modal current
// window and close themselves; long work pumps events through a ModalRun.
// What runs, what waits and what is dropped meanwhile, and Qt's own modality.

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <climits>

#include "kit/store/object_class.h"
#include "kit/ui/qt_user_port.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace ui_modal_test {
namespace {

using KitModal = KitFixture;

TEST_F(KitModal, TheModalCurrentWindowClosesItselfDuringItsRun) {
  struct CASE {
    const char* how;
    void (*close)(Window* self);
  };
  for (const CASE& c : std::vector<CASE>{
           {"its own -11 on OK", [](Window* w) { post(Event{.type = event_code::close_window, .target = w}); }},
           {"the title bar", [](Window* w) { w->widget()->close(); }},
           {"-11 through the manager",
            [](Window* w) {
              post(Event{.type = event_code::close_window, .object = w, .route = Route::window_manager});
            }},
           {"its own -11 and the title bar's",
            [](Window* w) {
              post(Event{.type = event_code::close_window, .target = w});
              w->widget()->close();
            }},
       }) {
    SCOPED_TRACE(c.how);
    show("W_GRID");
    auto window = load_window(*test_windows(), "W_CHILD");
    window->set_user_function("callback");
    Window* modal = windows().add_modal(std::move(window));
    EXPECT_EQ(windows().modal(), modal);
    QPointer<QWidget> widget = modal->widget();
    calls().clear();
    c.close(modal);
    post(Event{.type = 30000});  // the command it posts after closing, for the main loop
    Event e;
    std::vector<int> after;
    while (events().get(e, false)) {
      if (e.type == 30000) after.push_back(windows().modal() == nullptr);
      windows().dispatch(e);
    }
    EXPECT_EQ(windows().modal(), nullptr);
    EXPECT_TRUE(widget.isNull());  // closed and deleted
    EXPECT_EQ(std::count(calls().begin(), calls().end(), Call{"W_CHILD", event_code::closing}), 1);
    EXPECT_EQ(after, (std::vector<int>{1}));
    EXPECT_EQ(windows().count(), 1u);
    windows().clear();
    drain();
  }

  // A window running long work may close itself inside its run too.
  Window* working = show("W_CHILD");
  {
    ModalRun run(working);
    post(Event{.type = event_code::close_window, .target = working});
    run.pump();
    EXPECT_FALSE(windows().is_added(working));
    EXPECT_EQ(windows().modal(), nullptr);
  }
}

// Input as the window system delivers it, which is where Qt applies modality;
// the events it gave, once the input held back behind them went on too.
std::vector<Call> click_and_type(Window* window) {
  QWidget* top = window->widget();
  QWidget* ok = window->find("BTN_OK")->widget();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, ok->mapTo(top, ok->rect().center()));
  std::vector<Call> seen = drain();
  window->make_current(window->find("WFI_STRING"));
  QTest::keyClick(top->windowHandle(), Qt::Key_X);
  const std::vector<Call> typed = drain();
  seen.insert(seen.end(), typed.begin(), typed.end());
  return seen;
}

TEST_F(KitModal, OtherWindowsTakeNoInputWhileAModalWindowRuns) {
  Window* other = show("W_ALL_CLASSES");
  EXPECT_EQ(types_for(click_and_type(other), "W_ALL_CLASSES"), (std::vector<int>{event_code::ok}));
  EXPECT_EQ(other->find("WFI_STRING")->text(), "Alphax");

  Window* modal = windows().add_modal(load_window(*test_windows(), "W_CHILD"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(modal->widget()));
  EXPECT_EQ(modal->widget()->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(QApplication::activeModalWidget(), modal->widget());
  drain();
  EXPECT_TRUE(types_for(click_and_type(other), "W_ALL_CLASSES").empty());
  EXPECT_EQ(other->find("WFI_STRING")->text(), "Alphax");
  windows().dispatch(Event{.type = event_code::close_window, .target = modal});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // A window already on screen is modal for its run and no longer afterwards.
  {
    ModalRun run(other);
    EXPECT_EQ(other->widget()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(other->widget()->isVisible());
  }
  EXPECT_EQ(other->widget()->windowModality(), Qt::NonModal);
  EXPECT_TRUE(other->widget()->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(KitModal, NestedRunsKeepWhatTheOuterRunHeldBack) {
  Window* outer_window = show("W_ALL_CLASSES");
  Window* inner_window = windows().add(load_window(*test_windows(), "W_CHILD"));
  Window* other = windows().add(load_window(*test_windows(), "W_GRID"));
  outer_window->set_user_function("callback");
  drain();
  {
    ModalRun outer(outer_window);
    post(Event{.type = 30000, .target = other});
    outer.pump();
    {
      ModalRun inner(inner_window);
      post(Event{.type = 30002, .target = other});
      post(Event{.type = 30003, .target = outer_window});  // the outer window's, held by the inner run
      inner.pump();
      EXPECT_TRUE(types_for(calls(), "W_ALL_CLASSES", 10000).empty());
    }
    outer.pump();  // the outer run judges what the inner one held back
    EXPECT_EQ(types_for(calls(), "W_ALL_CLASSES", 10000), (std::vector<int>{30003}));
  }
  std::vector<int> order;
  Event e;
  while (events().get(e, false))
    if (e.target == other) order.push_back(e.type);
  EXPECT_EQ(order, (std::vector<int>{30000, 30002}));
}

// A message box closed by its title bar, as the window system closes it,
// takes its window and with it the keyboard; the window it covered has the
// keyboard back, as on a desktop: a key typed then reaches its field.
TEST_F(KitModal, TheWindowAMessageBoxCoveredHasTheKeyboardBackOnceItCloses) {
  Window* covered = show("W_FORM");
  WindowObject* description = covered->find("WFI_DESCRIPTION");
  description->widget()->setFocus();
  // Closed once it has the keyboard.
  const QMetaObject::Connection close_box =
      QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        const QWidget* box = QApplication::activeModalWidget();
        if (window && box && box->windowHandle() == window)
          QTimer::singleShot(0, window, [window] { window->close(); });
      });
  QtUserPort port;
  EXPECT_EQ(port.show_text("Radio", "Radio not answering", BOX_KIND::information), BOX_ANSWER_OK);
  QObject::disconnect(close_box);
  QCoreApplication::processEvents();
  EXPECT_EQ(QGuiApplication::focusWindow(), covered->widget()->windowHandle());
  QWindow* keyboard = QGuiApplication::focusWindow();
  ASSERT_NE(keyboard, nullptr);
  QTest::keyClick(keyboard, Qt::Key_X);
  dispatch_all();
  EXPECT_EQ(description->text(), "x");
}

}  // namespace
}  // namespace ui_modal_test
}  // namespace kit_test
