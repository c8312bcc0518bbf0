#include "kit/ui/window_object.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"

namespace kit {

WindowObject::WindowObject(int class_id, std::string class_name, std::string name)
    : class_id_(class_id), class_name_(std::move(class_name)), name_(std::move(name)) {}

WindowObject::~WindowObject() {
  if (auto* app = Application::current()) app->events().forget(this);
  // Children first: their widgets live inside ours.
  children_.clear();
  if (handle_) delete handle_.data();
}

QWidget* WindowObject::widget() const { return qobject_cast<QWidget*>(handle_.data()); }

WindowObject* WindowObject::add(std::unique_ptr<WindowObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

WindowObject* WindowObject::find(std::string_view name) {
  for (const auto& child : children_) {
    if (child->name() == name) return child.get();
    if (child->class_id() == class_id::window) continue;
    if (WindowObject* found = child->find(name)) return found;
  }
  return nullptr;
}

Window* WindowObject::window() {
  for (WindowObject* o = this; o; o = o->parent_)
    if (auto* w = dynamic_cast<Window*>(o)) return w;
  return nullptr;
}

std::string WindowObject::text() const {
  QObject* h = handle_.data();
  if (auto* w = qobject_cast<QLineEdit*>(h)) return w->text().toStdString();
  if (auto* w = qobject_cast<QLabel*>(h)) return w->text().toStdString();
  if (auto* w = qobject_cast<QAbstractButton*>(h)) return w->text().toStdString();
  if (auto* w = qobject_cast<QGroupBox*>(h)) return w->title().toStdString();
  if (auto* w = qobject_cast<QComboBox*>(h)) return w->currentText().toStdString();
  if (auto* w = qobject_cast<QPlainTextEdit*>(h)) return w->toPlainText().toStdString();
  if (auto* w = qobject_cast<QMenu*>(h)) return w->title().toStdString();
  if (auto* a = qobject_cast<QAction*>(h)) return a->text().toStdString();
  if (auto* w = qobject_cast<QWidget*>(h); w && w->isWindow()) return w->windowTitle().toStdString();
  return {};
}

void WindowObject::set_text(std::string_view text) {
  const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QObject* h = handle_.data();
  if (auto* w = qobject_cast<QLineEdit*>(h)) w->setText(t);
  else if (auto* w = qobject_cast<QLabel*>(h)) w->setText(t);
  else if (auto* w = qobject_cast<QAbstractButton*>(h)) w->setText(t);
  else if (auto* w = qobject_cast<QGroupBox*>(h)) w->setTitle(t);
  else if (auto* w = qobject_cast<QComboBox*>(h)) w->setCurrentText(t);
  else if (auto* w = qobject_cast<QPlainTextEdit*>(h)) w->setPlainText(t);
  else if (auto* w = qobject_cast<QMenu*>(h)) w->setTitle(t);
  else if (auto* a = qobject_cast<QAction*>(h)) a->setText(t);
  else if (auto* w = qobject_cast<QWidget*>(h); w && w->isWindow()) w->setWindowTitle(t);
}

int WindowObject::event(const Event& event) { return event.type; }

Window::Window(std::string name, int class_id, std::string class_name)
    : WindowObject(class_id, std::move(class_name), std::move(name)) {}

std::string Window::title() const {
  QWidget* w = widget();
  return w ? w->windowTitle().toStdString() : std::string();
}

void Window::set_title(std::string_view title) {
  if (QWidget* w = widget())
    w->setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

void Window::centre() {
  QWidget* w = widget();
  if (!w) return;
  w->adjustSize();
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = w->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  w->move(frame.topLeft());
}

}  // namespace kit
