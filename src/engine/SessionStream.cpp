// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SessionStream.h"

#include "engine/Session.h"
#include "formats/Stream.h"
#include "platform/SaveFiles.h"

namespace gs {

namespace {

// The bytes written before the disk is asked to take them: a few requests for a long run.
constexpr qint64 kWriteBackStep = qint64(1) << 20;

} // namespace

TSessionStream::TSessionStream(const TSession& session, const QString& path) : m_session(session), m_path(path) {
  const auto lock = m_session.Lock();
  m_clears = m_session.Clears();
  m_written = m_session.Results().Count();
}

TSessionStream::~TSessionStream() {
  Abandon();
}

// Under the lock, once the run added a line: its set-up, which may empty the session and gives
// the results the dictionary's header, is over.
bool TSessionStream::RunBegan() const {
  return m_session.Results().Count() > (m_session.Clears() == m_clears ? m_written : 0);
}

// The file is made without the lock, which the job's hand-over needs meanwhile.
void TSessionStream::Open() {
  m_opened = true;
  m_file = std::make_unique<QSaveFile>(m_path);
  if (!OpenForSaving(*m_file)) return Abandon();
  m_stream = std::make_unique<TStreamWriter>(m_file.get());
  const auto lock = m_session.Lock();
  const TResultStore& results = m_session.Results();
  m_clears = m_session.Clears();
  m_written = 0;
  m_table = results.SavedGroups();
  m_ungrouped = results.HasUngroupedLine();
  m_groupIndex = results.SavedGroupIndex(m_table);
  try {
    m_session.SaveHeadToStream(*m_stream, m_table);
  } catch (const std::exception&) {
    return Abandon();
  }
  m_headSize = m_stream->Position();
}

void TSessionStream::Feed() {
  if (!m_opened) {
    bool began = false;
    {
      const auto lock = m_session.Lock();
      began = RunBegan();
    }
    if (began) Open();
  }
  if (!m_stream) return;
  int count = 0;
  {
    const auto lock = m_session.Lock();
    if (!TableHolds()) return Abandon();
    count = m_session.Results().Count();
  }
  if (!WriteLines(count)) return;
  const qint64 end = m_stream->Position();
  if (end - m_writtenBack < kWriteBackStep) return;
  try {
    m_stream->Flush();
  } catch (const std::exception&) {
    return Abandon();
  }
  StartWriteBack(*m_file, m_writtenBack, end);
  m_writtenBack = end;
}

bool TSessionStream::Commit(QString* reason) {
  if (m_stream && Finish()) return true;
  Abandon();
  return m_session.SaveToFile(m_path, reason);
}

// Under the lock: whether the lines written are still the session's first ones and the table
// the file began with is still the table of the lines; a group spelled another way than one
// there already takes that one's index.
bool TSessionStream::TableHolds() {
  if (m_session.Clears() != m_clears) return false;
  const TResultStore& results = m_session.Results();
  if (results.GroupNameCount() == int(m_groupIndex.size()) && results.HasUngroupedLine() == m_ungrouped) return true;
  if (results.SavedGroups().Text() != m_table.Text()) return false;
  m_groupIndex = results.SavedGroupIndex(m_table);
  return true;
}

bool TSessionStream::WriteLines(int count) {
  try {
    m_session.Results().SaveLinesToStream(*m_stream, m_written, count, m_groupIndex);
  } catch (const std::exception&) {
    Abandon();
    return false;
  }
  m_written = count;
  return true;
}

// The last lines, what follows them, and the head written again with the final figures: its
// size is the first one's when the table is the same.
bool TSessionStream::Finish() {
  const auto lock = m_session.Lock();
  const TResultStore& results = m_session.Results();
  if (!TableHolds()) return false;
  if (!WriteLines(results.Count())) return false;
  try {
    m_session.SaveTailToStream(*m_stream);
    m_stream->Flush();
    TStreamWriter head;
    m_session.SaveHeadToStream(head, m_table);
    const QByteArray& bytes = head.Bytes();
    if (bytes.size() != m_headSize || !m_file->seek(0) || m_file->write(bytes) != bytes.size()) return false;
  } catch (const std::exception&) {
    return false;
  }
  m_stream.reset();
  const bool committed = CommitSaving(*m_file);
  m_file.reset();
  return committed;
}

void TSessionStream::Abandon() {
  if (m_file) m_file->cancelWriting();
  m_stream.reset();
  m_file.reset();
}

} // namespace gs
