// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ShellServices.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

TEST(ShellServices, OnlyWebAndMailAddressesAreOpened) {
  const struct { const char* address; bool web; } cases[] = {
      {"https://glossmith.org/help/", true}, {"http://example.org", true}, {"mailto:someone@example.org", true},
      {" https://example.org ", true}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false}, {"ftp://example.org", false}, {"https://", false}, {"", false}, {"mailto:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(QString::fromLatin1(c.address)), c.web) << c.address;
}

} // namespace
