// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace gs {

// Shows a TMsgData as a modal QMessageBox over the active window, titled with the application
// name, with '\r\n' shown as '\n', and with its icon and buttons mapped one to one. A Yes, No or
// Cancel press comes back as the matching TMsgAnswer. Any other result goes to the default case,
// including Ok and closing the box: an Ok box answers Ok, a Yes/No/Cancel box answers Cancel and a
// Yes/No box answers No. UseMessageBoxes installs this function as the program's message handler.
TMsgAnswer ShowMessageBox(const TMsgData& message, const QString& text) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QApplication::applicationName());
  QString shown = text;
  box.setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  switch (message.icon) {
  case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
  case TMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
  case TMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
  case TMsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (message.buttons) {
  case TMsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
  case TMsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
  case TMsgButtons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
  }
  switch (box.exec()) {
  case QMessageBox::Yes: return TMsgAnswer::Yes;
  case QMessageBox::No: return TMsgAnswer::No;
  case QMessageBox::Cancel: return TMsgAnswer::Cancel;
  default:
    // Closing the box with its close button is the safe answer.
    return message.buttons == TMsgButtons::Ok ? TMsgAnswer::Ok
         : message.buttons == TMsgButtons::YesNoCancel ? TMsgAnswer::Cancel : TMsgAnswer::No;
  }
}

void UseMessageBoxes() {
  SetMessageHandler(ShowMessageBox);
}

} // namespace gs
