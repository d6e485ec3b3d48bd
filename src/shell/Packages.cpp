// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Packages.h"

#include "documents/InsFiles.h"
#include "formats/Exceptions.h"
#include "formats/File.h"
#include "formats/FileFunctions.h"
#include "formats/Stream.h"
#include "platform/Paths.h"
#include "formats/FileMessages.h"
#include "formats/LangFrm.h"
#include "platform/Beneath.h"
#include "shell/Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

namespace gs {

namespace {

QString RootFolder(const QString& folder) {
  QString root = QDir::cleanPath(folder);
  if (!root.endsWith(u'/')) root += u'/';
  return root;
}

// The path relative to root, or empty when it does not lie beneath it.
QString BeneathRoot(const QString& root, const QString& path) {
  const QString r = RootFolder(root), clean = QDir::cleanPath(path);
  return clean.startsWith(r) && clean.size() > r.size() ? clean.mid(r.size()) : QString();
}

} // namespace

namespace {

// The time of the file at path beneath root as the records hold it; none when no file is
// reached there without a link.
std::optional<TDateTime> FileTimeBeneath(const QString& root, const QString& path) {
  const QString relative = BeneathRoot(root, path);
  if (relative.isEmpty()) return std::nullopt;
  const TBeneathStat there = StatBeneath(RootFolder(root), relative);
  if (there.kind != TBeneathKind::File) return std::nullopt;
  return ToDosResolution(DateTimeFromQt(there.modified));
}

} // namespace

bool Unchanged(const TPkgEntry& entry, const QString& root) {
  const std::optional<TDateTime> modified = entry.PathKind == pkFile ? FileTimeBeneath(root, entry.Path) : std::nullopt;
  return modified && *modified == entry.Modified;
}

bool RemoveEntry(const TPkgEntry& entry, const QString& root) {
  const QString relative = BeneathRoot(root, entry.Path);
  if (relative.isEmpty()) return false;
  if (entry.PathKind == pkFolder) return RemoveBeneath(RootFolder(root), relative, true);
  return Unchanged(entry, root) && RemoveBeneath(RootFolder(root), relative, false);
}

int TPkgItems::AddEntry(TPathKind kind, const QString& path, TDateTime modified) {
  m_entries.push_back({kind, path, modified});
  return EntryCount() - 1;
}

void TPkgItems::RemoveLeftovers(const QString& root, const TOwnedQuery& owned) {
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const TPkgEntry& a, const TPkgEntry& b) { return a.Path.size() < b.Path.size(); });
  for (int i = EntryCount() - 1; i >= 0; --i) {
    const TPkgEntry& e = m_entries[size_t(i)];
    // A file that a package records again is that package's now: the leftover is forgotten.
    const bool ownedAgain = e.PathKind == pkFile && owned && owned(e.Path);
    if (ownedAgain || RemoveEntry(e, root)) m_entries.erase(m_entries.begin() + i);
  }
}

void TPkgItems::ReadEntries(TStreamReader& stream, const QString& baseFolder) {
  const qint32 count = stream.ReadI32();
  stream.CheckCount(count, 13);  // kind, an empty path, a date
  for (qint32 i = 0; i < count; ++i) {
    const qint64 at = stream.Position();
    const quint8 kind = stream.ReadU8();
    if (kind > pkFolder) stream.FailAt(at);
    const QString path = stream.ReadWideText();
    const TDateTime modified = stream.ReadDateTime();
    AddEntry(TPathKind(kind), ExpandRelative(baseFolder, path), modified);
  }
}

void TPkgItems::WriteEntries(TStreamWriter& stream, const QString& baseFolder) const {
  stream.WriteI32(EntryCount());
  for (const TPkgEntry& e : m_entries) {
    stream.WriteU8(e.PathKind);
    stream.WriteWideText(MakeRelative(baseFolder, e.Path));
    stream.WriteDouble(e.Modified);
  }
}

namespace {

// The files of the previous installation, set aside while an update runs: put back when the
// update fails, deleted when it succeeds. Moved beneath the folder only, never through a link.
class TSetAside {
public:
  explicit TSetAside(const QString& folder) : m_root(RootFolder(folder)), m_dir(QDir(folder).filePath(QStringLiteral(".update-XXXXXX"))) {}

  // False when the file could not be moved (it is then deleted the ordinary way).
  bool Take(const QString& path) {
    if (!m_dir.isValid()) return false;
    const QString kept = BeneathRoot(m_root, m_dir.filePath(QString::number(m_kept.size())));
    const QString from = BeneathRoot(m_root, path);
    if (kept.isEmpty() || from.isEmpty() || !RenameBeneath(m_root, from, kept)) return false;
    m_kept.push_back({from, kept});
    return true;
  }
  void PutBack() {
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
      RemoveBeneath(m_root, it->first, false);
      RenameBeneath(m_root, it->second, it->first, true);
    }
    m_kept.clear();
  }

private:
  QString m_root;
  QTemporaryDir m_dir;
  std::vector<std::pair<QString, QString>> m_kept;  // where it was, where it waits (beneath the root)
};

} // namespace

void TPackage::Install(TInsFile& installer, const QString& folder, TLibrary* library, const TOverwriteAsk& ask,
                       const TOwners& owners, TReport* report) {
  // What an update that fails restores.
  const std::vector<TPkgEntry> previous = m_entries;
  const TDateTime previousCreated = Created, previousInstalled = Installed;
  const QString previousAuthor = Author, previousFolder = Folder;
  const TLangStr previousTitle = Title;

  const TInsInfo& info = installer.Info();
  Folder = folder;
  Guid = info.Guid();
  Created = info.Created();
  if (!info.Title().DisplayText().isEmpty()) Title = info.Title();
  else {
    Title.Clear();
    Title.SetCurrentText(FileNameWithoutExt(installer.FileName()));
  }
  Author = info.Author();
  installer.OnFileInstalled = [this, library](TInsFile&, const QString& path, TDateTime modified) {
    AddEntry(pkFile, path, modified);
    if (library) library->RegisterFile(path, true);
  };
  installer.OnDirCreated = [this](TInsFile&, const QString& path) { AddEntry(pkFolder, path, 0); };
  // A file that another package put there, as it put it, is no file of the user's: it is
  // replaced without a question and not kept.
  const auto packageFile = [&owners](const QString& path) { return owners.packageFile && owners.packageFile(path); };
  installer.OnOverwrite = [&ask, packageFile](TInsFile&, const QString& path, TInsFile::TOverwrite& answer, quint32 size, TDateTime modified) {
    if (packageFile(path)) return;
    if (ask) ask(path, answer.writeThis, answer.yesToAll, size, modified);
    else answer.yesToAll = true;
  };
  installer.KeepReplaced = [packageFile, report](const QString& path) {
    const bool shared = packageFile(path);
    if (shared && report) report->shared << path;
    return !shared;
  };
  installer.OnFileKept = [report](TInsFile&, const QString& path, const QString& keptAs) {
    if (report) report->kept.emplace_back(path, keptAs);
  };
  installer.OnEntryRefused = [report](TInsFile&, const QString& name, TInsFile::TRefusal why) {
    if (report) report->refused.emplace_back(name, int(why));
  };

  TSetAside aside(folder);
  for (int i = EntryCount() - 1; i >= 0; --i) {
    const TPkgEntry& e = Entry(i);
    if (e.PathKind == pkFile && owners.owned && owners.owned(e.Path)) continue;  // another package still needs it
    if (Unchanged(e, folder) && aside.Take(e.Path)) continue;
    if (!RemoveEntry(e, folder) && OnEntryNotRemoved) OnEntryNotRemoved(*this, e);
  }
  ClearEntries();
  try {
    installer.Extract(folder);
  } catch (...) {
    Installed = Now();
    if (!previous.empty()) {
      // What this attempt wrote goes, and the previous installation comes back.
      for (int i = EntryCount() - 1; i >= 0; --i)
        if (!(Entry(i).PathKind == pkFile && owners.owned && owners.owned(Entry(i).Path))) RemoveEntry(Entry(i), folder);
      aside.PutBack();
      m_entries = previous;
      Created = previousCreated;
      Installed = previousInstalled;
      Author = previousAuthor;
      Folder = previousFolder;
      Title = previousTitle;
      if (library) library->RefreshAll();
    }
    throw;
  }
  if (library && !installer.MainPath().isEmpty()) library->RegisterFile(installer.MainPath(), true);
  if (library) library->RefreshAll();
  Installed = Now();
}

void TPackage::RemoveFiles(const QString& root, const TOwnedQuery& owned) {
  for (int i = EntryCount() - 1; i >= 0; --i) {
    const TPkgEntry& e = Entry(i);
    if (e.PathKind == pkFile && owned && owned(e.Path)) continue;  // it goes with its last owner
    if (!RemoveEntry(e, root) && OnEntryNotRemoved) OnEntryNotRemoved(*this, e);
  }
  ClearEntries();
}

void TPkgItems::SetEntryModified(int index, TDateTime modified) {
  m_entries[size_t(index)].Modified = modified;
}

TPackages::TPackages(TLibrary* library, QString targetFolder) : m_library(library), m_targetFolder(std::move(targetFolder)) {}

TPackages::~TPackages() = default;

TPackage* TPackages::FindByGuid(const TGuid& guid) const {
  for (const auto& p : m_packages)
    if (p->Guid == guid) return p.get();
  return nullptr;
}

TPackage& TPackages::AddPackage(std::unique_ptr<TPackage> package) {
  TPackage& p = *package;
  p.OnEntryNotRemoved = [this](TPackage&, const TPkgEntry& e) { m_leftovers.AddEntry(e.PathKind, e.Path, e.Modified); };
  p.OnUninstalled = [this](TPackage& done) {
    RemovePackage(done);
    RemoveLeftovers();
  };
  m_packages.push_back(std::move(package));
  if (OnPackageAdd) OnPackageAdd(*this, p);
  return p;
}

void TPackages::RemovePackage(TPackage& package) {
  const auto it = std::find_if(m_packages.begin(), m_packages.end(), [&](const auto& p) { return p.get() == &package; });
  if (it == m_packages.end()) return;
  if (OnPackageDelete) OnPackageDelete(*this, package);
  m_packages.erase(it);
}

bool TPackages::Owned(const TPackage* except, const QString& path, bool unchanged) const {
  for (const auto& p : m_packages) {
    if (p.get() == except) continue;
    for (int i = 0; i < p->EntryCount(); ++i) {
      const TPkgEntry& e = p->Entry(i);
      if (e.PathKind == pkFile && SamePath(e.Path, path) && (!unchanged || Unchanged(e, m_targetFolder))) return true;
    }
  }
  return false;
}

TPackage::TOwners TPackages::OwnersBeside(const TPackage* package) const {
  return {[this, package](const QString& path) { return Owned(package, path, false); },
          [this, package](const QString& path) { return Owned(package, path, true); }};
}

QStringList TPackages::Conflicts(TInsFile& installer) const {
  const TPackage* package = FindByGuid(installer.Info().Guid());
  QStringList conflicts;
  for (const TInsFile::TEntry& entry : installer.Entries()) {
    const QString path = InstallerEntryPath(m_targetFolder, entry.name);
    if (path.isEmpty() || !FileTimeBeneath(m_targetFolder, path)) continue;
    // The package's own unchanged files are set aside first; other packages' are theirs.
    bool own = false;
    for (int i = 0; package && i < package->EntryCount() && !own; ++i)
      own = SamePath(package->Entry(i).Path, path) && Unchanged(package->Entry(i), m_targetFolder);
    if (!own && !Owned(package, path, true) && !conflicts.contains(path)) conflicts << path;
  }
  return conflicts;
}

TPackages::TInstallResult TPackages::InstallFile(const QString& fileName, bool silent) {
  m_report = {};
  m_lastError.clear();
  m_conflicts.clear();
  TPackage* added = nullptr;
  try {
    TInsFile installer(fileName);
    TPackage* package = FindByGuid(installer.Info().Guid());
    if (!silent && OnConfirm && !OnConfirm(installer, package)) return TInstallResult::Cancelled;
    // Nobody to ask: a file of the user's is never replaced.
    if (!OnOverwrite) m_conflicts = Conflicts(installer);
    if (!m_conflicts.isEmpty()) return TInstallResult::Refused;
    if (!package) package = added = &AddPackage(std::make_unique<TPackage>());
    package->Install(installer, m_targetFolder, m_library, OnOverwrite, OwnersBeside(package), &m_report);
    ShareReplaced(*package);
  } catch (const std::exception& e) {
    m_lastError = FileErrorText(e, fileName, TFileErrorContext::Opening);
    // A new package that could not be written whole is no package: what it wrote goes.
    if (added) Discard(*added);
    if (OnFilesChanged) OnFilesChanged();
    return TInstallResult::Failed;
  }
  if (OnFilesChanged) OnFilesChanged();
  return TInstallResult::Installed;
}

// The other packages that had a file the installation replaced own the new one with it: their
// records take its time, so the last of them to go removes it.
void TPackages::ShareReplaced(const TPackage& package) {
  for (const QString& path : m_report.shared) {
    TDateTime modified = 0;
    for (int i = 0; i < package.EntryCount(); ++i)
      if (package.Entry(i).PathKind == pkFile && SamePath(package.Entry(i).Path, path)) modified = package.Entry(i).Modified;
    for (const auto& p : m_packages)
      for (int i = 0; p.get() != &package && i < p->EntryCount(); ++i)
        if (p->Entry(i).PathKind == pkFile && SamePath(p->Entry(i).Path, path)) p->SetEntryModified(i, modified);
  }
}

void TPackages::Discard(TPackage& package) {
  package.RemoveFiles(m_targetFolder, OwnersBeside(&package).owned);
  RemovePackage(package);
  if (m_library) m_library->RefreshAll();
}

void TPackages::Uninstall(TPackage& package, bool silent) {
  if (!silent && ShowLangMessage(511, {package.Title.DisplayText()}) != TMsgAnswer::Yes) return;
  package.RemoveFiles(m_targetFolder, OwnersBeside(&package).owned);
  if (m_library) m_library->RefreshAll();
  if (OnFilesChanged) OnFilesChanged();
  // The handler may free the package, and with it its own copy: the one that runs is taken out.
  if (const auto handler = std::move(package.OnUninstalled)) handler(package);
}

void TPackages::UninstallAll(bool silent) {
  for (int i = Count() - 1; i >= 0; --i) Uninstall(Package(i), silent);
  RemoveLeftovers();
}

void TPackages::RemoveLeftovers() {
  m_leftovers.RemoveLeftovers(m_targetFolder, [this](const QString& path) { return Owned(nullptr, path, false); });
}

void TPackages::LoadFromFile(const QString& fileName) {
  while (!m_packages.empty()) RemovePackage(*m_packages.back());
  m_leftovers.ClearEntries();
  m_keepNewerFile = false;
  m_loaded.clear();
  if (!QFileInfo::exists(fileName)) return;
  const QString base = ExtractFileDir(fileName);
  try {
    const TFileBytes bytes(fileName);
    m_loaded = bytes.View().toByteArray();
    TStreamReader stream(bytes.View());
    m_readVersion = ReadDatabaseVersion(stream, kVersion, &m_keepNewerFile);
    const qint32 count = ReadEntryCount(stream);
    for (qint32 i = 0; i < count; ++i) {
      auto p = std::make_unique<TPackage>();
      stream.ReadInto(p->Guid.data(), 16);
      p->Created = stream.ReadDateTime();
      p->Folder = stream.ReadWideText();
      if (m_readVersion.major >= 2) p->Title.ReadFrom(stream);
      else p->Title.SetEnglishText(stream.ReadWideText());
      p->Author = stream.ReadWideText();
      p->Installed = stream.ReadDateTime();
      p->ReadEntries(stream, base);
      AddPackage(std::move(p));
    }
    if (CompareVersion(m_readVersion, {2, 1}) >= 0) m_leftovers.ReadEntries(stream, base);
  } catch (const std::exception&) {
    // What was read before the fault stays; the file is kept aside before it is written again.
    if (!m_keepNewerFile) KeepDamagedAside(fileName);
  }
}

bool TPackages::SaveToFile(const QString& fileName) {
  // A store written by a newer program is kept, not replaced by an empty one.
  if (m_keepNewerFile) return false;
  const QString base = ExtractFileDir(fileName);
  return WriteStoreIfChanged(fileName, m_loaded, [&](TStreamWriter& stream) {
    if (m_packages.empty()) return;  // no package, no file
    stream.WriteU8(kVersion.major);
    stream.WriteU8(kVersion.minor);
    stream.WriteI32(Count());
    for (const auto& p : m_packages) {
      stream.WriteBytes(QByteArrayView(reinterpret_cast<const char*>(p->Guid.data()), 16));
      stream.WriteDouble(p->Created);
      stream.WriteWideText(p->Folder);
      p->Title.WriteTo(stream);
      stream.WriteWideText(p->Author);
      stream.WriteDouble(p->Installed);
      p->WriteEntries(stream, base);
    }
    m_leftovers.WriteEntries(stream, base);
  });
}

} // namespace gs
