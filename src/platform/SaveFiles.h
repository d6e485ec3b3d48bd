// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file safely: the new content goes to a temporary file that replaces the old
// one only when every byte reached the disk. Unbuffered, so a full disk fails the write that
// meets it instead of a flush inside the commit, whose failure Qt does not always heed.
#pragma once

#include <QSaveFile>
#include <functional>

namespace gs {

bool OpenForSaving(QSaveFile& file);
// Replaces the old file when no write failed; otherwise removes the temporary file and keeps
// the old one. False when the old file was kept.
bool CommitSaving(QSaveFile& file);
// Starts writing the bytes [from, to) of a file being saved to the disk without waiting for
// them, so that the commit's wait for the disk finds less left to do. Nothing where the system
// has no such request.
void StartWriteBack(QFileDevice& file, qint64 from, qint64 to);
// A whole file through the two above: write fills the save file and returns false when it
// failed. False when the old file was kept, with the operating system's reason in reason when
// it is given.
bool SaveWhole(const QString& fileName, const std::function<bool(QSaveFile&)>& write, QString* reason = nullptr);
// The whole file at once, as SaveWhole.
bool SaveBytes(const QString& fileName, const QByteArray& bytes, QString* reason = nullptr);

} // namespace gs
