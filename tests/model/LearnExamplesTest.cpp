// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/LearnExamples.h"

#include <gtest/gtest.h>

using namespace gs;

// Each case gives raw bytes, the expected examples, and the counts of lines, blank lines and
// duplicates. A final line break does not add a line. CR LF is one break, while a lone CR is a
// break of its own: "Anna\r\rBob\n" has an empty middle line. Spaces and tabs around a line are
// trimmed before the blank and duplicate checks. Duplicates are found with case kept, so ANNA
// stays while the two later Anna lines are counted as duplicates.
TEST(LearnExamples, ReadsOneExampleALine) {
  struct TCase {
    QByteArray bytes;
    QStringList examples;
    int lines, blank, duplicates;
  };
  const TCase cases[] = {
      {"Anna\nBob\n", {"Anna", "Bob"}, 2, 0, 0},
      {"Anna\r\nBob", {"Anna", "Bob"}, 2, 0, 0},  // CR LF, and a last line without a break
      {"Anna\r\rBob\n", {"Anna", "Bob"}, 3, 1, 0},
      {"\n  \n\tAnna  \nAnna\nANNA\nAnna\n", {"Anna", "ANNA"}, 6, 2, 2},  // case kept, spaces dropped
      {"Le Havre\nSaint-\xC3\x89tienne\n", {"Le Havre", "Saint-\u00C9tienne"}, 2, 0, 0},
      {QByteArray("\xFF\xFE" "A\0n\0\n\0", 8), {"An"}, 1, 0, 0},  // UTF-16 with its mark
      {"Gr\xFC\xDF" "e\n", {"Gr\u00FC\u00DFe"}, 1, 0, 0},  // not UTF-8: the ANSI code page
  };
  // The examples are compared as one string joined by "|", so a mismatch shows the whole list at
  // once.
  for (const TCase& c : cases) {
    const TExampleList list = ReadExamples(QByteArrayView(c.bytes));
    EXPECT_EQ(list.examples.join(u'|').toStdString(), c.examples.join(u'|').toStdString());
    EXPECT_EQ(list.lines, c.lines) << c.bytes.toStdString();
    EXPECT_EQ(list.blank, c.blank) << c.bytes.toStdString();
    EXPECT_EQ(list.duplicates, c.duplicates) << c.bytes.toStdString();
  }
  // Text that is already decoded goes through the QStringView overload. Its summary reports the
  // kept examples and then each kind of ignored line with its count.
  const TExampleList typed = ReadExamples(QStringView(u"Anna\n\nAnna\nBob"));
  EXPECT_EQ(ExampleSummary(typed).toStdString(), "Examples read: 2. Ignored: blank lines 1, duplicates 1.");
}

// Each refusal throws ELearnInput with a kind and a message. The message names the first line at
// fault, counting from 1.
TEST(LearnExamples, RefusesWhatCannotBeLearnt) {
  struct TCase {
    QByteArray bytes;
    ELearnInput::TKind kind;
    QString text;
  };
  // longest is exactly MaxExampleLength letters, so longest plus "b" is one letter past the limit,
  // which is the 1001 against 1000 in the message.
  const QByteArray longest(MaxExampleLength, 'a');
  const TCase cases[] = {
      {"", ELearnInput::NoExamples, "there is no example: every line is blank"},
      {"\n \n\t\n", ELearnInput::NoExamples, "there is no example: every line is blank"},
      {QByteArray("Anna\nB\0b\n", 8), ELearnInput::NotText, "this is not a text file: line 2 holds the control character U+0000"},
      {"\x89PNG\r\n\x1A\n", ELearnInput::NotText, "this is not a text file: line 2 holds the control character U+001A"},
      {"Anna\n" + longest + "b\n", ELearnInput::TooLong, "line 2 is 1001 characters long; an example may have at most 1000"},
  };
  // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining cases when one is read without
  // a throw.
  for (const TCase& c : cases) {
    try {
      ReadExamples(QByteArrayView(c.bytes));
      ADD_FAILURE() << "read: " << c.text.toStdString();
    } catch (const ELearnInput& e) {
      EXPECT_EQ(e.Kind(), c.kind);
      EXPECT_EQ(e.Text().toStdString(), c.text.toStdString());
    }
  }
  // The longest example is read; spaces around a line do not count.
  EXPECT_EQ(ReadExamples(QByteArrayView("  " + longest + "  ")).examples.front().size(), MaxExampleLength);
  // The TooLarge message states the size in bytes. Its limit, 67108864, is 64 × 1024 × 1024.
  EXPECT_EQ(ELearnInput(ELearnInput::TooLarge, 70000000).Text().toStdString(),
            "the list is too large: 70000000 bytes; a list of examples may have at most 67108864");
  // The message works out the excess: 70000 − 65535 = 4465.
  EXPECT_EQ(ELearnInput(ELearnInput::TooManyNodes, 70000, 65535).Text().toStdString(),
            "too many letter contexts for one dictionary: their selector would hold 70000 cases, 4465 more than the 65535 a "
            "node can hold (a lower order makes fewer)");
}
