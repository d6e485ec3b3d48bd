// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the desktop: opening a web address or a local file in its viewer,
// showing a file in the file manager, moving a file to the trash.
// Only http, https and mailto addresses are opened: an address from a file may name anything.
#pragma once

#include <QString>

namespace gs {

bool IsWebAddress(const QString& address);
// False when the address is refused or nothing could open it.
bool OpenWebAddress(const QString& address);
bool OpenLocalFile(const QString& fileName);
// The file manager opened at the file's folder with the file selected (the folder alone when
// no file manager answers the desktop's request). False for a missing file.
bool ShowInFileManager(const QString& fileName);
// Moves the file to the user's trash; false when it could not be moved.
bool MoveToTrash(const QString& fileName);

} // namespace gs
