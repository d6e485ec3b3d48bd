// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "documents/ColFiles.h"
#include "documents/InsFiles.h"
#include "formats/Exceptions.h"
#include "formats/File.h"
#include "formats/IniFilesEx.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

using namespace gs;

namespace {

// A file system of 256 KB mounted for the test (root only; skipped elsewhere), filled up:
// every new byte meets a full disk.
class FullDisk : public testing::Test {
protected:
  void SetUp() override {
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", m_dir.path()}) != 0)
      GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    m_mounted = true;
  }
  void TearDown() override {
    if (m_mounted) QProcess::execute("umount", {m_dir.path()});
  }
  QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  void Fill() {
    QFile filler(Path("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
  }

  QTemporaryDir m_dir;
  bool m_mounted = false;
};

void SaveLines(const QString& file, int count) {
  TColFile col;
  for (int i = 0; i < count; ++i) col.Add(std::make_unique<TColLine>(QStringLiteral("line %1 of the collection").arg(i), 0, QString(), false, 45000));
  col.SaveToFile(file);
}

} // namespace

// Every kind of writer keeps the old file, reports the failure and leaves no temporary file
// when the disk is full. The new contents are small: a buffered write that failed only at the
// commit replaced the old files with empty ones.
TEST_F(FullDisk, WritersKeepTheOldFile) {
  struct Case {
    const char* name;
    std::function<void(const QString&, bool big)> write;  // raises or returns on failure
    std::function<bool(const QString&)> failedWrite;
  };
  const auto document = [](const QString& file, bool big) { SaveLines(file, big ? 60 : 3); };
  const auto store = [](const QString& file, bool big) {
    return WriteWholeFile(file, [big](TStreamWriter& s) { s.WriteBytes(QByteArray(big ? 2000 : 10, 's')); });
  };
  const auto ini = [](const QString& file, bool big) {
    TIniFileEx settings(file, TTextEncoding::Utf8, true, false);
    for (int i = 0; i < (big ? 60 : 2); ++i) settings.WriteString(u"Section", QStringLiteral("Key%1").arg(i), QStringLiteral("a value of some length"));
    return settings.Save();
  };
  const Case cases[] = {
      {"document", document, [&](const QString& f) {
         try {
           document(f, true);
         } catch (const EFileAccess&) {
           return true;
         }
         return false;
       }},
      {"program-wide store", store, [&](const QString& f) { return !store(f, true); }},
      {"settings", ini, [&](const QString& f) { return !ini(f, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = Path("kept");
    c.write(file, false);
    const QByteArray before = ReadFile(file);
    ASSERT_FALSE(before.isEmpty());
    Fill();
    EXPECT_TRUE(c.failedWrite(file));
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"filler", "kept"}));
    QFile::remove(Path("filler"));
    QFile::remove(file);
  }
}

TEST_F(FullDisk, PackingKeepsTheOldInstaller) {
  QTemporaryDir source;
  const QString document = source.filePath("big.qcu");
  SaveLines(document, 20000);
  SaveLines(source.filePath("small.qcu"), 1);
  Pack(source.filePath("small.qcu"), Path("out.qpi"));
  const QByteArray before = ReadFile(Path("out.qpi"));
  Fill();
  EXPECT_THROW(Pack(document, Path("out.qpi")), EFileAccess);
  EXPECT_EQ(ReadFile(Path("out.qpi")), before);
}
