// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/HintMark.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

TEST(HintMark, HintsAreWrappedForTheTooltip) {
  // At width 20 lines break at spaces, each within 20 characters ("that goes on and on" has 19).
  EXPECT_EQ(WrapHint("a very long hint that goes on and on past the width of the tip", 20),
            "a very long hint\nthat goes on and on\npast the width of\nthe tip");
  // With the default width, CRLF becomes a single line feed.
  EXPECT_EQ(WrapHint("two\r\nlines"), "two\nlines");
}

} // namespace
