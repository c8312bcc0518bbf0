// The main of the suites that drive real widgets: the kit's application on
// Qt's offscreen platform, so they run without a display.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "kit/ui/application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests start a fresh copy of this program rather than fork a Qt process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kit::Application app(argc, argv);
  return RUN_ALL_TESTS();
}
