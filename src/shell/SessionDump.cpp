// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SessionDump.h"

#include "documents/DocTextDump.h"
#include "engine/ParFiles.h"
#include "platform/JsonWriter.h"
#include "engine/Session.h"
#include "formats/Exceptions.h"

#include <QFile>
#include <QtEndian>

namespace gs {

void WriteParseJson(TJsonWriter& json, const TParse& parse) {
  json.BeginArray();
  for (int g = 0; g < parse.GroupCount(); ++g) {
    const TParseGroup& group = parse.Group(g);
    json.BeginObject();
    json.Key(u"group");
    json.String(group.GroupName());
    json.Key(u"total");
    json.Integer(group.Total());
    json.Key(u"elements");
    json.BeginArray();
    for (int i = 0; i < group.Count(); ++i) {
      const TParseItem& item = group.Item(i);
      json.BeginObject();
      json.Key(u"element");
      json.String(item.Element);
      json.Key(u"count");
      json.Integer(item.Count);
      json.Key(u"percent");
      json.Number(item.Percent);
      json.Key(u"ratio");
      json.Number(item.Ratio);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

namespace {

// The statistics as the session holds them; the results and the parse follow.
void BeginSessionJson(TJsonWriter& j, const TVersion& version, const TSessionStats& s) {
  j.BeginObject();
  j.Key(u"type");
  j.String(u"session");
  j.Key(u"version");
  j.String(version.ToString());
  const std::pair<const char16_t*, double> figures[] = {
      {u"listMode", s.ListMode},         {u"processed", s.Processed},   {u"amount", s.Amount},
      {u"maxLineMs", s.MaxLineMs},       {u"lastLineMs", s.LastLineMs}, {u"timeoutMs", s.TimeoutMs},
      {u"generationTime", s.GenerationTime}, {u"runStart", s.RunStart}, {u"lastEnd", s.LastEnd},
      {u"downtime", s.Downtime},         {u"priorElapsed", s.PriorElapsed}, {u"attempt", s.Attempt},
      {u"maxAttempt", s.MaxAttempt}};
  for (const auto& [name, value] : figures) {
    j.Key(name);
    j.Number(value);
  }
}

// Reads a file through a window of its bytes that moves on as records are taken: a record
// that runs past the window widens it (up to kMostBytes) and is read again.
class TWindowReader {
public:
  explicit TWindowReader(const QString& fileName) : m_file(fileName) {
    if (!m_file.open(QIODevice::ReadOnly)) throw EFileAccess(fileName, false, m_file.errorString());
  }

  // Runs read over the bytes from the current place and moves past what it took. Raises
  // what read raises once the file or the window's room gives no more bytes.
  template <class F>
  void Read(F read) {
    for (;;) {
      TStreamReader stream(m_bytes.constData() + m_at, m_bytes.size() - m_at, m_base + m_at);
      try {
        read(stream);
        m_at = qsizetype(stream.Position() - m_base);
        return;
      } catch (const EWrongStructure&) {
        if (!More()) throw;
      }
    }
  }

private:
  static constexpr qint64 kChunk = 1 << 20;
  static constexpr qint64 kMostBytes = 256ll << 20;

  bool More() {
    m_base += m_at;
    m_bytes.remove(0, m_at);
    m_at = 0;
    if (m_bytes.size() >= kMostBytes) return false;
    const QByteArray more = m_file.read(std::max<qint64>(kChunk, m_bytes.size()));
    if (more.isEmpty()) return false;
    m_bytes += more;
    return true;
  }

  QFile m_file;
  QByteArray m_bytes;
  qsizetype m_at = 0;  // in m_bytes
  qint64 m_base = 0;   // the file's offset of m_bytes
};

// A session file's parts in order, each read as far as it goes: false at damage, with what
// came before it kept.
class TSessionFileReader {
public:
  explicit TSessionFileReader(const QString& fileName) : m_window(fileName) {}
  bool ReadHead() {
    return Read([this](TStreamReader& s) { m_session.LoadHeadFromStream(s); });
  }
  bool ReadResultsHead() {
    return Read([this](TStreamReader& s) { m_count = m_results.LoadHeadFromStream(s, QString(), m_groups); });
  }
  bool ReadLine() {
    return Read([this](TStreamReader& s) { ReadLineRecord(s, m_results.Info().FormatVersion(), m_groups.Count(), m_line); });
  }
  bool ReadParse(TParse& parse) {
    return Read([&parse](TStreamReader& s) { parse.LoadFromStream(s); });
  }
  const TSession& Session() const { return m_session; }
  const TResultStore& Results() const { return m_results; }
  qint32 Count() const { return m_count; }  // -1 before the results' head was read
  const TLineRecord& Line() const { return m_line; }
  const QString& GroupOf(const TLineRecord& line) const { return m_groups[line.group]; }

private:
  template <class F>
  bool Read(F read) {
    try {
      m_window.Read(read);
      return true;
    } catch (const EWrongFormat& e) {
      if (e.Signature() == TSignature{'Q', 'G', 'S'}) throw;  // no session, or a later one: refused whole
      return false;
    } catch (const std::exception&) {
      return false;
    }
  }

  TWindowReader m_window;
  TSession m_session;
  TResultStore m_results;
  TGroupTable m_groups;
  qint32 m_count = -1;
  TLineRecord m_line;
};

// The lines read before the first damage (the count declared when there is none), and
// whether there was damage anywhere.
struct TReadExtent {
  qint64 read = 0;
  bool faulty = false;
};

TReadExtent MeasureSessionFile(const QString& fileName) {
  TSessionFileReader reader(fileName);
  TReadExtent e;
  if (!reader.ReadHead() || !reader.ReadResultsHead()) return {0, true};
  for (; e.read < reader.Count(); ++e.read)
    if (!reader.ReadLine()) return {e.read, true};
  TParse parse;
  e.faulty = !reader.ReadParse(parse);
  return e;
}

// Writes out what the writer has so far.
void Drain(TJsonWriter& j, QTextStream& out) {
  out << j.TakeText();
}

} // namespace

QString DumpSession(const TSession& session) {
  const auto lock = session.Lock();
  TJsonWriter j;
  BeginSessionJson(j, session.ReadVersion(), session.Stats());
  j.Key(u"results");
  WriteCollectionJson(j, session.Results(), QString());
  j.Key(u"parse");
  WriteParseJson(j, session.SessionParse());
  j.EndObject();
  return j.Text() + u'\n';
}

void DumpSessionFile(const QString& fileName, QTextStream& out) {
  // A first reading finds how far the lines go, which the statistics before them depend on.
  TReadExtent extent;
  try {
    extent = MeasureSessionFile(fileName);
  } catch (const std::exception&) {
    TSession refused;  // read as the program reads it: empty
    refused.LoadFromFile(fileName);
    out << DumpSession(refused);
    return;
  }
  TSessionFileReader reader(fileName);
  TJsonWriter j;
  bool whole = reader.ReadHead();
  TSessionStats stats = reader.Session().Stats();
  whole = whole && reader.ReadResultsHead();
  if (extent.faulty) stats.Processed = TSession::ProcessedAfterFault(stats.Processed, reader.Count(), extent.read);
  BeginSessionJson(j, reader.Session().ReadVersion(), stats);
  j.Key(u"results");
  BeginCollectionJson(j, reader.Results().Info(), QString());
  for (qint64 i = 0; whole && i < extent.read; ++i) {
    whole = reader.ReadLine();
    if (!whole) break;
    const TLineRecord& line = reader.Line();
    QString text(line.length, Qt::Uninitialized);
    if (line.length > 0) qFromLittleEndian<quint16>(line.text.data(), line.length, text.data());
    WriteLineJson(j, {text, line.rating, reader.GroupOf(line), line.checked, line.changed, &line.hint}, true);
    if (i % 1024 == 1023) Drain(j, out);
  }
  j.EndArray();
  j.EndObject();
  TParse parse;
  if (whole && extent.read == reader.Count()) reader.ReadParse(parse);
  j.Key(u"parse");
  WriteParseJson(j, parse);
  j.EndObject();
  Drain(j, out);
  out << "\n";
}

} // namespace gs
