// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/IconList.h"

#include "FileSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace gs;

namespace {

TEST(IconList, ReadsOnlySmallRegularFiles) {
  QTemporaryDir dir;
  const QString png = dir.filePath("icon.png");
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(png));
  TIconList icons;
  // A real 16 by 16 PNG gives an icon.
  EXPECT_FALSE(icons.IconOf(png).isNull());
  // A FIFO would block a reader forever; a device never ends; a huge file is no icon.
  const QString fifo = dir.filePath("pipe.ico");
  // mkfifo, from sys/stat.h, makes a named pipe readable and writable by the owner only.
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  EXPECT_TRUE(icons.IconOf(fifo).isNull());
  EXPECT_TRUE(icons.IconOf(QStringLiteral("/dev/zero")).isNull());
  const QString big = dir.filePath("big.png");
  // One byte over kMaxIconBytes is already too big.
  WriteFile(big, QByteArray(int(TIconList::kMaxIconBytes) + 1, 'x'));
  EXPECT_TRUE(icons.IconOf(big).isNull());
  WriteFile(dir.filePath("junk.ico"), "not an image");
  EXPECT_TRUE(icons.IconOf(dir.filePath("junk.ico")).isNull());
  // IconOr gives the file kind's image when the file itself yields none.
  EXPECT_FALSE(icons.IconOr(dir.filePath("junk.ico"), ftCollection).isNull()) << "the kind's image stands in";
}

} // namespace
