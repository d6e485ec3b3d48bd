// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages stay true: every example builds and every run shown prints what the page says,
// and every link between the pages leads somewhere.
#include "FileSupport.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Folder of the English pages, taken from the GLOSSMITH_HELP macro defined for the build.
const QString kHelp = QStringLiteral(GLOSSMITH_HELP "/English");

// A page that cannot be opened records a failure but still returns its (empty) text, so the caller
// carries on to report more.
QString ReadPage(const QString& name) {
  QFile file(QDir(kHelp).filePath(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(file.readAll());
}

QString Unescape(QString text) {
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&#39;"), QStringLiteral("'"));
  // &amp; is replaced last, so an escaped "&amp;lt;" becomes the text "&lt;" and not "<".
  return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

QStringList Pages() {
  // Only .html files, sorted by name so that pages and failures come in the same order on every
  // run.
  return QDir(kHelp).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(Help, TheContentsPageIsWhereHelpContentsLooks) {
  EXPECT_TRUE(QFile::exists(QDir(kHelp).filePath(QStringLiteral("index.html"))));
  EXPECT_TRUE(QFile::exists(QDir(kHelp).filePath(QStringLiteral("style.css"))));
}

TEST(Help, EveryLinkBetweenThePagesLeadsToAPageAndPlace) {
  // Group 1 is the file part before any '#', group 2 the fragment. href="#x" has an empty file
  // part and so points into the page itself.
  const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
  for (const QString& page : Pages()) {
    const QString html = ReadPage(page);
    for (auto it = href.globalMatch(html); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString target = m.captured(1).isEmpty() ? page : m.captured(1);
      // Links starting with http lead outside the help and are not followed.
      if (target.startsWith(QStringLiteral("http"))) continue;
      ASSERT_TRUE(QFile::exists(QDir(kHelp).filePath(target))) << page.toStdString() << " -> " << target.toStdString();
      // A fragment must match an id attribute somewhere in the target page's text.
      if (!m.captured(2).isEmpty())
        EXPECT_TRUE(ReadPage(target).contains(QStringLiteral("id=\"%1\"").arg(m.captured(2))))
            << page.toStdString() << " -> " << m.captured(0).toStdString();
    }
  }
}

// A page's examples in order: `<pre class="file" data-file="NAME">` is written into the page's
// folder; `<pre class="run"><kbd>glossmith ARGS</kbd>` runs there and must end with status 0 and
// print the rest of the block (unless it says data-output="any"). The installed samples are
// read from the build's.
TEST(Help, EveryExampleBuildsAndPrintsWhatThePageShows) {
  // Non-greedy and dot-matches-all, so each block ends at its own </pre> even when it spans lines.
  const QRegularExpression block(QStringLiteral("<pre class=\"(file|run)\"([^>]*)>(.*?)</pre>"),
                                 QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression fileName(QStringLiteral("data-file=\"([^\"]+)\""));
  const QRegularExpression command(QStringLiteral("^<kbd>glossmith ([^<]*)</kbd>\n"));
  int runs = 0;
  for (const QString& page : Pages()) {
    // New folder and home for each page, so files written by one page's examples are not seen by
    // another. Within a page, blocks run in order, so a file block must come before the run that
    // reads it.
    QTemporaryDir folder, home;
    for (auto it = block.globalMatch(ReadPage(page)); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString body = m.captured(3);
      if (m.captured(1) == u"file") {
        const QString name = fileName.match(m.captured(2)).captured(1);
        ASSERT_FALSE(name.isEmpty()) << page.toStdString();
        gs::WriteFile(folder.filePath(name), Unescape(body).toUtf8());
        continue;
      }
      // A run block must start with its command line; the rest of the body after that line is the
      // expected output.
      const QRegularExpressionMatch c = command.match(body);
      ASSERT_TRUE(c.hasMatch()) << page.toStdString() << ": " << body.toStdString();
      QString line = Unescape(c.captured(1));
      // Pages show the installed samples path; runs read the build's samples instead.
      line.replace(QStringLiteral("/usr/share/glossmith/samples/"), QStringLiteral(GLOSSMITH_SAMPLES "/"));
      // Arguments are split at spaces with no quoting, so an argument containing a space cannot be
      // shown in a page.
      const gs::TRun run = gs::RunProgramIn(home.path(), line.split(u' ', Qt::SkipEmptyParts), folder.path());
      ++runs;
      EXPECT_EQ(run.status, 0) << page.toStdString() << ": glossmith " << line.toStdString() << "\n" << run.err.toStdString();
      if (!m.captured(2).contains(QStringLiteral("data-output=\"any\""))) {
        // Output is compared exactly, with the page's HTML escapes undone.
        EXPECT_EQ(run.out, Unescape(body.mid(c.capturedLength()))) << page.toStdString() << ": glossmith " << line.toStdString();
      }
    }
  }
  // Catches a wrong help folder, where the loops would find nothing and pass.
  EXPECT_GT(runs, 0) << "no example found in " << kHelp.toStdString();
}
