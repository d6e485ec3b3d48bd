// SPDX-License-Identifier: GPL-3.0-or-later
// Installed packages: the files and folders each installation created, so that a package can
// be updated, restored and uninstalled ("Packages.db"), and the leftovers that could not be
// removed yet.
#pragma once

#include "formats/LangStr.h"
#include "formats/Version.h"
#include "platform/FileTimes.h"
#include "platform/Guid.h"

#include <functional>
#include <memory>
#include <vector>

namespace gs {

class TInsFile;
class TLibrary;
class TStreamReader;
class TStreamWriter;

enum TPathKind : quint8 { pkFile = 0, pkFolder = 1 };

struct TPkgEntry {
  TPathKind PathKind = pkFile;
  QString Path;           // full path
  TDateTime Modified = 0;  // a file's time when it was written; 0 for a folder
};

class TPkgItems {
public:
  int AddEntry(TPathKind kind, const QString& path, TDateTime modified);
  void ClearEntries() { m_entries.clear(); }
  int EntryCount() const { return int(m_entries.size()); }
  const TPkgEntry& Entry(int index) const { return m_entries[size_t(index)]; }
  // Removes what can be removed now (unchanged files, empty folders), innermost first; the
  // rest stays for a later attempt.
  void RemoveLeftovers();
  void ReadEntries(TStreamReader& stream, const QString& baseFolder);
  void WriteEntries(TStreamWriter& stream, const QString& baseFolder) const;

protected:
  std::vector<TPkgEntry> m_entries;
};

// Removes an entry when it is safe: a file only when it still has the recorded time, a folder
// only when it is empty.
bool RemoveEntry(const TPkgEntry& entry);

class TPackage : public TPkgItems {
public:
  TDateTime Installed = 0;
  QString Author;
  TLangStr Title;
  std::function<void(TPackage&)> OnUninstalled;
  TGuid Guid{};
  QString Folder;
  TDateTime Created = 0;
  std::function<void(TPackage&, const TPkgEntry&)> OnEntryNotRemoved;

  using TOverwriteAsk = std::function<void(const QString& path, bool& writeThis, bool& yesToAll, quint32 size, TDateTime modified)>;

  // Installs (updates, restores) from the installer into folder; the library, when given,
  // registers every file written. An existing file is overwritten unless ask says otherwise
  // (without ask, as "Yes to All"). An update that fails half way puts the previous
  // installation back as it was.
  void Install(TInsFile& installer, const QString& folder, TLibrary* library, const TOverwriteAsk& ask = {});
  // Deletes the recorded files that are unchanged and the folders that are empty; the others
  // go to OnEntryNotRemoved. Then the entries are cleared.
  void RemoveFiles();
};

class TPackages {
public:
  using TNotify = std::function<void(TPackages&, TPackage&)>;
  static constexpr TVersion kVersion{2, 2};

  // library: where installed files are registered (may be null); targetFolder: PackagesDir.
  TPackages(TLibrary* library, QString targetFolder);
  ~TPackages();
  TPackages(const TPackages&) = delete;
  TPackages& operator=(const TPackages&) = delete;

  int Count() const { return int(m_packages.size()); }
  TPackage& Package(int index) const { return *m_packages[size_t(index)]; }
  TPackage* FindByGuid(const TGuid& guid) const;
  TPkgItems& Leftovers() { return m_leftovers; }

  enum class TInstallResult { Installed, Cancelled, Failed };
  // Installs one installer; unless silent, OnConfirm may cancel first. Any failure ends it
  // silently (the caller reports it) and takes it back: a new package's files go, an update
  // gives way to the installation before it.
  TInstallResult InstallFile(const QString& fileName, bool silent);
  // Removes the package's unchanged files and forgets it, without asking.
  void Discard(TPackage& package);
  // Unless silent, asks for each package first.
  void Uninstall(TPackage& package, bool silent);
  void UninstallAll(bool silent);

  // Reads the store: what the file holds replaces what this list had.
  void LoadFromFile(const QString& fileName);
  // Writes the store when the list differs from what was last read or written; false when it
  // could not be written or was written by a newer program (the package is then unrecorded).
  bool SaveToFile(const QString& fileName);
  TVersion ReadVersion() const { return m_readVersion; }

  TNotify OnPackageDelete;
  TNotify OnPackageAdd;
  // After an install or uninstall: the master dictionary may be gone.
  std::function<void()> OnFilesChanged;
  // The install dialog: the installer and the package it would update or restore (null for
  // none); false cancels. Unset: every installation goes on.
  std::function<bool(const TInsFile& installer, const TPackage* installed)> OnConfirm;
  // The overwrite question for an existing file, silent installations included.
  TPackage::TOverwriteAsk OnOverwrite;

private:
  TPackage& AddPackage(std::unique_ptr<TPackage> package);
  void RemovePackage(TPackage& package);

  std::vector<std::unique_ptr<TPackage>> m_packages;
  TPkgItems m_leftovers;
  TLibrary* m_library;
  QString m_targetFolder;
  TVersion m_readVersion = kVersion;
  bool m_keepNewerFile = false;
  QByteArray m_loaded;  // the store's bytes as last read or written
};

} // namespace gs
