// SPDX-License-Identifier: GPL-3.0-or-later
// TDocsJournal: the open documents kept against a crash. Whenever what "Docs.db" would hold
// changes (an edit, an undo, a document opened, closed, saved or brought to the front) the
// journal is due, and at most kDelayMs later the documents are written as "Docs.db" holds
// them (the unsaved ones with their content) into the journal file beside it. The bytes are
// made on this thread; the file is written on a worker of the journal's own, through a save
// file, so that a crash in the middle leaves the last whole journal. An end of the program
// that stores its documents removes the file; a start that finds it comes after a crash and
// reads the documents from it.
//
// Threads: everything public on the thread that made the journal (it must run an event loop).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace gs {

class TDocuments;

class TDocsJournal : public QObject {
public:
  static constexpr int kDelayMs = 2000;

  // documents: not owned, outlives the journal; fileName: the journal file.
  TDocsJournal(TDocuments& documents, QString fileName, QObject* parent = nullptr);
  // Waits for a write under way; a write that is only due is dropped.
  ~TDocsJournal() override;

  // The journal file beside "Docs.db".
  static QString FileBeside(const QString& docsDb);

  // Something changed: the journal is written within kDelayMs.
  void Changed();
  bool Due() const { return m_timer.isActive(); }
  // Hands the documents to the worker now.
  void WriteNow();
  // Waits until everything handed over is on disc (tests, and before removing the file).
  void Flush();
  // The program ends with its documents in order: no write is due any more, the file goes, and
  // nothing is journaled after.
  void Remove();
  // How many journals were put on disc, and whether the last write failed.
  int Written() const;
  bool LastFailed() const;
  const QString& FileName() const { return m_fileName; }

private:
  void Work();

  TDocuments& m_documents;
  QString m_fileName;
  QTimer m_timer;
  std::thread m_worker;
  mutable std::mutex m_mutex;  // guards everything below
  std::condition_variable m_wake, m_done;
  std::optional<QByteArray> m_pending;
  bool m_writing = false;
  bool m_quit = false;
  bool m_removed = false;  // this thread's
  int m_written = 0;
  bool m_failed = false;
};

} // namespace gs
