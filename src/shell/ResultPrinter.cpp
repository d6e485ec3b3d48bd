// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ResultPrinter.h"

#include "documents/DocTextDump.h"
#include "platform/Text.h"

namespace gs {
namespace {

// A field of a tsv line: a tab, a line break or a backslash inside it is written as a
// backslash and t, n, r or a second backslash, so that every line of the output is one record.
void AppendTsvField(QByteArray& bytes, QStringView text) {
  const auto special = [](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\\'; };
  qsizetype from = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!special(c)) continue;
    AppendUtf8(bytes, text.sliced(from, i - from));
    bytes += '\\';
    bytes += c == u'\t' ? 't' : c == u'\n' ? 'n' : c == u'\r' ? 'r' : '\\';
    from = i + 1;
  }
  AppendUtf8(bytes, text.sliced(from));
}

} // namespace

TResultPrinter::TResultPrinter(TOutputFormat format, int first, QTextStream& out, TLineTrace* trace)
    : m_format(format), m_next(first), m_out(out), m_trace(trace) {
  if (m_format == TOutputFormat::Json) m_json.BeginArray();
}

void TResultPrinter::PrintNew(const TSession& session) {
  const TResultStore& results = session.Results();
  int count = 0;
  {
    const auto lock = session.Lock();
    count = results.Count();
    for (int g = int(m_groupNames.size()); g < results.GroupNameCount(); ++g) m_groupNames.push_back(results.GroupName(quint32(g)));
  }
  for (; m_next < count; ++m_next) Format(results, m_next);
  if (m_format == TOutputFormat::Json) AppendUtf8(m_bytes, m_json.TakeText());
  Write();
}

void TResultPrinter::Finish(const TSession& session) {
  PrintNew(session);
  if (m_format != TOutputFormat::Json) return;
  m_json.EndArray();
  AppendUtf8(m_bytes, m_json.TakeText());
  m_bytes += '\n';
  Write();
}

void TResultPrinter::Format(const TResultStore& results, int index) {
  const QString& group = m_groupNames[results.GroupIndex(index)];
  switch (m_format) {
  case TOutputFormat::Text: AppendUtf8(m_bytes, results.Text(index)); break;
  case TOutputFormat::Tsv:
    AppendTsvField(m_bytes, results.Text(index));
    m_bytes += '\t';
    if (const quint8 rating = results.Rating(index); rating < 10) m_bytes += char('0' + rating);
    else m_bytes += QByteArray::number(rating);
    m_bytes += '\t';
    AppendTsvField(m_bytes, group);
    m_bytes += results.Checked(index) ? "\t1" : "\t0";
    if (m_trace) {
      m_bytes += '\t';
      AppendUtf8(m_bytes, m_trace->Take(results.Text(index).toString()).join(u' '));
    }
    break;
  case TOutputFormat::Json: {
    const TLineFields fields{results.Text(index), results.Rating(index), group, results.Checked(index)};
    if (!m_trace) return WriteLineJson(m_json, fields, false);
    m_json.BeginObject();
    WriteLineFields(m_json, fields, false);
    m_json.Key(u"trace");
    m_json.BeginArray();
    for (const QString& path : m_trace->Take(results.Text(index).toString())) m_json.String(path);
    m_json.EndArray();
    m_json.EndObject();
    return;
  }
  }
  m_bytes += '\n';
}

// Straight to the device when the stream has one (what it buffered goes first).
void TResultPrinter::Write() {
  if (m_bytes.isEmpty()) return;
  QIODevice* device = m_out.device();
  if (device) {
    m_out.flush();
    device->write(m_bytes);
  } else {
    m_out << QString::fromUtf8(m_bytes);
  }
  m_bytes.resize(0);  // keeps its room
}

} // namespace gs
