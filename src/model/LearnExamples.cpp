// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/LearnExamples.h"

#include "formats/LangFrm.h"
#include "platform/TextDecode.h"

#include <QSet>

namespace gs {
namespace {

// Control characters have no place in a list of names; a tab may stand inside an example.
bool IsControl(char16_t c) {
  // Tab, LF and CR pass this test, but ReadExamples splits lines at LF and CR first, so of the
  // three only a tab can stand inside a line; DEL is refused as well.
  return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F;
}

bool IsBlank(QChar c) {
  // Only these four blanks are trimmed from an example's ends; other spaces stay part of it.
  return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x3000);
}

QStringView Trimmed(QStringView line) {
  qsizetype from = 0, to = line.size();
  while (from < to && IsBlank(line[from])) ++from;
  while (to > from && IsBlank(line[to - 1])) --to;
  return line.mid(from, to - from);
}

} // namespace

ELearnInput::ELearnInput(TKind kind, qint64 a, qint64 b)
    : std::runtime_error("the examples cannot be learnt from"), m_kind(kind), m_a(a), m_b(b) {}

QString ELearnInput::Text() const {
  const auto n = [](qint64 v) { return QString::number(v); };
  switch (m_kind) {
  case NoExamples: return LangString(TLangSection::Strings, 140);
  case NotText:
    // The character is shown as at least four upper-case hex digits, so 0x1B becomes "001B".
    return FormatLang(LangString(TLangSection::Strings, 141), {n(m_a), QStringLiteral("%1").arg(m_b, 4, 16, QChar(u'0')).toUpper()});
  case TooLong: return FormatLang(LangString(TLangSection::Strings, 142), {n(m_a), n(m_b), n(MaxExampleLength)});
  case TooLarge: return FormatLang(LangString(TLangSection::Strings, 143), {n(m_a), n(MaxExampleBytes)});
  // The arguments are the cases, the excess and the limit: 1200 cases against 1000 give 1200, 200
  // and 1000.
  case TooManyNodes: return FormatLang(LangString(TLangSection::Strings, 144), {n(m_a), n(m_a - m_b), n(m_b)});
  }
  return {};
}

TExampleList ReadExamples(QByteArrayView bytes) {
  // The raw bytes are bounded before any decoding work is done.
  if (bytes.size() > MaxExampleBytes) throw ELearnInput(ELearnInput::TooLarge, bytes.size());
  return ReadExamples(QStringView(DecodeText(bytes).text));
}

TExampleList ReadExamples(QStringView text) {
  // Typed text is bounded by its UTF-16 units, and its size is reported as twice that, its size in
  // bytes.
  if (text.size() > MaxExampleBytes) throw ELearnInput(ELearnInput::TooLarge, text.size() * 2);
  TExampleList list;
  QSet<QString> seen;
  qsizetype at = 0;
  // A final line break adds no empty line, since the loop stops once at reaches the end.
  while (at < text.size()) {
    qsizetype end = at;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    const QStringView line = text.mid(at, end - at);
    // lines counts every line, blank ones too, so the number an error gives is the line's 1-based
    // position.
    ++list.lines;
    for (const QChar c : line)
      if (IsControl(c.unicode())) throw ELearnInput(ELearnInput::NotText, list.lines, c.unicode());
    const QStringView example = Trimmed(line);
    if (example.size() > MaxExampleLength) throw ELearnInput(ELearnInput::TooLong, list.lines, example.size());
    if (example.isEmpty()) {
      ++list.blank;
    } else {
      // Repeats are compared after trimming and with case kept, so "Ann" and " Ann" are one
      // example and "ann" is another.
      const QString owned = example.toString();
      if (seen.contains(owned)) {
        ++list.duplicates;
      } else {
        seen.insert(owned);
        list.examples.append(owned);
      }
    }
    // CR LF is one line break.
    at = end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? end + 2 : end + 1;
  }
  if (list.examples.isEmpty()) throw ELearnInput(ELearnInput::NoExamples);
  return list;
}

QString ExampleSummary(const TExampleList& list) {
  return FormatLang(LangString(TLangSection::Strings, 145),
                    {QString::number(list.examples.size()), QString::number(list.blank), QString::number(list.duplicates)});
}

} // namespace gs
