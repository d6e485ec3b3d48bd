// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextDecode.h"

#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace gs {
namespace {

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian) {
  // Stateless: each call decodes on its own, with no state carried from an earlier call.
  QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                         QStringConverter::Flag::Stateless);
  return decoder(bytes);
}

} // namespace

TDecodedText DecodeText(QByteArrayView bytes) {
  TDecodedText result;
  // Compares the leading bytes with a byte-order mark; input shorter than the mark never matches.
  const auto starts = [&](std::initializer_list<unsigned char> mark) {
    if (bytes.size() < qsizetype(mark.size())) return false;
    qsizetype i = 0;
    for (unsigned char b : mark)
      if (static_cast<unsigned char>(bytes[i++]) != b) return false;
    return true;
  };
  // The three mark bytes are skipped; result.encoding is not set on this path.
  if (starts({0xEF, 0xBB, 0xBF})) {
    result.hadMark = true;
    result.text = QString::fromUtf8(bytes.sliced(3));
    return result;
  }
  if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
    // FE FF marks big-endian and FF FE little-endian; both mark bytes are dropped before decoding.
    const bool big = starts({0xFE, 0xFF});
    result.hadMark = true;
    result.encoding = big ? TTextEncoding::Utf16BE : TTextEncoding::Utf16LE;
    result.text = DecodeUtf16(bytes.sliced(2), big);
    return result;
  }
  // Without a mark, input that decodes as UTF-8 without error is taken as UTF-8, which includes
  // plain ASCII; any invalid sequence sends the whole input through AnsiToUnicode instead.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) {
    result.text = std::move(text);
    return result;
  }
  result.encoding = TTextEncoding::Ansi;
  result.text = AnsiToUnicode(bytes);
  return result;
}

QByteArray EncodeText(QStringView text, TTextEncoding encoding) {
  switch (encoding) {
  case TTextEncoding::Ansi:
    return UnicodeToAnsi(text);
  case TTextEncoding::Utf8:
    // UTF-8 is always written with its mark, so DecodeText reports hadMark for the result.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  case TTextEncoding::Utf16LE:
  case TTextEncoding::Utf16BE: {
    const bool big = encoding == TTextEncoding::Utf16BE;
    // WriteBom puts the mark for the chosen byte order first, so DecodeText takes its mark branch
    // on the result.
    QStringEncoder encoder(big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::WriteBom);
    return encoder(text);
  }
  }
  // Reached only for a value outside the enumerators, which gives empty bytes.
  return {};
}

} // namespace gs
