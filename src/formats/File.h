// SPDX-License-Identifier: GPL-3.0-or-later
// TFile: the base of the document files (dictionary, collection, container): a header and a
// body read from and written to streams, with a base folder for relative paths.
#pragma once

#include "formats/Info.h"

#include <QStringList>
#include <functional>

namespace gs {

class TFile {
public:
  virtual ~TFile() = default;

  virtual TInfo& GetInfo() = 0;
  const TInfo& GetInfo() const { return const_cast<TFile*>(this)->GetInfo(); }
  // Adds the paths of the files this document depends on.
  virtual void CollectFiles(QStringList& list, const QString& baseFolder) const;
  // Here the header; descendants call this first and then read (write) their body.
  virtual void LoadFromStream(TStreamReader& stream, const QString& baseFolder);
  virtual void SaveToStream(TStreamWriter& stream, const QString& baseFolder) const;

  // Raises EWrongFileName for a missing file and the readers' exceptions; Loading is set
  // meanwhile.
  void LoadFromFile(const QString& fileName);
  // Writes through a save file: on any failure (EFileAccess and the writers' exceptions) the
  // old file stays as it was.
  void SaveToFile(const QString& fileName) const;
  // Reads the content a store of open documents kept; Loading is set meanwhile.
  void LoadRestored(TStreamReader& stream, const QString& baseFolder);

  bool Loading() const { return m_loading; }

private:
  bool m_loading = false;
};

// Reads the two version bytes that lead the program's own databases; a version newer than
// current sets newer and raises EWrongStructure.
TVersion ReadDatabaseVersion(TStreamReader& stream, TVersion current, bool* newer = nullptr);

// Writes a whole file through a save file: on any failure the old file stays as it was and the
// result is false, with the system's reason in reason when it gave one. Never raises.
bool WriteWholeFile(const QString& fileName, const std::function<void(TStreamWriter&)>& write, QString* reason = nullptr);
// Writes a program-wide store only when its content differs from what this process last read
// or wrote (kept in loaded): a process that changed nothing never overwrites what another one
// recorded since. An empty content removes the file. False when writing failed (the old file
// stays).
bool WriteStoreIfChanged(const QString& fileName, QByteArray& loaded, const std::function<void(TStreamWriter&)>& write);
// A program-wide store read with damage is copied to "<name>.damaged" (replacing an older
// copy) before the program writes what it could read of it.
void KeepDamagedAside(const QString& fileName);
// Reads a store's count of entries: the entries themselves are read one by one up to a fault,
// so a count too large for the file keeps the intact entries before it.
qint32 ReadEntryCount(TStreamReader& stream);

} // namespace gs
