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

// Whether an installed package records a file at the path: it is not removed then.
using TOwnedQuery = std::function<bool(const QString& path)>;

class TPkgItems {
public:
  int AddEntry(TPathKind kind, const QString& path, TDateTime modified);
  void ClearEntries() { m_entries.clear(); }
  int EntryCount() const { return int(m_entries.size()); }
  const TPkgEntry& Entry(int index) const { return m_entries[size_t(index)]; }
  void SetEntryModified(int index, TDateTime modified);
  // Removes what can be removed now (unchanged files, empty folders) beneath root, innermost
  // first; a file that owned records is left alone. The rest stays for a later attempt.
  void RemoveLeftovers(const QString& root, const TOwnedQuery& owned = {});
  void ReadEntries(TStreamReader& stream, const QString& baseFolder);
  void WriteEntries(TStreamWriter& stream, const QString& baseFolder) const;

protected:
  std::vector<TPkgEntry> m_entries;
};

// Whether the entry's file is there beneath root as it was recorded.
bool Unchanged(const TPkgEntry& entry, const QString& root);
// Removes an entry when it is safe: a file only when it still has the recorded time, a folder
// only when it is empty; only beneath root and never through a link.
bool RemoveEntry(const TPkgEntry& entry, const QString& root);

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

  // What an installation did beside writing the package's files.
  struct TReport {
    std::vector<std::pair<QString, int>> refused;  // entry names and why (TInsFile::TRefusal)
    std::vector<std::pair<QString, QString>> kept;  // a replaced file of the user's, and where it went
    QStringList shared;  // files of other packages replaced: they own the new one too
  };
  // The store's view of the other packages: whether one records a file at a path, and whether
  // one records it as it is now (a file of a package, not the user's).
  struct TOwners {
    TOwnedQuery owned;
    TOwnedQuery packageFile;
  };

  // Installs (updates, restores) from the installer into folder; the library, when given,
  // registers every file written. An existing file that is the user's (no package's as it is
  // now) is overwritten only when ask says so, and is then kept beside as NAME~; without ask,
  // as "Yes to All". An update that fails half way puts the previous installation back as it
  // was. report, when given, receives the refused entries and the kept files.
  void Install(TInsFile& installer, const QString& folder, TLibrary* library, const TOverwriteAsk& ask = {},
               const TOwners& owners = {}, TReport* report = nullptr);
  // Deletes the recorded files beneath root that are unchanged and that no other package
  // records (owned), and the folders that are empty; the others, but those owned elsewhere, go
  // to OnEntryNotRemoved. Then the entries are cleared.
  void RemoveFiles(const QString& root, const TOwnedQuery& owned = {});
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

  enum class TInstallResult { Installed, Cancelled, Failed, Refused };
  // Installs one installer; unless silent, OnConfirm may cancel first. Any failure ends it
  // silently (the caller reports it, LastError tells it) and takes it back: a new package's
  // files go, an update gives way to the installation before it. Without OnOverwrite an
  // installation that would replace a file of the user's is Refused before it writes anything
  // (Conflicts names the files).
  TInstallResult InstallFile(const QString& fileName, bool silent);
  // The files of the user's that installing would replace (after asking), in entry order.
  QStringList Conflicts(TInsFile& installer) const;
  // What the last InstallFile did beside the package's files, why it failed, and what a
  // refused one would have replaced.
  const TPackage::TReport& LastReport() const { return m_report; }
  const QString& LastError() const { return m_lastError; }
  const QStringList& LastConflicts() const { return m_conflicts; }
  // Removes the leftovers that can go now.
  void RemoveLeftovers();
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
  TPackage::TOwners OwnersBeside(const TPackage* package) const;
  bool Owned(const TPackage* except, const QString& path, bool unchanged) const;
  void ShareReplaced(const TPackage& package);

  std::vector<std::unique_ptr<TPackage>> m_packages;
  TPkgItems m_leftovers;
  TLibrary* m_library;
  QString m_targetFolder;
  TVersion m_readVersion = kVersion;
  bool m_keepNewerFile = false;
  QByteArray m_loaded;  // the store's bytes as last read or written
  TPackage::TReport m_report;
  QString m_lastError;
  QStringList m_conflicts;
};

} // namespace gs
