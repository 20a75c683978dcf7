// GoogleTest with a QApplication for the tests that drive the editor's windows. Without a
// display the tests run on the offscreen platform, and without a sound card on SDL's silent driver.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "CBeatDeskApp.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  QApplication app(argc, argv);
  CBeatDeskApp::SetUpFonts();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
