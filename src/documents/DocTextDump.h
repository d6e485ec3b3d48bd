// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON forms of collections, containers and installers, as `glossmith dump` prints them.
#pragma once

#include "documents/ColFiles.h"
#include "documents/ConFiles.h"
#include "documents/InsFiles.h"
#include "documents/ResultStore.h"

#include <functional>

namespace gs {
class TJsonWriter;
}

namespace gs {

// Paths are written relative to baseFolder.
QString DumpCollection(const TColFile& col, const QString& baseFolder);
// The fields of a line that its JSON form shows, wherever the line is kept.
struct TLineFields {
  QStringView text;
  quint8 rating = 0;
  QStringView group;
  bool checked = false;
  TDateTime changed = 0;
  const TLangStr* hint = nullptr;  // not owned; null for none
};
TLineFields FieldsOf(const TColLine& line);
TLineFields FieldsOf(const TResultStore& results, int index);

// One line: text, rating, group and checked mark; whole adds its date and hint.
// The head of a collection's JSON form, up to the opened array of its lines: the lines and the
// two closings follow (for a collection written a line at a time).
void BeginCollectionJson(TJsonWriter& j, const TInfo& info, const QString& baseFolder);
void WriteLineJson(TJsonWriter& json, const TLineFields& line, bool whole);
// The keys and values of WriteLineJson inside an object the caller opened.
void WriteLineFields(TJsonWriter& json, const TLineFields& line, bool whole);
void WriteCollectionJson(TJsonWriter& json, const TColFile& col, const QString& baseFolder);
// The results of a session, in the form of a collection with these lines.
void WriteCollectionJson(TJsonWriter& json, const TResultStore& results, const QString& baseFolder);
// The header, the main file and the payload's entries with their sizes and dates.
QString DumpInstaller(TInsFile& installer);
QString DumpContainer(const TConFile& con, const QString& baseFolder);

} // namespace gs
