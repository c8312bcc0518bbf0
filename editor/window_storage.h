#pragma once

#include <memory>

#include "kit/store/storage.h"

// The language's window file the system's windows load themselves from;
// empty until the program opens one.
inline std::shared_ptr<const kit::Storage> window_storage;
