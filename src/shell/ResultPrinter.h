// SPDX-License-Identifier: GPL-3.0-or-later
// TResultPrinter: the output of `glossmith generate`, printed from the session's results while
// the job still works, so that printing overlaps generating. The lines are formatted into
// UTF-8 and written in large blocks.
#pragma once

#include "engine/LineTrace.h"
#include "engine/Session.h"
#include "platform/JsonWriter.h"

#include <QTextStream>
#include <vector>

namespace gs {

enum class TOutputFormat { Text, Tsv, Json };

class TResultPrinter {
public:
  // Prints the results from index first on; trace, when given, tells each line's origin (not
  // owned).
  TResultPrinter(TOutputFormat format, int first, QTextStream& out, TLineTrace* trace = nullptr);

  // The lines the job added since the last call. The job only appends and never changes a
  // line it added: the count and the group names are taken under the session's lock, the
  // lines read after it is released.
  void PrintNew(const TSession& session);
  // The last lines and the end of the output.
  void Finish(const TSession& session);

private:
  void Format(const TResultStore& results, int index);
  void Write();

  TOutputFormat m_format;
  int m_next;
  QTextStream& m_out;
  std::vector<QString> m_groupNames;  // the store's, copied under the lock
  QByteArray m_bytes;
  TJsonWriter m_json;
  TLineTrace* m_trace;
};

} // namespace gs
