#include "kit/ui/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <utility>

namespace kit {

namespace {
Application* running = nullptr;
}

Application::Application(int& argc, char** argv, std::filesystem::path program_folder)
    : qt_(std::make_unique<QApplication>(argc, argv)) {
  // Qt gives the C library the user's locale, whose numbers may take a
  // decimal comma. Numbers are shown, read, printed and written with a point
  // whatever the locale, as the fields take them and the files hold them.
  std::setlocale(LC_NUMERIC, "C");
  running = this;
  set_object_hooks(ObjectHooks{
      .forget =
          [](const WindowObject* object) {
            if (running) {
              running->events().forget(object);
              running->windows().forget(object);
            }
          },
      .held = [](const WindowObject* object) { return running && running->windows().holds(object); },
  });
  std::error_code ec;
  folders_.push_back(std::filesystem::current_path(ec));
  if (program_folder.empty()) program_folder = QCoreApplication::applicationDirPath().toStdString();
  folders_.push_back(std::move(program_folder));
}

Application::~Application() {
  // Windows hold widgets, which must go before Qt does.
  windows_.clear();
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  running = nullptr;
  set_object_hooks(ObjectHooks{});
}

Application* Application::current() { return running; }

bool Application::set_language(std::string_view code) {
  language_ = std::string(code);
  if (translator_) {
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
  }
  const QString name = QString::fromStdString(language_).toLower();
  QLocale::setDefault(QLocale(name));
  auto translator = std::make_unique<QTranslator>();
  if (name == "en" ||
      !translator->load("qtbase_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return name == "en";
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  return true;
}

void Application::beep() { QApplication::beep(); }

void Application::repaint_windows() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace kit
