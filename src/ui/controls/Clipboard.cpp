// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/Clipboard.h"

#include <QApplication>
#include <QClipboard>

namespace gs {
namespace {

// What the program put there last; null until it copied anything.
QString& OwnText() {
  static QString text;
  return text;
}

} // namespace

void SetClipboardText(const QString& text) {
  OwnText() = text;
  QApplication::clipboard()->setText(text);
}

bool ClipboardIsOwn() {
  const QString text = QApplication::clipboard()->text();
  return !OwnText().isNull() && text == OwnText();
}

QString ClipboardTextFromElsewhere() {
  return ClipboardIsOwn() ? QString() : QApplication::clipboard()->text();
}

} // namespace gs
