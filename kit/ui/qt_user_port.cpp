#include "kit/ui/qt_user_port.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

#include "kit/ui/application.h"
#include "services/messages.h"

namespace kit {

int QtUserPort::show_numbered(int, int, const std::string& title, const std::string& text,
                              BOX_KIND kind) {
  return show_text(title, text, kind);
}

// Every box of a kind has the kind's title, so that a user tells a question
// from a fault at a glance; the caller's title stands only where the language
// has no title for the kind.
int QtUserPort::show_text(const std::string& title, const std::string& text, BOX_KIND kind) {
  // The box runs in the kit's input order, never in a loop of its own
  // (input_order.h): keys typed before it showed go to it first, as they
  // would had it been there. Without the kit's application there is no
  // window to show it in: it is told on standard error, and not taken as OK.
  Application* app = Application::current();
  if (!app) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 0;
  }
  const std::string kind_title = box_title(kind);
  const bool ask = kind == BOX_KIND::question;
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(kind_title.empty() ? title : kind_title));
  box.setText(QString::fromStdString(text));
  switch (kind) {
    case BOX_KIND::question: box.setIcon(QMessageBox::Question); break;
    case BOX_KIND::error: box.setIcon(QMessageBox::Warning); break;
    case BOX_KIND::information: box.setIcon(QMessageBox::Information); break;
  }
  box.setStandardButtons(ask ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  app->events().input().run_modal(box);
  return box.standardButton(box.clickedButton()) == QMessageBox::Ok ? BOX_ANSWER_OK : 0;
}

bool QtUserPort::show_fatal_window(const std::string& info) {
  Application* app = Application::current();
  if (!app || !storage_) return false;
  std::unique_ptr<Window> made = load_window(*storage_, "W_FATAL_ERROR");
  if (!made->loaded()) return false;
  if (WindowObject* field = made->find("WFP_ERR_INFO")) field->set_text(info);
  made->centre();
  Window* window = app->windows().add(std::move(made));
  for (;;) {
    Event event;
    app->events().get(event, true);
    if (event.type == event_code::ok) break;
    const int answer = app->windows().dispatch(event);
    if (answer == event_code::ok || !app->windows().is_added(window)) break;
  }
  app->windows().subtract(window);  // deletes it, unless a close already took it
  return true;
}

void QtUserPort::set_wait_cursor(bool wait) {
  if (wait == wait_cursor_) return;
  wait_cursor_ = wait;
  if (wait)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace kit
