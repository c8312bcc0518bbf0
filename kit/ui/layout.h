#pragma once
// How the loader puts a window's objects on screen; used by the classes that
// hold objects of their own (windows, groups, tables).

#include <string>
#include <vector>

#include "kit/store/storage.h"

class QWidget;

namespace kit {

class WindowObject;

// Makes each description into `parent`, the widgets into `container`: on the
// cell grid by their geometry, or as a form.
void build_children(const std::vector<ObjectSpec>& specs, WindowObject& parent, QWidget* container,
                    Layout layout);
// The same for objects inside an object: on the grid when every one has a geometry.
void build_children(const std::vector<ObjectSpec>& specs, WindowObject& parent, QWidget* container);

// The first object at or below `specs` whose class neither the program nor the
// kit has, described with its name; empty when every class is known.
std::string unregistered_class(const std::vector<ObjectSpec>& specs);

// What a line edit needs besides its text: its frame and margins, as a line
// edit of no text has them.
int line_edit_frame();

}  // namespace kit
