// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DocsJournal.h"

#include "platform/SaveFiles.h"
#include "shell/Docs.h"

#include <QFile>

namespace gs {

TDocsJournal::TDocsJournal(TDocuments& documents, QString fileName, QObject* parent)
    : QObject(parent), m_documents(documents), m_fileName(std::move(fileName)) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(kDelayMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { WriteNow(); });
  m_worker = std::thread([this] { Work(); });
}

// Quitting is set under the lock, and Work tests m_quit before it takes any bytes, so a journal
// only pending is dropped; a write already under way ends first, because the worker sees the flag
// only after it has locked again.
TDocsJournal::~TDocsJournal() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_one();
  m_worker.join();
}

QString TDocsJournal::FileBeside(const QString& docsDb) {
  return docsDb + QStringLiteral(".journal");
}

void TDocsJournal::Changed() {
  if (m_removed) return;
  // Counted from the first change not yet written: steady editing is journaled every interval.
  if (!m_timer.isActive()) m_timer.start();
}

void TDocsJournal::WriteNow() {
  m_timer.stop();
  if (m_removed) return;
  QByteArray bytes = m_documents.StoreBytes();
  {
    std::lock_guard lock(m_mutex);
    m_pending = std::move(bytes);  // an older journal not yet written is of no use now
  }
  m_wake.notify_one();
}

void TDocsJournal::Flush() {
  std::unique_lock lock(m_mutex);
  // Returns once no bytes wait and none are being written; Work signals m_done after each write.
  m_done.wait(lock, [this] { return !m_pending && !m_writing; });
}

void TDocsJournal::Remove() {
  // Set first so that Changed and WriteNow do nothing from here on; with the pending bytes
  // dropped, Flush waits only for a write under way, and the file is removed after it, so that
  // write cannot bring the file back.
  m_removed = true;
  m_timer.stop();
  {
    std::lock_guard lock(m_mutex);
    m_pending.reset();
  }
  Flush();
  QFile::remove(m_fileName);
}

int TDocsJournal::Written() const {
  std::lock_guard lock(m_mutex);
  return m_written;
}

bool TDocsJournal::LastFailed() const {
  std::lock_guard lock(m_mutex);
  return m_failed;
}

void TDocsJournal::Work() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_quit || m_pending; });
    if (m_quit) return;
    // The bytes leave m_pending under the lock, and the lock is released for the slow save, so
    // WriteNow can hand over newer bytes meanwhile without waiting.
    const QByteArray bytes = std::move(*m_pending);
    m_pending.reset();
    m_writing = true;
    lock.unlock();
    const bool saved = SaveBytes(m_fileName, bytes);
    lock.lock();
    m_writing = false;
    // Only the latest write decides m_failed.
    m_failed = !saved;
    if (saved) ++m_written;
    m_done.notify_all();
  }
}

} // namespace gs
