// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON forms of a session and of a parse, as `glossmith dump` and `generate --parse` print
// them.
#pragma once

#include <QString>
#include <QTextStream>

namespace gs {

class TJsonWriter;
class TParse;
class TSession;

// The groups in order, each with its elements and their figures.
void WriteParseJson(TJsonWriter& json, const TParse& parse);
// The statistics, the results as a collection and the parse.
QString DumpSession(const TSession& session);
// The same of a session file, read and written a line at a time: a session of any size takes
// little memory. A file that is no session, or a later one, gives the empty session, and a
// damaged one what comes before the damage, as the program reads them.
void DumpSessionFile(const QString& fileName, QTextStream& out);

} // namespace gs
