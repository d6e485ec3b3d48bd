// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every test with the program-wide objects that the model and the engine need.
#include "shell/ProgramTables.h"
#include "ui/controls/IconList.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // The window tests show their windows offscreen, also when run by hand.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A package build dates everything it packs by its changelog; the tests that pack expect
  // today's dates, and those of the build date set it themselves.
  qunsetenv("SOURCE_DATE_EPOCH");
  QApplication app(argc, argv);
  gs::InitUiResources();
  testing::InitGoogleTest(&argc, argv);
  const gs::TProgramTables tables;
  return RUN_ALL_TESTS();
}
