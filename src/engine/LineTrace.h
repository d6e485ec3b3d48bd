// SPDX-License-Identifier: GPL-3.0-or-later
// TLineTrace: the origin of generated lines, the index paths of the answers of the master
// dictionary that each line took (each once, in the order first taken), kept for the lines a
// job produces. The job's thread records, another thread takes the traces by the lines' texts.
#pragma once

#include "engine/GenObserver.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <mutex>
#include <unordered_set>

namespace gs {

class TLineTrace : public TGenObserver {
public:
  bool WatchesVisits() const override { return false; }
  void LineBegun(const TGenerator& g) override;
  void AnswerTaken(const TGenerator& g, const TDicNode& node) override;
  void LineEnded(const TGenerator& g, const TLineResult& result, bool stopped) override;

  // The trace of the next recorded line with this text; the lines recorded before it (tries
  // that a job dropped, such as duplicates) are passed over. Empty when none was recorded.
  QStringList Take(const QString& text);

private:
  struct TLine {
    QString text;
    QStringList answers;
  };
  // The job's thread only.
  QStringList m_current;
  std::unordered_set<const TDicNode*> m_taken;
  std::mutex m_mutex;
  std::deque<TLine> m_lines;
};

} // namespace gs
