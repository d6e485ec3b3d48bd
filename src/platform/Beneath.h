// SPDX-License-Identifier: GPL-3.0-or-later
// Files beneath a folder, reached without following links. Each folder on the way is opened
// from the one before it with O_NOFOLLOW, so a link that the user or another program put
// beneath the folder (to a folder or to a file, pointing inside or out) never leads a write, a
// rename or a removal anywhere else: the path is refused instead. The folder itself is opened as
// named. Relative paths use "/" and hold no empty, "." or ".." step (the caller cleans them).
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace gs {

enum class TBeneathKind {
  Missing,  // nothing there (the folders on the way may be missing too)
  File,     // a regular file
  Folder,
  Link,     // a symbolic link, whatever it points to
  Other,    // a device, a pipe, a socket
  Blocked,  // a link or a file stands where a folder on the way should be
  Failed,   // the system refused to look (no permission, ...)
};

struct TBeneathStat {
  TBeneathKind kind = TBeneathKind::Missing;
  qint64 size = 0;
  QDateTime modified;  // of a file or a folder
  QString reason;      // the system's words when Failed; why a Folder or Other is no file
};

// What lies at relative beneath root, without following a link.
TBeneathStat StatBeneath(const QString& root, const QString& relative);

// Removes the file (or, with folder, the empty folder) at relative beneath root, never through a
// link; a link itself is not removed. False when nothing was removed.
bool RemoveBeneath(const QString& root, const QString& relative, bool folder);

// Moves the file at from to to, both beneath root, never through a link; to must not exist, and
// its folders are made when makeFolders says so. False when it was not moved.
bool RenameBeneath(const QString& root, const QString& from, const QString& to, bool makeFolders = false);

// A whole file written beneath root: its missing folders are made, the bytes go to a new file
// beside its place, and Commit puts it there whole. Destroyed without Commit, nothing changes
// but the folders made.
class TBeneathFile {
public:
  enum TFault {
    fNone,
    fLink,    // a link, or a file where a folder should be, on the way; a link at the place
    fNoFile,  // a folder or a special file stands at the file's place
    fSystem,  // the system's reason is in Reason()
  };
  // folderMade gets each folder made (relative to root), outermost first.
  TBeneathFile(const QString& root, const QString& relative, const std::function<void(const QString&)>& folderMade = {});
  ~TBeneathFile();
  TBeneathFile(const TBeneathFile&) = delete;
  TBeneathFile& operator=(const TBeneathFile&) = delete;

  bool IsOpen() const { return m_file >= 0; }
  TFault Fault() const { return m_fault; }
  QString Reason() const { return m_reason; }

  bool Write(const char* data, qint64 size);
  // Sets the file's modification time (when valid), syncs it and puts it in place. With keepOld
  // a file already there is first renamed to a free name beside it (NAME~, then NAME~2, ...),
  // which KeptAs() tells. A folder, a link or a special file at the place is never replaced.
  bool Commit(const QDateTime& modified, bool keepOld = false);
  QString KeptAs() const { return m_keptAs; }

private:
  void Fail(TFault fault, int error = 0);
  void Discard();

  int m_folder = -1;  // the file's folder
  int m_file = -1;    // the new file
  QString m_name;     // the file's name in its folder
  QByteArray m_temporary;
  QString m_keptAs;
  TFault m_fault = fNone;
  QString m_reason;
};

} // namespace gs
