// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ShellServices.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace gs;

namespace {

TEST(ShellServices, OnlyWebAndMailAddressesAreOpened) {
  // Only http, https and mailto addresses with something after the scheme pass; surrounding spaces
  // are ignored, while local paths, other schemes and empty text are refused.
  const struct { const char* address; bool web; } cases[] = {
      {"https://glossmith.org/help/", true}, {"http://example.org", true}, {"mailto:someone@example.org", true},
      {" https://example.org ", true}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false}, {"ftp://example.org", false}, {"https://", false}, {"", false}, {"mailto:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(QString::fromLatin1(c.address)), c.web) << c.address;
}

// The desktop's opener as a script in a folder of its own, which is the whole PATH while the
// test runs: it notes the address it was given and ends with the exit status of the case.
class FakeOpener {
public:
  // PATH and BROWSER are saved so the destructor can restore them.
  explicit FakeOpener(const char* body) : m_path(qgetenv("PATH")), m_browser(qgetenv("BROWSER")) {
    QDir(m_dir.path()).mkdir(QStringLiteral("bin"));
    // With no body no script is written, so the bin folder is empty and no opener can be found.
    if (body) {
      QFile script(m_dir.filePath(QStringLiteral("bin/xdg-open")));
      script.open(QIODevice::WriteOnly);
      // The script writes its first argument into the "given" file, then runs the case's body,
      // whose exit status ends it.
      script.write(QByteArray("#!/bin/sh\necho \"$1\" > '") + Given().toUtf8() + "'\n" + body + "\n");
      script.close();
      script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    // PATH becomes only this bin folder, so the fake script is the only opener found; BROWSER is
    // unset for the test.
    qputenv("PATH", m_dir.filePath(QStringLiteral("bin")).toUtf8());
    qunsetenv("BROWSER");
  }
  ~FakeOpener() {
    qputenv("PATH", m_path);
    // qgetenv gives a null array when the variable was unset, and only then is BROWSER left unset.
    if (!m_browser.isNull()) qputenv("BROWSER", m_browser);
  }
  QString Given() const { return m_dir.filePath(QStringLiteral("given")); }
  // Makes an empty index.html and returns its path; the file is closed when the QFile goes out of
  // scope.
  QString Page() const {
    const QString page = m_dir.filePath(QStringLiteral("index.html"));
    QFile file(page);
    file.open(QIODevice::WriteOnly);
    return page;
  }

private:
  QTemporaryDir m_dir;
  QByteArray m_path, m_browser;
};

QString ReadGiven(const FakeOpener& opener) {
  QFile file(opener.Given());
  // trimmed() drops the newline echo adds; a missing file gives an empty string.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

TEST(ShellServices, APageNothingCanShowIsTold) {
  const struct { const char* opener; bool pageThere; bool told; } cases[] = {
      {"exit 0", true, false},   // a program showed it
      {"exit 3", true, true},    // xdg-open found no program for HTML
      {"exit 4", true, true},    // the program it found failed
      {"kill -9 $$", true, true},
      {nullptr, true, true},     // no opener at all
      {"exit 0", false, true},   // no page
  };
  for (const auto& c : cases) {
    const FakeOpener opener(c.opener);
    // Without a page, the path names an .html file that was never made.
    const QString page = c.pageThere ? opener.Page() : opener.Given() + QStringLiteral(".html");
    QObject context;
    bool told = false;
    OpenLocalFileOrTell(page, &context, [&told] { told = true; });
    if (c.told) {
      EXPECT_TRUE(QTest::qWaitFor([&told] { return told; }, 10000)) << c.opener;
    } else {
      // On success, the test waits until the script has run, then 300 ms more so a late report
      // would still be caught.
      ASSERT_TRUE(QTest::qWaitFor([&opener] { return QFile::exists(opener.Given()); }, 10000));
      QTest::qWait(300);
      EXPECT_FALSE(told);
    }
    // The opener was given the page's file URL.
    if (c.opener && c.pageThere) EXPECT_EQ(ReadGiven(opener), QUrl::fromLocalFile(page).toString()) << c.opener;
  }
}

TEST(ShellServices, NothingIsToldOnceTheAskerIsGone) {
  // The opener sleeps 0.2 seconds and then fails with status 3.
  const FakeOpener opener("/bin/sleep 0.2; exit 3");
  auto context = std::make_unique<QObject>();
  bool told = false;
  OpenLocalFileOrTell(opener.Page(), context.get(), [&told] { told = true; });
  // The asker is destroyed while the script still runs, so its failure must not reach the
  // callback.
  context.reset();
  ASSERT_TRUE(QTest::qWaitFor([&opener] { return QFile::exists(opener.Given()); }, 10000));
  // The wait outlasts the sleep, so a report after the failure would have arrived.
  QTest::qWait(500);
  EXPECT_FALSE(told);
}

} // namespace
