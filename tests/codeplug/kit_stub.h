#pragma once
// The model only keeps pointers to kit objects; tests need some address.
namespace kit {
class WindowObject;
}
inline kit::WindowObject* kit_stub_object() {
  static char storage;
  return reinterpret_cast<kit::WindowObject*>(&storage);
}
