// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/File.h"

#include "platform/FlagGuard.h"

#include "formats/FileFunctions.h"
#include "platform/Paths.h"

#include "platform/SaveFiles.h"

#include <QFile>
#include <QSaveFile>

namespace gs {
void TFile::CollectFiles(QStringList&, const QString&) const {}

void TFile::LoadFromStream(TStreamReader& stream, const QString& baseFolder) {
  GetInfo().ReadFromStream(stream, baseFolder);
}

void TFile::SaveToStream(TStreamWriter& stream, const QString& baseFolder) const {
  GetInfo().WriteToStream(stream, baseFolder);
}

void TFile::LoadFromFile(const QString& fileName) {
  // The guard keeps Loading() true for the whole read, including the descendants' body readers
  // reached through LoadFromStream.
  TFlagGuard loading(m_loading);
  // TFileBytes raises EWrongFileName or EFileAccess before any stream exists, and it must outlive
  // the reader, since View points into its mapping or copy.
  const TFileBytes bytes(fileName);
  TStreamReader stream(bytes.View());
  // The header's relative paths, such as the icon, are resolved against the document's own folder.
  LoadFromStream(stream, ExtractFileDir(fileName));
}

void TFile::LoadRestored(TStreamReader& stream, const QString& baseFolder) {
  TFlagGuard loading(m_loading);
  LoadFromStream(stream, baseFolder);
}

void TFile::SaveToFile(const QString& fileName) const {
  QSaveFile file(fileName);
  // An open failure carries the save file's own error text as the reason.
  if (!OpenForSaving(file)) throw EFileAccess(fileName, true, file.errorString());
  try {
    TStreamWriter stream(&file);
    SaveToStream(stream, ExtractFileDir(fileName));
    stream.Flush();
  } catch (const EFileAccess&) {
    // The reason is read before cancelWriting. The writer's EFileAccess is replaced by one that
    // names this file. Discarding the temporary file leaves the old one untouched.
    const QString reason = file.errorString();
    file.cancelWriting();
    throw EFileAccess(fileName, true, reason);
  } catch (...) {
    // Any other exception, such as a structural one from a body writer, propagates unchanged once
    // the temporary file is discarded.
    file.cancelWriting();
    throw;
  }
  // Committing is the step that replaces the old file, so a failure here still leaves it as it
  // was.
  if (!CommitSaving(file)) throw EFileAccess(fileName, true, file.errorString());
}

TVersion ReadDatabaseVersion(TStreamReader& stream, TVersion current, bool* newer) {
  TVersion version;
  version.major = stream.ReadU8();
  version.minor = stream.ReadU8();
  // Example: with current 2.1, a stored 2.3 compares greater, so newer is set and the stream
  // fails. A stored 2.0 passes.
  if (CompareVersion(version, current) > 0) {
    if (newer) *newer = true;
    stream.Fail();
  }
  return version;
}

bool WriteStoreIfChanged(const QString& fileName, QByteArray& loaded, const std::function<void(TStreamWriter&)>& write) {
  // A writer without a device collects the bytes in memory, so the content can be compared before
  // anything touches the disk.
  TStreamWriter stream;
  write(stream);
  const QByteArray& bytes = stream.Bytes();
  // Identical content means no write at all, so another process's later changes to the file
  // survive.
  if (bytes == loaded) return true;
  if (bytes.isEmpty()) {
    // A file that is already absent counts as removed.
    if (QFile::exists(fileName) && !QFile::remove(fileName)) return false;
  } else if (!SaveBytes(fileName, bytes)) {
    return false;
  }
  // loaded is updated only after a successful write or removal, so a failed attempt is retried the
  // next time.
  loaded = bytes;
  return true;
}

void KeepDamagedAside(const QString& fileName) {
  const QString aside = fileName + QStringLiteral(".damaged");
  // The older copy is removed first because QFile::copy does not overwrite an existing target.
  // Both results are ignored.
  QFile::remove(aside);
  QFile::copy(fileName, aside);
}

qint32 ReadEntryCount(TStreamReader& stream) {
  // The position is taken before reading, so the fault points at the start of the count and not
  // past it.
  const qint64 at = stream.Position();
  const qint32 count = stream.ReadI32();
  // Example: the bytes FF FF FF FF read as -1, which is negative and fails at the count's own
  // offset.
  if (count < 0) stream.FailAt(at);
  return count;
}

bool WriteWholeFile(const QString& fileName, const std::function<void(TStreamWriter&)>& write, QString* reason) {
  return SaveWhole(fileName, [&write](QSaveFile& file) {
    // Every std::exception from the writer becomes false, so SaveWhole cancels the save file and
    // the old file stays.
    try {
      TStreamWriter stream(&file);
      write(stream);
      stream.Flush();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }, reason);
}

} // namespace gs
