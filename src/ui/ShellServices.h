// What the program asks of the desktop: opening a web address or a local file in its viewer.
// Only http, https and mailto addresses are opened: an address from a file may name anything.
#pragma once

#include <QString>

namespace gs {

bool IsWebAddress(const QString& address);
// False when the address is refused or nothing could open it.
bool OpenWebAddress(const QString& address);
bool OpenLocalFile(const QString& fileName);

} // namespace gs
