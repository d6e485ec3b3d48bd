// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/InsFiles.h"

#include "documents/ConFiles.h"
#include "documents/ZStream.h"
#include "formats/Exceptions.h"
#include "model/DicFiles.h"
#include "platform/Beneath.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include "platform/BuildDate.h"
#include "platform/SaveFiles.h"

#include <QSaveFile>
#include <algorithm>

namespace gs {
namespace {

constexpr int kLevel = 9;
constexpr qint32 kMaxNameUnits = 32767;
constexpr qint64 kCopyChunk = 64 * 1024;

QString WithSeparator(QString folder) {
  folder = QDir::cleanPath(folder);
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

// The file's bytes as they go into the installer: blocked when it is a dictionary or a
// container; empty when it cannot be read or converted.
void WriteEntryContent(const QString& path, TDeflateWriter& out) {
  QByteArray converted;
  try {
    const TFileBytes bytes(path);
    const QByteArrayView view = bytes.View();
    std::unique_ptr<TFile> document;
    if (view.startsWith(QByteArrayView("QDX", 3))) document = std::make_unique<TDicFile>();
    else if (view.startsWith(QByteArrayView("QP\xD1", 3))) document = std::make_unique<TConFile>();
    if (!document) {
      // Byte for byte, straight from the mapped file.
      out.WriteU32(quint32(view.size()));
      out.Write(view);
      return;
    }
    document->LoadFromFile(path);
    if (auto* dic = dynamic_cast<TDicFile*>(document.get())) dic->Info().SetBlocked(true);
    else static_cast<TConFile*>(document.get())->Info().SetBlocked(true);
    TStreamWriter memory;
    document->SaveToStream(memory, ExtractFileDir(path));
    converted = memory.Bytes();
  } catch (const std::exception&) {
    converted.clear();
  }
  out.WriteU32(quint32(converted.size()));
  out.Write(converted);
}

// The files to carry; those that an installation would refuse (outside the main document's
// folder) go to leftOut instead.
QStringList PackedFiles(const QString& mainDocument, TInsInfo& info, QStringList& leftOut) {
  QStringList list{mainDocument};
  const QString base = ExtractFileDir(mainDocument);
  try {
    if (std::unique_ptr<TFile> document = CreateDocument(FileKindOf(mainDocument))) {
      document->LoadFromFile(mainDocument);
      info.Assign(document->GetInfo());
      document->CollectFiles(list, base);
    }
  } catch (const std::exception&) {
    // The header keeps what was copied; the main document still goes.
  }
  // The main document first, then the others in case-insensitive order, each once.
  QStringList others;
  for (const QString& path : list) {
    if (SamePath(path, mainDocument) || others.contains(path) || leftOut.contains(path) || !QFileInfo(path).isFile()) continue;
    if (InstallerEntryPath(base, MakeRelative(base, path)).isEmpty()) leftOut << path;
    else others << path;
  }
  std::sort(others.begin(), others.end(), [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
  QStringList files;
  if (QFileInfo(mainDocument).isFile()) files << mainDocument;
  return files + others;
}

} // namespace

void TInsInfo::AssignExtra(const TInfo& source) {
  if (const auto* ins = dynamic_cast<const TInsInfo*>(&source)) m_created = ins->m_created;
}

void TInsInfo::ReadFromStream(TStreamReader& stream, const QString& baseFolder) {
  TInfo::ReadFromStream(stream, baseFolder);
  m_created = stream.ReadDateTime();
}

void TInsInfo::WriteToStream(TStreamWriter& stream, const QString& baseFolder) const {
  TInfo::WriteToStream(stream, baseFolder);
  stream.WriteDouble(m_created);
}

QStringList Pack(const QString& mainDocument, const QString& installer) {
  TInsInfo info;
  QStringList leftOut;
  const QStringList files = PackedFiles(mainDocument, info, leftOut);
  const QString base = ExtractFileDir(mainDocument);
  // A build that must come out the same each time (the samples' installer of a package) dates
  // the installer by its build date and no file later than that.
  const std::optional<TDateTime> buildDate = BuildDate();
  info.SetCreated(buildDate ? *buildDate : Now());
  // The document is read while the installer is written: one must not be the other.
  if (SameFile(mainDocument, installer)) throw EFileAccess(installer, true, QStringLiteral("it is the document being packed"));
  QSaveFile file(installer);
  if (!OpenForSaving(file)) throw EFileAccess(installer, true, file.errorString());
  try {
    TStreamWriter header(&file);
    info.WriteToStream(header, base);
    header.WriteWideText(ExtractFileName(mainDocument));
    header.WriteI32(qint32(files.size()));
    header.Flush();
    TDeflateWriter payload(file, kLevel);
    for (const QString& path : files) {
      payload.WriteWideText(SamePath(path, mainDocument) ? ExtractFileName(path) : MakeRelative(base, path));
      const TDateTime modified = FileModified(path);
      payload.WriteDouble(buildDate ? std::min(modified, ToDosResolution(*buildDate)) : modified);
      WriteEntryContent(path, payload);
    }
    payload.Finish();
  } catch (...) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw EFileAccess(installer, true, reason);
  }
  if (!CommitSaving(file)) throw EFileAccess(installer, true, file.errorString());
  return leftOut;
}

namespace {

bool HasControl(const QString& name) {
  return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

bool NamesFolder(const QString& name) {
  return name.endsWith(u'/') || name.endsWith(u'\\');
}

} // namespace

QString InstallerEntryPath(const QString& targetFolder, const QString& name) {
  const QString target = WithSeparator(targetFolder);
  // A NUL would cut the name short where the system reads it: another file than the one named.
  if (name.isEmpty() || HasControl(name) || NamesFolder(name)) return {};
  if (HasDrivePart(name) || name.startsWith(u'/') || name.startsWith(u'\\')) return {};
  const QString path = ExpandRelative(target, name);
  return path.startsWith(target) && path.size() > target.size() && !path.endsWith(u'/') ? path : QString();
}

TInsFile::TRefusal EntryNameRefusal(const QString& name) {
  return name.isEmpty() || HasControl(name) || NamesFolder(name) ? TInsFile::rfBadName : TInsFile::rfOutside;
}

TInsFile::TInsFile(const QString& fileName) : m_fileName(fileName), m_bytes(std::make_unique<TFileBytes>(fileName)) {
  TStreamReader stream(m_bytes->View());
  m_info.ReadFromStream(stream, ExtractFileDir(fileName));
  m_mainFile = stream.ReadWideText();
  m_fileCount = stream.ReadI32();
  if (m_fileCount < 0) stream.Fail();
  m_payload = stream.Position();
}

TInsFile::~TInsFile() = default;

std::vector<TInsFile::TEntry> TInsFile::Entries() {
  std::vector<TEntry> entries;
  TInflateReader in(m_bytes->View().sliced(m_payload), m_payload);
  for (qint32 i = 0; i < m_fileCount; ++i) {
    TEntry e;
    e.name = in.ReadWideText(kMaxNameUnits);
    e.modified = in.ReadDateTime();
    e.size = in.ReadU32();
    if (!in.Skip(e.size)) in.Fail();
    entries.push_back(std::move(e));
  }
  return entries;
}

namespace {

QString Relative(const QString& target, const QString& path) {
  return path.mid(target.size());
}

// Copies size bytes of the stream into the file at path, beneath target; the folders it makes
// go to made. False when the file was not written (the content is then skipped), with the
// file's fault. Raises EWrongStructure when the stream ends first, leaving any file that was
// there.
bool WriteEntry(TInflateReader& in, const QString& target, const QString& path, quint32 size, TDateTime modified, bool keepOld,
                const std::function<void(const QString&)>& made, TBeneathFile::TFault& fault, QString& reason, QString& keptAs) {
  TBeneathFile file(target, Relative(target, path), made);
  std::vector<char> buffer(size_t(std::min<qint64>(size, kCopyChunk)));
  qint64 left = size;
  while (left > 0) {
    const qint64 got = in.Read(buffer.data(), std::min<qint64>(left, qint64(buffer.size())));
    if (got == 0) in.Fail();
    file.Write(buffer.data(), got);  // after a failure only the stream moves on
    left -= got;
  }
  if (!file.Commit(DateTimeToQt(ToDosResolution(modified)), keepOld)) {
    fault = file.Fault();
    reason = file.Reason();
    return false;
  }
  keptAs = file.KeptAs().isEmpty() ? QString() : ExtractFileDir(path) + file.KeptAs();
  return true;
}

} // namespace

void TInsFile::Extract(const QString& targetFolder) {
  const QString target = WithSeparator(targetFolder);
  m_mainPath = InstallerEntryPath(target, m_mainFile);
  QDir().mkpath(target);
  TInflateReader in(m_bytes->View().sliced(m_payload), m_payload);
  bool yesToAll = false;
  const auto refuse = [this, &in](const QString& name, TRefusal why, quint32 size) {
    if (OnEntryRefused) OnEntryRefused(*this, name, why);
    if (SamePath(name, m_mainFile)) m_mainPath.clear();
    if (!in.Skip(size)) in.Fail();
  };
  const auto made = [this, &target](const QString& folder) {
    if (OnDirCreated) OnDirCreated(*this, target + folder);
  };
  for (qint32 i = 0; i < m_fileCount; ++i) {
    const QString name = in.ReadWideText(kMaxNameUnits);
    const TDateTime modified = in.ReadDateTime();
    const quint32 size = in.ReadU32();
    const QString path = InstallerEntryPath(target, name);
    if (path.isEmpty()) {
      refuse(name, EntryNameRefusal(name), size);
      continue;
    }
    const TBeneathStat there = StatBeneath(target, Relative(target, path));
    if (there.kind == TBeneathKind::Blocked || there.kind == TBeneathKind::Link) {
      refuse(name, rfLink, size);
      continue;
    }
    if (there.kind != TBeneathKind::Missing && there.kind != TBeneathKind::File) throw EFileAccess(path, true, there.reason);
    TOverwrite answer;
    const bool exists = there.kind == TBeneathKind::File;
    if (exists && !yesToAll && OnOverwrite) {
      answer.yesToAll = yesToAll;
      OnOverwrite(*this, path, answer, size, modified);
      yesToAll = answer.yesToAll;
    }
    if (!answer.writeThis) {
      if (!in.Skip(size)) in.Fail();
      continue;
    }
    const bool keepOld = exists && KeepReplaced && KeepReplaced(path);
    TBeneathFile::TFault fault = TBeneathFile::fNone;
    QString reason, keptAs;
    if (!WriteEntry(in, target, path, size, modified, keepOld, made, fault, reason, keptAs)) {
      // A link put on the way meanwhile is refused like one that was there; a file that could
      // not be written fails the installation: the package would be missing part of itself.
      if (fault == TBeneathFile::fLink) {
        if (OnEntryRefused) OnEntryRefused(*this, name, rfLink);
        continue;
      }
      throw EFileAccess(path, true, reason);
    }
    if (!keptAs.isEmpty() && OnFileKept) OnFileKept(*this, path, keptAs);
    if (OnFileInstalled) OnFileInstalled(*this, path, modified);
  }
}

} // namespace gs
