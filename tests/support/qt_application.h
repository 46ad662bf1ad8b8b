#pragma once

#include <QApplication>

namespace tolvarine::ui {

// The one QApplication of a Qt test program, made on first use and kept to the end of the program.
inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "tolvarine-test";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

}  // namespace tolvarine::ui
