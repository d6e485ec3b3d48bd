// SPDX-License-Identifier: GPL-3.0-or-later
// "Docs.db": the open documents carried from one run to the next. Saved documents are stored
// by name and re-read from their own files; modified and untitled ones with their content.

#include "shell/Docs.h"

#include "formats/Exceptions.h"
#include "shell/Folders.h"

#include <QFileInfo>

namespace gs {
namespace {

constexpr TVersion kDocsVersion{1, 0};

bool KeepsContent(const TDocument& document) {
  return document.Modified() || document.FileName().isEmpty();
}

} // namespace

void TDocuments::WriteStoreTo(TStreamWriter& stream) const {
  stream.WriteU8(kDocsVersion.major);
  stream.WriteU8(kDocsVersion.minor);
  stream.WriteI32(IndexOf(m_active));
  stream.WriteI32(Count());
  for (const auto& document : m_documents) {
    stream.WriteU8(quint8(document->Kind()));
    stream.WriteWideText(StoredPath(document->FileName()));
    stream.WriteBool(document->Modified());
    if (KeepsContent(*document)) document->SaveToStream(stream);
  }
}

bool TDocuments::WriteStore(const QString& fileName) const {
  return WriteWholeFile(fileName, [&](TStreamWriter& stream) { WriteStoreTo(stream); });
}

QByteArray TDocuments::StoreBytes() const {
  TStreamWriter stream;
  WriteStoreTo(stream);
  return stream.Bytes();
}

void TDocuments::ReadStore(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return;
  try {
    const TFileBytes bytes(fileName);
    TStreamReader stream(bytes.View());
    bool newer = false;
    try {
      ReadDatabaseVersion(stream, kDocsVersion, &newer);
    } catch (const EWrongStructure&) {
      if (newer) return;  // a later program's file: left alone, not damaged
      throw;
    }
    const qint32 active = stream.ReadI32();
    const qint32 count = ReadEntryCount(stream);
    for (qint32 i = 0; i < count; ++i) ReadRecord(stream);
    if (active >= 0 && active < Count()) SetActive(&Item(active));
  } catch (const std::exception&) {
    // What was restored stays open; the file is kept for whoever wants to rescue the rest.
    KeepDamagedAside(fileName);
  }
}

void TDocuments::ReadRecord(TStreamReader& stream) {
  const qint64 at = stream.Position();
  const quint8 kindByte = stream.ReadU8();
  if (kindByte < ftCollection || kindByte > ftContainer) stream.FailAt(at);
  const auto kind = TFileType(kindByte);
  const QString name = ExpandStoredPath(stream.ReadWideText());
  const quint8 modified = stream.ReadU8();
  if (modified > 1) stream.FailAt(at);
  if (!modified && !name.isEmpty()) {
    // Saved documents come from their own files, with the messages of any opening.
    Open(name, false);
    return;
  }
  std::unique_ptr<TDocument> document = CreateDocument(kind);
  if (!document) stream.FailAt(at);
  if (name.isEmpty()) document->SetUntitledNumber(++m_untitled[kind]);
  document->SetFileName(name);
  TDocument* restored = Append(std::move(document), false);
  // Restored changes exist in no file: no undo may make the document look saved.
  if (modified) restored->MarkUnsaved();
  try {
    restored->LoadFromStream(stream);
  } catch (...) {
    restored->MarkUnsaved();
    throw;
  }
  restored->UpdateView();
}

} // namespace gs
