// SPDX-License-Identifier: GPL-3.0-or-later
// THeaderRecorder: a document's header change as one history record holding copies of the
// header before and after; the document plays it back on undo and redo.
#pragma once

#include "shell/History.h"

#include <memory>

namespace gs {

template <class TInfoT>
class THeaderRecorder {
public:
  // Before the header changes: a copy is taken while the history accepts records.
  void Changing(THistory& history, const TInfoT& info) {
    if (history.Accepting()) m_pending = CopyOf(info);
    else m_pending.reset();
  }
  // After it changed: the record joins the history.
  void Changed(THistory& history, const TInfoT& info) {
    if (!m_pending) return;
    auto record = std::make_unique<TRecord>();
    record->before = std::move(m_pending);
    record->after = CopyOf(info);
    history.Add(std::move(record));
  }
  // Plays a header record; false for a record of another kind.
  static bool Play(THistoryRecord& record, TInfoT& info, bool undo) {
    auto* header = dynamic_cast<TRecord*>(&record);
    if (!header) return false;
    info.Assign(undo ? *header->before : *header->after);
    return true;
  }

private:
  struct TRecord : THistoryRecord {
    std::unique_ptr<TInfoT> before, after;
  };
  static std::unique_ptr<TInfoT> CopyOf(const TInfoT& info) {
    auto copy = std::make_unique<TInfoT>();
    copy->Assign(info);
    return copy;
  }

  std::unique_ptr<TInfoT> m_pending;
};

} // namespace gs
