#pragma once
// Keys and clicks in the order they come: each one, with all it causes (the
// kit's queue emptied), is done before the next reaches a window, so that
// keys typed ahead do what the same keys typed slowly do. What the window
// system delivers while the queue still holds work is kept and handed on
// once the work is done, to where it would have gone had it come then: a
// key to the window that has the keyboard by then (a menu, a modal window
// opened meanwhile), a click to the window it was made in. A key that comes
// for a window without the keyboard (typed while a box, a file window or a
// menu was shown, and read after it closed) is kept too, until a window of
// the program has the keyboard again (the one the closed window covered),
// and goes there: none is lost. A key a window takes before its press comes
// (an open list of choices chooses on Enter and closes) goes nowhere else.
//
// The rule every loop of the program keeps: kept input goes on only from
// EventManager::get (the program's loop, and the pumps of long work that
// call it) and from run_modal. A Qt loop of any other kind (QDialog::exec,
// QMessageBox::exec, QMenu::exec, QDrag::exec, a QEventLoop of one's own)
// never hands kept input on: the first key that comes while the kit's queue
// holds work is kept for good, and every key after it behind it, so the
// program takes no more input. A window waited for is shown and run with
// run_modal (a message box: QtUserPort) or as the kit's modal run
// (WindowManager::begin_modal, ModalRun).
//
// Work that pumps events itself while it runs inside a handler: the printout
// (C_PRINT_PROGRESS) and the radio transfer (its progress callback) dispatch
// the kit's queue through ModalRun::pump, which takes the input kept and
// lets it through once the queue is empty, to the running window only (its
// Cancel); the radio link's waits repaint the windows without taking input
// (Application::repaint_windows), which stays with Qt until a pump or the
// loop takes it.

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QWidget;
class QWindow;

namespace kit {

class InputOrder : public QObject, public QAbstractNativeEventFilter {
 public:
  // `idle` says whether the work input waits for is done (nothing waits on
  // the kit's queue). Watches the running Qt application's input.
  explicit InputOrder(std::function<bool()> idle);
  ~InputOrder() override;
  InputOrder(const InputOrder&) = delete;
  InputOrder& operator=(const InputOrder&) = delete;

  // Whether input is kept to be handed on.
  bool holding() const { return !kept_.empty(); }
  // Whether the window system's input may be taken now: once a window of the
  // program has the keyboard (a modal window shown, its own), or a moment
  // after it was lost.
  bool ready();
  // Hands on the first input kept; false when none is.
  bool hand_on();
  // Runs `modal` (a dialog shown modal, such as a message box) until it is
  // hidden: the input kept goes to it first, in order, then what comes. The
  // one way to wait for a window in a loop of Qt's (see above).
  void run_modal(QWidget& modal);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A key the X server sent to a window that has gone or hidden since (a menu
  // the key before it closed) goes to the window with the keyboard: Qt would
  // drop it.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  struct KEPT {
    std::unique_ptr<QEvent> event;
    QPointer<QWindow> window;  // where the window system delivered it
  };
  // A key offered to a window before its press comes (its shortcut override).
  struct TAKEN_EARLY {
    QPointer<QWindow> window;
    int key = 0;
    quint64 timestamp = 0;
  };

  // Whether input coming now goes on at once.
  bool admits() const;
  // The window of the program that had the keyboard last and is still shown,
  // other than `besides`.
  QWindow* last_with_keyboard(const QWindow* besides = nullptr) const;

  std::function<bool()> idle_;
  std::deque<KEPT> kept_;
  const QEvent* handing_on_ = nullptr;
  QPointer<QWidget> running_;  // the box run_modal runs
  TAKEN_EARLY taken_early_;     // the last key offered so, and where
  // Since when input waits for a window to get the keyboard.
  bool waiting_ = false;
  QElapsedTimer waiting_since_;
  // The windows of the program that had the keyboard, the last one last.
  std::vector<QPointer<QWindow>> had_keyboard_;
  QTimer wake_;  // ends a wait for the keyboard at the moment input may go on
};

}  // namespace kit
