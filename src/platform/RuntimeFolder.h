// SPDX-License-Identifier: GPL-3.0-or-later
// Where this user's private sockets live, and who is at the other end of one.
#pragma once

#include <QString>

namespace gs {

// $XDG_RUNTIME_DIR when it is a folder of this user's that nobody else may enter; otherwise a
// folder of its own in the temporary folder (made with mode 0700), used only when it is this
// user's and nobody else's. Empty when neither can be had.
QString PrivateRuntimeFolder();

// Whether folder is a folder (not a link) of this user's that nobody else may enter.
bool IsPrivateFolder(const QString& folder);

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsThisUser(qintptr socketDescriptor);

} // namespace gs
