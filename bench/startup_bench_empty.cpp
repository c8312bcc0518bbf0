// The floor of a start-up: an empty Qt main window of the dealer program's
// size, up to its first paint.
#include <QApplication>
#include <QMainWindow>

#include "bench/first_paint.h"

namespace {
QMainWindow* shown = nullptr;
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Empty");
  window.resize(880, 610);
  shown = &window;
  const FIRST_PAINT end_at_paint([]() -> QWidget* { return shown; });
  window.show();
  return app.exec();
}
