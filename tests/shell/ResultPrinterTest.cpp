// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ResultPrinter.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace gs;

namespace {

QByteArray Printed(const std::vector<TResultLine>& lines, TOutputFormat format) {
  TSession session;
  for (const TResultLine& line : lines) session.AddResult(&line, TParse(), 45000.0, 45000.0);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QTextStream out(&buffer);
  TResultPrinter printer(format, 0, out);
  printer.Finish(session);
  out.flush();
  return buffer.data();
}

} // namespace

// A tsv record is one line of four fields whatever the line holds: tabs, line breaks and
// backslashes are escaped, and each record can be read back to the text it came from.
TEST(ResultPrinter, TsvEscapesWhatWouldSplitARecord) {
  const struct {
    const char* text;
    const char* group;
    const char* record;
  } cases[] = {
      {"plain", "", "plain\t0\t\t0"},
      {"a\tb", "", "a\\tb\t0\t\t0"},
      {"two\nlines", "", "two\\nlines\t0\t\t0"},
      {"dos\r\nbreak", "", "dos\\r\\nbreak\t0\t\t0"},
      {"back\\slash\\t", "", "back\\\\slash\\\\t\t0\t\t0"},
      {"\t", "g\tx", "\\t\t0\tg\\tx\t0"},
      {"über\n", "Grüße", "über\\n\t0\tGrüße\t0"},
  };
  std::vector<TResultLine> lines;
  QByteArray expected;
  for (const auto& c : cases) {
    lines.emplace_back(QString::fromUtf8(c.text), 0, QString::fromUtf8(c.group));
    expected += QByteArray(c.record) + '\n';
  }
  const QByteArray tsv = Printed(lines, TOutputFormat::Tsv);
  EXPECT_EQ(tsv, expected);
  // Undoing the escapes gives every text back.
  const QList<QByteArray> records = tsv.split('\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const QString field = QString::fromUtf8(records[qsizetype(i)].split('\t').front());
    QString text;
    for (qsizetype k = 0; k < field.size(); ++k) {
      if (field[k] != u'\\') {
        text += field[k];
        continue;
      }
      const QChar e = field[++k];
      text += e == u't' ? u'\t' : e == u'n' ? u'\n' : e == u'r' ? u'\r' : u'\\';
    }
    EXPECT_EQ(text, lines[i].text) << i;
  }
  // Text output prints a line as it is.
  EXPECT_EQ(Printed({TResultLine(QStringLiteral("a\tb\nc\\"))}, TOutputFormat::Text), "a\tb\nc\\\n");
}
