// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the desktop: opening a web address or a local file in its viewer,
// showing a file in the file manager, moving a file to the trash.
// Only http, https and mailto addresses are opened: an address from a file may name anything.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace gs {

bool IsWebAddress(const QString& address);
// False when the address is refused or nothing could open it.
bool OpenWebAddress(const QString& address);
bool OpenLocalFile(const QString& fileName);
// Opens a local file with the desktop's opener and calls failed, on this thread, once it is
// known that nothing could show it: the file is missing, no opener is there, or the opener
// found no program for it (its own message goes to standard error only). Nothing is called
// after context is gone.
void OpenLocalFileOrTell(const QString& fileName, QObject* context, std::function<void()> failed);
// The file manager opened at the file's folder with the file selected (the folder alone when
// no file manager answers the desktop's request). False for a missing file.
bool ShowInFileManager(const QString& fileName);
// Moves the file to the user's trash; false when it could not be moved.
bool MoveToTrash(const QString& fileName);

} // namespace gs
