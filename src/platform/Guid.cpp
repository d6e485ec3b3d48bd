// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Guid.h"

#include <QUuid>

namespace gs {

namespace {

// Shifting out the low byte first stores data1, data2 and data3 little-endian, whatever the host's
// byte order. data4 is copied as it is.
TGuid FromUuid(const QUuid& id) {
  TGuid g{};
  for (int i = 0; i < 4; ++i) g[i] = std::uint8_t(id.data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) g[4 + i] = std::uint8_t(id.data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) g[6 + i] = std::uint8_t(id.data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) g[8 + i] = id.data4[i];
  return g;
}

} // namespace

TGuid NewGuid() {
  return FromUuid(QUuid::createUuid());
}

// The first three groups print their bytes in reverse, so they read as the integers. The last two
// print in stored order. For example, bytes 78 56 34 12 print as "12345678".
QString GuidToString(const TGuid& g) {
  const auto hex = [&](int from, int to, bool reversed) {
    QString out;
    for (int i = 0; i < to - from; ++i) {
      const int k = reversed ? to - 1 - i : from + i;
      out += QStringLiteral("%1").arg(g[k], 2, 16, QChar(u'0'));
    }
    return out;
  };
  const QString s = u'{' + hex(0, 4, true) + u'-' + hex(4, 6, true) + u'-' + hex(6, 8, true) +
                    u'-' + hex(8, 10, false) + u'-' + hex(10, 16, false) + u'}';
  return s.toUpper();
}

bool GuidFromString(QStringView text, TGuid& guid) {
  QString t = text.toString().trimmed();
  // Braces are added around the bare form before QUuid::fromString parses it.
  if (!t.startsWith(u'{')) t = u'{' + t + u'}';
  const QUuid id = QUuid::fromString(t);
  if (id.isNull() && t.compare(QStringLiteral("{00000000-0000-0000-0000-000000000000}")) != 0) return false;
  guid = FromUuid(id);
  return true;
}

bool IsNullGuid(const TGuid& guid) {
  for (auto b : guid)
    if (b) return false;
  return true;
}

} // namespace gs
