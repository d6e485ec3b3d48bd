// SPDX-License-Identifier: GPL-3.0-or-later
// TOriginRecorder: watches the generator of a job for the answers of the master dictionary
// that each line takes (TAnswerRecorder), and hands the origins of the lines the job produces
// to the session (TLineOrigins). A changed dictionary (the generator read its file again)
// begins a new stretch.
//
// Threads: the job's thread only.
#pragma once

#include "engine/AnswerRecorder.h"

namespace gs {

class TLineOrigins;
class TResultStore;

class TOriginRecorder : public TAnswerRecorder {
public:
  // origins: the session's, results: the results they belong to (both not owned).
  TOriginRecorder(TLineOrigins& origins, const TResultStore& results);

  // The line last generated was produced: its origin is staged before its result is
  // published. False once the stretch keeps no more origins: the recorder need not watch the
  // generator any longer (the lines are still counted).
  bool LineProduced() { return LineProduced(Numbers()); }
  // The same for a line whose answers another recorder took (a worker's, from a copy of the
  // same dictionary). Its recorder watched while this one kept origins: once this one returned
  // false, the numbers are not read.
  bool LineProduced(std::span<const quint32> numbers);

protected:
  void DictionaryBegun(const TDicFile& dictionary, const QString& file) override;

private:
  TLineOrigins& m_origins;
  const TResultStore& m_results;
};

} // namespace gs
