// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineErrors.h"

#include "platform/Text.h"
#include "formats/LangFrm.h"

namespace gs {

EConvertError::EConvertError(const QString& text)
    : EEngineError(QStringLiteral("''%1'' is not a valid integer value").arg(text)) {}

ERecursionError::ERecursionError() : EEngineError(LangMessage(622)) {}

ELineLimitError::ELineLimitError(qint64 limit) : EEngineError(FormatLang(LangMessage(623), {QString::number(limit)})) {}

// StrToIntOpt gives an empty optional when the text is not an integer; the error then quotes the
// text itself.
qint32 ToInteger(const QString& text) {
  const auto value = StrToIntOpt(text);
  if (!value) throw EConvertError(text);
  return *value;
}

namespace {

// The digits of 0..255, each NUL-terminated, made by the compiler: texts of them point at
// static characters and count no references.
struct TSmallIntegers {
  char16_t chars[256][4] = {};
  quint8 sizes[256] = {};
};

// Runs at compile time: each number's digits are collected lowest first and then written in
// reverse. For 205 that gives 5, 0, 2, then "205" with size 3. The loop runs at least once, so 0
// becomes "0". The fourth slot of each row stays zero.
constexpr TSmallIntegers MakeSmallIntegers() {
  TSmallIntegers t;
  for (int i = 0; i < 256; ++i) {
    char16_t digits[3] = {};
    int n = 0;
    for (int v = i; v > 0 || n == 0; v /= 10) digits[n++] = char16_t(u'0' + v % 10);
    for (int k = 0; k < n; ++k) t.chars[i][k] = digits[n - 1 - k];
    t.sizes[i] = quint8(n);
  }
  return t;
}

constexpr TSmallIntegers kSmallIntegers = MakeSmallIntegers();

} // namespace

QString IntegerText(qint32 value) {
  // Negative numbers and numbers from 256 up have no static text and are formatted the ordinary
  // way.
  if (value < 0 || value >= 256) return QString::number(value);
  // fromRawData wraps the static characters without copying them; the table lasts as long as the
  // program, so the text never dangles.
  return QString::fromRawData(reinterpret_cast<const QChar*>(kSmallIntegers.chars[value]), kSmallIntegers.sizes[value]);
}

} // namespace gs
