// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Beneath.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gs {
namespace {

// Walks a relative path beneath a root one folder at a time by descriptor, refusing links and
// non-folders, and builds a stat, a removal, a rename and a whole-file writer on that walk.
// OpenParent returns the descriptor of the last folder plus the final name, and each caller acts
// on that name with an *at call that does not follow a link. TBeneathFile writes to a hidden
// temporary beside the target, and Commit syncs it, may move the old file aside, then renames the
// temporary into place. Together O_NOFOLLOW and O_DIRECTORY make openat fail with ELOOP on a link
// and ENOTDIR on anything that is not a folder.
constexpr int kNoFollowFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A file descriptor closed with its holder.
class TFd {
public:
  explicit TFd(int fd = -1) : m_fd(fd) {}
  ~TFd() { Reset(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return m_fd; }
  // The caller takes over the descriptor and must close it; the holder then closes nothing.
  int Release() { return std::exchange(m_fd, -1); }
  // The held descriptor is closed before the new one is taken, so Reset(next) in the walk closes
  // the parent once its child is open.
  void Reset(int fd = -1) {
    if (m_fd >= 0) close(m_fd);
    m_fd = fd;
  }

private:
  int m_fd;
};

QString SystemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// An error of the way beneath the root: a link or a file where a folder should be.
constexpr int kBlocked = -1;

// The folder of a relative path opened beneath root, the path's last step in name. With create
// the missing folders are made. Returns -1 with error set: kBlocked when a link or a file
// blocks the way, else the system's error (of the root itself too).
int OpenParent(const QString& root, const QString& relative, bool create, const std::function<void(const QString&)>& made,
               QByteArray& name, int& error) {
  // For "a/b/c" the loop opens a, then b, and name gets c; a path without "/" opens no step and
  // returns the root itself.
  const QStringList steps = relative.split(u'/');
  name = QFile::encodeName(steps.back());
  // The root alone is opened following links, as named.
  TFd folder(open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) {
    error = errno;
    return -1;
  }
  QString done;
  for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
    const QByteArray step = QFile::encodeName(steps[i]);
    done += (done.isEmpty() ? QString() : QStringLiteral("/")) + steps[i];
    int next = openat(folder.Get(), step.constData(), kNoFollowFolder);
    // On EEXIST the folder appeared meanwhile, so the second openat still has to prove it is a
    // real folder and not a link.
    if (next < 0 && errno == ENOENT && create) {
      if (mkdirat(folder.Get(), step.constData(), 0777) == 0) {
        if (made) made(done);
      } else if (errno != EEXIST) {
        error = errno;
        return -1;
      }
      next = openat(folder.Get(), step.constData(), kNoFollowFolder);
    }
    if (next < 0) {
      // ELOOP and ENOTDIR become kBlocked so callers can tell a link or file in the way from other
      // system errors.
      error = errno == ELOOP || errno == ENOTDIR ? kBlocked : errno;
      return -1;
    }
    folder.Reset(next);
  }
  return folder.Release();
}

TBeneathKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return TBeneathKind::File;
  if (S_ISDIR(mode)) return TBeneathKind::Folder;
  if (S_ISLNK(mode)) return TBeneathKind::Link;
  return TBeneathKind::Other;
}

QDateTime ModifiedOf(const struct stat& st) {
  // 12 s and 345678901 ns give 12000 + 345 = 12345 ms; the remaining nanoseconds are dropped.
  return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

} // namespace

TBeneathStat StatBeneath(const QString& root, const QString& relative) {
  TBeneathStat result;
  QByteArray name;
  int error = 0;
  const TFd folder(OpenParent(root, relative, false, {}, name, error));
  if (folder.Get() < 0) {
    // An ENOENT on the way means a missing folder, which reports Missing like a missing last step.
    result.kind = error == ENOENT ? TBeneathKind::Missing : error == kBlocked ? TBeneathKind::Blocked : TBeneathKind::Failed;
    if (result.kind == TBeneathKind::Failed) result.reason = SystemReason(error);
    return result;
  }
  struct stat st {};
  if (fstatat(folder.Get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    result.kind = errno == ENOENT ? TBeneathKind::Missing : TBeneathKind::Failed;
    if (result.kind == TBeneathKind::Failed) result.reason = SystemReason(errno);
    return result;
  }
  result.kind = KindOf(st.st_mode);
  // A folder or special file still gets its size and time, with a reason why it is no file.
  if (result.kind == TBeneathKind::Folder) result.reason = SystemReason(EISDIR);
  else if (result.kind == TBeneathKind::Other) result.reason = QStringLiteral("Not a regular file");
  result.size = qint64(st.st_size);
  result.modified = ModifiedOf(st);
  return result;
}

bool RemoveBeneath(const QString& root, const QString& relative, bool folder) {
  QByteArray name;
  int error = 0;
  const TFd parent(OpenParent(root, relative, false, {}, name, error));
  if (parent.Get() < 0) return false;
  struct stat st {};
  if (fstatat(parent.Get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  // The type is checked first, so a link or a thing of the other kind is left where it is.
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return false;
  return unlinkat(parent.Get(), name.constData(), folder ? AT_REMOVEDIR : 0) == 0;
}

bool RenameBeneath(const QString& root, const QString& from, const QString& to, bool makeFolders) {
  QByteArray fromName, toName;
  int error = 0;
  const TFd fromFolder(OpenParent(root, from, false, {}, fromName, error));
  // The target's folders may be made even when the source turns out to be missing.
  const TFd toFolder(OpenParent(root, to, makeFolders, {}, toName, error));
  if (fromFolder.Get() < 0 || toFolder.Get() < 0) return false;
  struct stat st {};
  if (fstatat(fromFolder.Get(), fromName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
  // RENAME_NOREPLACE makes the move fail when to already exists instead of replacing it.
  return renameat2(fromFolder.Get(), fromName.constData(), toFolder.Get(), toName.constData(), RENAME_NOREPLACE) == 0;
}

TBeneathFile::TBeneathFile(const QString& root, const QString& relative, const std::function<void(const QString&)>& folderMade) {
  QByteArray name;
  int error = 0;
  m_folder = OpenParent(root, relative, true, folderMade, name, error);
  if (m_folder < 0) {
    Fail(error == kBlocked ? fLink : fSystem, error == kBlocked ? 0 : error);
    return;
  }
  m_name = QFile::decodeName(name);
  // A name of its own beside the file's place, so the old file stays whole until Commit.
  for (int attempt = 0; attempt < 100 && m_file < 0; ++attempt) {
    // The name is a dot, the first 200 bytes of the final name, a dot and a random base-36 number;
    // O_EXCL turns a collision into EEXIST and another attempt.
    m_temporary = '.' + name.left(200) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    m_file = openat(m_folder, m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_file < 0 && errno != EEXIST) {
      Fail(fSystem, errno);
      return;
    }
  }
  if (m_file < 0) Fail(fSystem, EEXIST);
}

TBeneathFile::~TBeneathFile() {
  Discard();
  if (m_folder >= 0) close(m_folder);
}

void TBeneathFile::Fail(TFault fault, int error) {
  m_fault = fault;
  if (error != 0) m_reason = SystemReason(error);
  // Discarding the temporary makes IsOpen false, so later Write and Commit calls return false.
  Discard();
}

void TBeneathFile::Discard() {
  if (m_file < 0) return;
  close(m_file);
  m_file = -1;
  // Needs m_folder still open, which is why the destructor discards before closing the folder.
  unlinkat(m_folder, m_temporary.constData(), 0);
}

bool TBeneathFile::Write(const char* data, qint64 size) {
  while (m_file >= 0 && size > 0) {
    const ssize_t written = write(m_file, data, size_t(size));
    // Interrupted writes are retried; a write of zero bytes is reported as ENOSPC.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      Fail(fSystem, written < 0 ? errno : ENOSPC);
      return false;
    }
    data += written;
    size -= written;
  }
  return m_file >= 0;
}

bool TBeneathFile::Commit(const QDateTime& modified, bool keepOld) {
  if (m_file < 0) return false;
  if (modified.isValid()) {
    const qint64 ms = modified.toMSecsSinceEpoch();
    // UTIME_NOW sets the access time to now; 1500 ms becomes {1, 500000000} for the modification
    // time.
    const struct timespec times[2] = {{0, UTIME_NOW}, {ms / 1000, (ms % 1000) * 1000000}};
    futimens(m_file, times);
  }
  // EINVAL is let through, where the file does not support this sync.
  if (fdatasync(m_file) != 0 && errno != EINVAL) {
    Fail(fSystem, errno);
    return false;
  }
  struct stat st {};
  const QByteArray name = QFile::encodeName(m_name);
  // Only a thing already at the place is checked; when nothing is there the temporary is simply
  // renamed in.
  if (fstatat(m_folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) {
      Fail(fLink);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      Fail(fNoFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
      return false;
    }
    // n = 1 gives NAME~, n = 2 gives NAME~2, up to 1000 tries; with NOREPLACE an older kept copy
    // is never overwritten.
    for (int n = 1; keepOld && m_keptAs.isEmpty(); ++n) {
      const QString kept = m_name + u'~' + (n > 1 ? QString::number(n) : QString());
      if (renameat2(m_folder, name.constData(), m_folder, QFile::encodeName(kept).constData(), RENAME_NOREPLACE) == 0) m_keptAs = kept;
      else if (errno != EEXIST || n >= 1000) {
        Fail(fSystem, errno);
        return false;
      }
    }
  }
  // The rename replaces the place in one step; on failure the temporary is removed and a kept old
  // file is moved back.
  if (close(std::exchange(m_file, -1)) != 0 || renameat(m_folder, m_temporary.constData(), m_folder, name.constData()) != 0) {
    const int error = errno;
    unlinkat(m_folder, m_temporary.constData(), 0);
    // The old file goes back to its place.
    if (!m_keptAs.isEmpty() && renameat(m_folder, QFile::encodeName(m_keptAs).constData(), m_folder, name.constData()) == 0)
      m_keptAs.clear();
    Fail(fSystem, error);
    return false;
  }
  return true;
}

} // namespace gs
