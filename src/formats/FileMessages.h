// SPDX-License-Identifier: GPL-3.0-or-later
// The user texts for the file exceptions, composed from the class and its fields.
#pragma once

#include "formats/LangFrm.h"

#include <QString>
#include <exception>

namespace gs {

enum class TFileErrorContext {
  Opening,     // message box texts when a document is opened
  Generation,  // lines of the generation error report
};

// The text for a file exception (EWrongFileName, EWrongFormat, EWrongVersion, EWrongStructure,
// EFileAccess); fileName names the file when the exception carries none. The name is shown
// without its folder. Empty for any other exception.
QString FileErrorText(const std::exception& error, const QString& fileName, TFileErrorContext context);

// Tells the user why fileName could not be read, in the box of its message: not found (500),
// a newer version (504, a question: Yes to visit the program's site), not a valid file (503),
// damaged (505), or taken by another process (501) for any other failure. Returns the answer.
TMsgAnswer ShowReadFailure(const std::exception& error, const QString& fileName);
// Tells the user that fileName could not be written: with the operating system's reason when
// there is one, else as a file taken by another process.
void ShowWriteFailure(const QString& fileName, const QString& reason);
// The text of that message, for the command line.
QString WriteFailureText(const QString& fileName, const QString& reason);
// The same for a failure a writer raised (an EFileAccess names the file and the reason).
void ShowWriteFailure(const std::exception& error, const QString& fileName);

} // namespace gs
