// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/FileMessages.h"

#include "formats/Exceptions.h"
#include "formats/Info.h"
#include "platform/Paths.h"
#include "formats/LangFrm.h"

namespace gs {
namespace {

// SignatureText keeps every byte. Zero bytes are stripped so no NUL character reaches a message
// box.
QString KindText(const TSignature& signature) {
  QString text = SignatureText(signature);
  text.remove(QChar(0));
  return text;
}

// The name a message shows: without its folder; a folder given as a file ("samples/") by its
// own name.
QString ShownName(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  // Trailing slashes are stripped first: "samples/" shows as "samples". A lone "/" is kept,
  // because the loop stops at one character.
  return ExtractFileName(path);
}

QString Format(std::uint16_t id, const QString& name, const QString& kind = {}) {
  // The shown name fills the first placeholder and the kind fills the second.
  return FormatLang(LangMessage(id), {ShownName(name), kind});
}

} // namespace

QString FileErrorText(const std::exception& error, const QString& fileName, TFileErrorContext context) {
  const bool opening = context == TFileErrorContext::Opening;
  if (const auto* e = dynamic_cast<const EWrongFileName*>(&error)) {
    // The exception's own name is preferred, with fileName as the fallback when it carries none.
    if (opening) return Format(msgFileNotFound, e->FileName().isEmpty() ? fileName : e->FileName());
    // In a generation report the name is the one the line asked for: empty, it is missing.
    return e->FileName().isEmpty() ? LangMessage(617) : Format(618, e->FileName());
  }
  // EWrongVersion derives from EWrongFormat, so it must be tested first. In the other order, a
  // newer file would be reported as a wrong format.
  if (const auto* e = dynamic_cast<const EWrongVersion*>(&error))
    return Format(opening ? msgWrongVersion : 619, fileName, KindText(e->Signature()));
  if (const auto* e = dynamic_cast<const EWrongFormat*>(&error))
    return Format(opening ? msgWrongFormat : 620, fileName, KindText(e->Signature()));
  if (dynamic_cast<const EWrongStructure*>(&error))
    return Format(opening ? msgWrongStructure : 621, fileName);
  // The name falls back to fileName just as for a missing file.
  if (const auto* e = dynamic_cast<const EFileAccess*>(&error)) {
    const QString name = e->FileName().isEmpty() ? fileName : e->FileName();
    // Only a write with an operating-system reason uses the message that shows the reason. Every
    // other access failure reads as a file taken by another process.
    if (e->Writing() && !e->Reason().isEmpty()) return Format(msgFileWriteFailed, name, e->Reason());
    return Format(e->Writing() ? msgFileWriteLocked : msgFileReadLocked, name);
  }
  // An empty result lets each caller choose its own fallback text.
  return {};
}

TMsgAnswer ShowReadFailure(const std::exception& error, const QString& fileName) {
  QString text = FileErrorText(error, fileName, TFileErrorContext::Opening);
  // An exception that is not a file exception is shown as a locked file.
  if (text.isEmpty()) text = FormatLang(LangMessage(msgFileReadLocked), {ShownName(fileName)});
  // The id picks the message box, while the text is the one composed above. The casts follow the
  // same order as in FileErrorText, with EWrongVersion before EWrongFormat.
  TMessageId id = msgFileReadLocked;
  if (dynamic_cast<const EWrongFileName*>(&error)) id = msgFileNotFound;
  else if (dynamic_cast<const EWrongVersion*>(&error)) id = msgWrongVersion;
  else if (dynamic_cast<const EWrongFormat*>(&error)) id = msgWrongFormat;
  else if (dynamic_cast<const EWrongStructure*>(&error)) id = msgWrongStructure;
  return ShowMessageText(id, text);
}

void ShowWriteFailure(const QString& fileName, const QString& reason) {
  // An empty reason falls back to the locked-file message, which has no placeholder for a reason.
  if (reason.isEmpty()) ShowLangMessage(msgFileWriteLocked, {ShownName(fileName)});
  else ShowLangMessage(msgFileWriteFailed, {ShownName(fileName), reason});
}

QString WriteFailureText(const QString& fileName, const QString& reason) {
  // These are the same choice and arguments as ShowWriteFailure, but the text is returned instead
  // of shown.
  if (reason.isEmpty()) return FormatLang(LangMessage(msgFileWriteLocked), {ShownName(fileName)});
  return FormatLang(LangMessage(msgFileWriteFailed), {ShownName(fileName), reason});
}

void ShowWriteFailure(const std::exception& error, const QString& fileName) {
  const auto* access = dynamic_cast<const EFileAccess*>(&error);
  // Only an EFileAccess supplies a name and a reason. Any other exception gives an empty reason,
  // and so the locked-file message.
  const QString name = access && !access->FileName().isEmpty() ? access->FileName() : fileName;
  ShowWriteFailure(name, access ? access->Reason() : QString());
}

} // namespace gs
