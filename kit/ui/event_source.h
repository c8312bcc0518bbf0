#pragma once
// Turns what the user does to an object's widget into kit events on the
// queue: focus in and out, paging and arrow keys, a window's activation and
// the mouse moving over it. Each class connects the signals of its own widget
// and puts its events with the helpers here.

class QObject;
class QWidget;

namespace kit {

class WindowObject;

// Marks the object's widget as standing for it and watches its input. Called
// by set_handle.
void connect_object(WindowObject& object);

// Stops the object's widget from making events; the object is going away.
void disconnect_object(WindowObject& object);

// Lets `object` take the paging keys pressed in `part`, a widget inside its own.
void pass_keys(QWidget* part, WindowObject& object);

// The object a widget stands for, or nullptr.
WindowObject* object_of(const QObject* handle);

// Puts an event for `object` on the queue (nothing for nullptr).
void put_for(WindowObject* object, int type, int raw_code = 0, long data = 0);
// A button or menu item with a command posts it to its window.
void post_command(WindowObject* object);

}  // namespace kit
