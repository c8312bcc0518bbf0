#pragma once
// Turns what the user does to an object's widget into kit events on the
// queue: focus in and out, Enter, clicks, list and scroll-bar actions, keys
// the kit handles itself, and the mouse moving over a window.

class QObject;
class QWidget;

namespace kit {

class WindowObject;

// Connects the object's Qt signals and watches its widget's input. Called
// once for each object when its widget or Qt object is made.
void connect_object(WindowObject& object);

// Stops the object's widget from making events; the object is going away.
void disconnect_object(WindowObject& object);

// Lets `object` take the paging keys pressed in `part`, a widget inside its own.
void pass_keys(QWidget* part, WindowObject& object);

// The object a widget stands for, or nullptr.
WindowObject* object_of(const QObject* handle);

}  // namespace kit
