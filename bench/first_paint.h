#pragma once
// Ends a start-up bench program at the first paint of its main window: prints
// the moment (nanoseconds of CLOCK_MONOTONIC) on standard output and leaves
// at once, so the measuring parent gets the time from exec to that paint.

#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>

class FIRST_PAINT : public QObject {
 public:
  // `main_window` gives the window to wait for, or nullptr while there is none.
  explicit FIRST_PAINT(QWidget* (*main_window)()) : main_window_(main_window) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
    QWidget* window = main_window_();
    if (!window || static_cast<QWidget*>(object)->window() != window->window()) return false;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    _exit(0);
  }

 private:
  QWidget* (*main_window_)();
};
