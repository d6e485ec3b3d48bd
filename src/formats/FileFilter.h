// SPDX-License-Identifier: GPL-3.0-or-later
// The filter strings of file dialogs ("name (patterns)|patterns|" per entry).
#pragma once

#include "formats/FileFunctions.h"

#include <QString>
#include <initializer_list>
#include <span>

namespace gs {

QString BuildFileFilter(std::span<const TFileType> types, bool allSupported, bool allFiles);
QString BuildFileFilter(std::initializer_list<TFileType> types, bool allSupported, bool allFiles);

} // namespace gs
