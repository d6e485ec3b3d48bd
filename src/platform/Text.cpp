// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Text.h"

#include <QLocale>
#include <algorithm>

namespace gs {

namespace {

// Whether the locale upper-cases the ASCII letters as ASCII does (a Turkish one makes "i" into
// "İ"); found once for each locale a thread meets.
bool PlainAsciiUpper(const QLocale& locale) {
  thread_local QLocale known(QLocale::C);
  thread_local bool plain = true;
  if (locale != known) {
    known = locale;
    plain = locale.toUpper(QStringLiteral("abcdefghijklmnopqrstuvwxyz")) == QLatin1String("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  }
  return plain;
}

// Equal after folding the case of each character, pairs of UTF-16 units taken whole (Qt's
// comparison without case folds one unit at a time and misses the letters beyond the first
// plane).
char32_t NextCodePoint(QStringView text, qsizetype& i) {
  const char16_t unit = text[i++].unicode();
  if (QChar::isHighSurrogate(unit) && i < text.size() && QChar::isLowSurrogate(text[i].unicode()))
    return QChar::surrogateToUcs4(unit, text[i++].unicode());
  return unit;
}

bool SameFolded(QStringView a, QStringView b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (QChar::toCaseFolded(NextCodePoint(a, i)) != QChar::toCaseFolded(NextCodePoint(b, j))) return false;
  return i == a.size() && j == b.size();
}

} // namespace

QString UpperCase(QStringView text) {
  // ASCII, the bulk of list lines, needs no locale when the locale agrees with ASCII.
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 128;
  const QLocale locale;
  if (!ascii || !PlainAsciiUpper(locale)) return locale.toUpper(text.toString());
  QString upper = text.toString();
  for (QChar& c : upper)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return upper;
}

QString LowerCase(QStringView text) {
  return QLocale().toLower(text.toString());
}

bool SameText(QStringView a, QStringView b) {
  // Qt folds case one UTF-16 unit at a time, so texts of other lengths never match.
  if (a.size() != b.size()) return false;
  // ASCII letters fold by one bit; the first other character hands over to Qt's folding.
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x == y) continue;
    if ((x | y) >= 0x80) {
      // From the start of this character, not inside a pair.
      const qsizetype from = i > 0 && QChar::isHighSurrogate(a[i - 1].unicode()) ? i - 1 : i;
      return SameFolded(a.sliced(from), b.sliced(from));
    }
    const char16_t lx = x | 0x20;
    if (lx != (y | 0x20) || lx < u'a' || lx > u'z') return false;
  }
  return true;
}

int CompareText(QStringView a, QStringView b) {
  // ASCII folds to lower case in place; from the first other character on, Qt's folding
  // decides (the prefix before it compared equal under either).
  const qsizetype n = std::min(a.size(), b.size());
  const char16_t* p = a.utf16();
  const char16_t* q = b.utf16();
  for (qsizetype i = 0; i < n; ++i) {
    char16_t x = p[i], y = q[i];
    if ((x | y) >= 0x80) return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive);
    if (x >= u'A' && x <= u'Z') x += 32;
    if (y >= u'A' && y <= u'Z') y += 32;
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::optional<qint32> StrToIntOpt(QStringView text) {
  // Short plain decimals, by far the most common, need no more than this.
  if (!text.isEmpty() && text.size() <= 9) {
    qint32 value = 0;
    bool plain = true;
    for (QChar c : text) {
      const char16_t u = c.unicode();
      if (u < u'0' || u > u'9') {
        plain = false;
        break;
      }
      value = value * 10 + (u - u'0');
    }
    if (plain) return value;
  }
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int base = 10;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return std::nullopt;
  qint64 value = 0;
  for (; i < n; ++i) {
    const char16_t ch = text[i].unicode();
    int digit;
    if (ch >= u'0' && ch <= u'9') digit = ch - u'0';
    else if (base == 16 && ch >= u'a' && ch <= u'f') digit = ch - u'a' + 10;
    else if (base == 16 && ch >= u'A' && ch <= u'F') digit = ch - u'A' + 10;
    else return std::nullopt;
    value = value * base + digit;
    if (value > qint64(1) << 32) return std::nullopt;
  }
  if (base == 16) {
    // Hexadecimal denotes the 32-bit pattern: $FFFFFFFF is -1.
    if (value > 0xFFFFFFFFLL) return std::nullopt;
    qint32 bits = static_cast<qint32>(static_cast<quint32>(value));
    return negative ? static_cast<qint32>(0u - static_cast<quint32>(bits)) : bits;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<qint32>(value);
}

qint32 StrToIntDef(QStringView text, qint32 fallback) {
  return StrToIntOpt(text).value_or(fallback);
}

QStringList SplitLines(QStringView text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text[i];
    if (ch != u'\r' && ch != u'\n') continue;
    lines.append(text.sliced(start, i - start).toString());
    if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.sliced(start).toString());
  return lines;
}

QStringView UpToNul(QStringView text) {
  // Most texts written are short: a plain scan beats the library's vectorised search there.
  if (text.size() > 64) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.first(nul);
  }
  const QChar* nul = std::find(text.begin(), text.end(), QChar(0));
  return text.first(nul - text.begin());
}

namespace {

// The number a text stands for when it is made of digits and "-" only.
bool WholeNumber(QStringView text, qint64& value) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (!(c >= u'0' && c <= u'9') && c != u'-') return false;
  bool ok = false;
  value = text.toLongLong(&ok);
  return ok;
}

} // namespace

int CompareLatinNoCase(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
    if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool NumbersFirstLess(QStringView a, QStringView b) {
  qint64 x = 0, y = 0;
  const bool numberA = WholeNumber(a, x), numberB = WholeNumber(b, y);
  if (numberA != numberB) return numberA;
  if (numberA && x != y) return x < y;
  return CompareLatinNoCase(a, b) < 0;
}

void AppendUtf8(QByteArray& out, QStringView text) {
  const qsizetype start = out.size();
  out.resize(start + text.size() * 3);  // every code unit takes at most three bytes
  auto* to = reinterpret_cast<unsigned char*>(out.data()) + start;
  const char16_t* from = reinterpret_cast<const char16_t*>(text.utf16());
  const char16_t* const end = from + text.size();
  while (from < end) {
    const char32_t c = *from++;
    if (c < 0x80) {
      *to++ = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      *to++ = static_cast<unsigned char>(0xC0 | (c >> 6));
      *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c < 0xDC00 && from < end && *from >= 0xDC00 && *from < 0xE000) {
      const char32_t u = 0x10000 + ((c - 0xD800) << 10) + (*from++ - 0xDC00);
      *to++ = static_cast<unsigned char>(0xF0 | (u >> 18));
      *to++ = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F));
      *to++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
      *to++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    } else {
      const char32_t u = c >= 0xD800 && c < 0xE000 ? 0xFFFD : c;
      *to++ = static_cast<unsigned char>(0xE0 | (u >> 12));
      *to++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
      *to++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    }
  }
  out.resize(to - reinterpret_cast<unsigned char*>(out.data()));
}

} // namespace gs
