// SPDX-License-Identifier: GPL-3.0-or-later
// The program's messages shown as message boxes (tests install a scripted answerer instead).
#pragma once

#include "formats/LangFrm.h"

namespace gs {

TMsgAnswer ShowMessageBox(const TMsgData& message, const QString& text);
// Makes every message of the program a message box over the active window.
void UseMessageBoxes();

} // namespace gs
