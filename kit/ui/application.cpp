#include "kit/ui/application.h"

#include <QApplication>

namespace kit {

namespace {
Application* running = nullptr;
}

Application::Application(int& argc, char** argv)
    : qt_(std::make_unique<QApplication>(argc, argv)) {
  running = this;
}

Application::~Application() {
  // Windows hold widgets, which must go before Qt does.
  windows_.clear();
  running = nullptr;
}

Application* Application::current() { return running; }

}  // namespace kit
