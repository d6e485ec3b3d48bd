// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Packages.h"

#include "documents/InsFiles.h"
#include "formats/Exceptions.h"
#include "formats/File.h"
#include "formats/FileFunctions.h"
#include "formats/Stream.h"
#include "platform/Paths.h"
#include "formats/LangFrm.h"
#include "shell/Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace gs {

bool RemoveEntry(const TPkgEntry& entry) {
  if (entry.PathKind == pkFolder) return QDir().rmdir(entry.Path);
  return QFileInfo(entry.Path).isFile() && FileModified(entry.Path) == entry.Modified && QFile::remove(entry.Path);
}

int TPkgItems::AddEntry(TPathKind kind, const QString& path, TDateTime modified) {
  m_entries.push_back({kind, path, modified});
  return EntryCount() - 1;
}

void TPkgItems::RemoveLeftovers() {
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const TPkgEntry& a, const TPkgEntry& b) { return a.Path.size() < b.Path.size(); });
  for (int i = EntryCount() - 1; i >= 0; --i)
    if (RemoveEntry(m_entries[size_t(i)])) m_entries.erase(m_entries.begin() + i);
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
// update fails, deleted when it succeeds.
class TSetAside {
public:
  explicit TSetAside(const QString& folder) : m_dir(QDir(folder).filePath(QStringLiteral(".update-XXXXXX"))) {}

  // False when the file could not be moved (it is then deleted the ordinary way).
  bool Take(const QString& path) {
    if (!m_dir.isValid()) return false;
    const QString kept = m_dir.filePath(QString::number(m_kept.size()));
    if (!QFile::rename(path, kept)) return false;
    m_kept.push_back({path, kept});
    return true;
  }
  void PutBack() {
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
      QDir().mkpath(QFileInfo(it->first).absolutePath());
      QFile::remove(it->first);
      QFile::rename(it->second, it->first);
    }
    m_kept.clear();
  }

private:
  QTemporaryDir m_dir;
  std::vector<std::pair<QString, QString>> m_kept;  // original path, where it waits
};

} // namespace

void TPackage::Install(TInsFile& installer, const QString& folder, TLibrary* library, const TOverwriteAsk& ask) {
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
  installer.OnOverwrite = [&ask](TInsFile&, const QString& path, TInsFile::TOverwrite& answer, quint32 size, TDateTime modified) {
    if (ask) ask(path, answer.writeThis, answer.yesToAll, size, modified);
    else answer.yesToAll = true;
  };

  TSetAside aside(folder);
  for (int i = EntryCount() - 1; i >= 0; --i) {
    const TPkgEntry& e = Entry(i);
    const bool unchanged = e.PathKind == pkFile && QFileInfo(e.Path).isFile() && FileModified(e.Path) == e.Modified;
    if (unchanged && aside.Take(e.Path)) continue;
    if (!RemoveEntry(e) && OnEntryNotRemoved) OnEntryNotRemoved(*this, e);
  }
  ClearEntries();
  try {
    installer.Extract(folder);
  } catch (...) {
    Installed = Now();
    if (!previous.empty()) {
      // What this attempt wrote goes, and the previous installation comes back.
      for (int i = EntryCount() - 1; i >= 0; --i) RemoveEntry(Entry(i));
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

void TPackage::RemoveFiles() {
  for (int i = EntryCount() - 1; i >= 0; --i) {
    const TPkgEntry& e = Entry(i);
    if (!RemoveEntry(e) && OnEntryNotRemoved) OnEntryNotRemoved(*this, e);
  }
  ClearEntries();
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
    m_leftovers.RemoveLeftovers();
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

TPackages::TInstallResult TPackages::InstallFile(const QString& fileName, bool silent) {
  TPackage* added = nullptr;
  try {
    TInsFile installer(fileName);
    TPackage* package = FindByGuid(installer.Info().Guid());
    if (!silent && OnConfirm && !OnConfirm(installer, package)) return TInstallResult::Cancelled;
    if (!package) package = added = &AddPackage(std::make_unique<TPackage>());
    package->Install(installer, m_targetFolder, m_library, OnOverwrite);
  } catch (const std::exception&) {
    // A new package that could not be written whole is no package: what it wrote goes.
    if (added) Discard(*added);
    if (OnFilesChanged) OnFilesChanged();
    return TInstallResult::Failed;
  }
  if (OnFilesChanged) OnFilesChanged();
  return TInstallResult::Installed;
}

void TPackages::Discard(TPackage& package) {
  package.RemoveFiles();
  RemovePackage(package);
  if (m_library) m_library->RefreshAll();
}

void TPackages::Uninstall(TPackage& package, bool silent) {
  if (!silent && ShowLangMessage(511, {package.Title.DisplayText()}) != TMsgAnswer::Yes) return;
  package.RemoveFiles();
  if (m_library) m_library->RefreshAll();
  if (OnFilesChanged) OnFilesChanged();
  // The handler may free the package, and with it its own copy: the one that runs is taken out.
  if (const auto handler = std::move(package.OnUninstalled)) handler(package);
}

void TPackages::UninstallAll(bool silent) {
  for (int i = Count() - 1; i >= 0; --i) Uninstall(Package(i), silent);
  m_leftovers.RemoveLeftovers();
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
