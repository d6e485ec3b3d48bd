// SPDX-License-Identifier: GPL-3.0-or-later
// TSessionStream: writes a session's file while a run adds lines to it, so that little is left
// to do when the run ends. The lines go into the new file as they come (Feed, on the thread that
// waits for the job); Commit adds the rest, writes the head again over the first one (the
// statistics and the count of lines have a fixed size) and puts the file in place of the old
// one as SaveToFile does. The lines are written with the group table of the lines there when
// the file began: it holds while the run brings no group the session does not have yet, nor
// a first line without a group, the usual case; a line that does stops the stream, and Commit
// then writes the whole file anew.
//
// For a run that only adds lines: a session cleared meanwhile stops the stream, but a line
// marked meanwhile (the window's check marks) is not seen.
#pragma once

#include "documents/ColFiles.h"

#include <QSaveFile>
#include <memory>
#include <vector>

namespace gs {

class TSession;
class TStreamWriter;

class TSessionStream {
public:
  TSessionStream(const TSession& session, const QString& path);
  ~TSessionStream();
  TSessionStream(const TSessionStream&) = delete;
  TSessionStream& operator=(const TSessionStream&) = delete;

  // Writes the lines added since the last call. The file is begun at the first call after the
  // run added a line.
  void Feed();
  // The whole file, the same bytes as SaveToFile; false when the old file was kept, with the
  // system's reason in reason when it gave one.
  bool Commit(QString* reason = nullptr);
  // Whether the lines still go into the file (for the tests).
  bool Streaming() const { return m_stream != nullptr; }

private:
  bool RunBegan() const;
  void Open();
  bool TableHolds();
  // Writes the lines up to count; call with the session locked when it must be the last.
  bool WriteLines(int count);
  bool Finish();
  void Abandon();

  const TSession& m_session;
  const QString m_path;
  std::unique_ptr<QSaveFile> m_file;
  std::unique_ptr<TStreamWriter> m_stream;
  TGroupTable m_table;
  bool m_ungrouped = false;  // whether the table has the lines without a group
  std::vector<quint16> m_groupIndex;
  bool m_opened = false;
  quint64 m_clears = 0;  // the session's when the stream was made, then when the file began
  qint64 m_headSize = 0;
  int m_written = 0;     // lines in the file; before it began, the lines there were
  qint64 m_writtenBack = 0;   // bytes handed to the disk
};

} // namespace gs
