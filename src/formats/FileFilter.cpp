// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/FileFilter.h"

#include "formats/LangFrm.h"

namespace gs {
namespace {

QString Entry(const QString& name, const QString& patterns) {
  // Each entry has the form "<name> (*.qdx)|*.qdx|": the patterns appear once in the visible label
  // and once as the filter proper.
  return FormatLang(QStringLiteral("%s (%s)|%s|"), {name, patterns, patterns});
}

// The names of the kinds are the strings 200 and up, in TFileType order.
QString TypeName(TFileType type) {
  // Kinds count from 1, so ftCollection maps to string 200 and ftIcon to string 206.
  return LangString(TLangSection::Strings, std::uint16_t(200 + int(type) - 1));
}

} // namespace

QString BuildFileFilter(std::span<const TFileType> types, bool allSupported, bool allFiles) {
  QString filter;
  if (allSupported) {
    // The "all supported" entry lists only the three document kinds: "*.qcu; *.qdx; *.qpc".
    const QString patterns = u'*' + FileTypeExtension(ftCollection) + QStringLiteral("; *") +
                             FileTypeExtension(ftDictionary) + QStringLiteral("; *") + FileTypeExtension(ftContainer);
    filter += Entry(LangString(TLangSection::Strings, 211), patterns);
  }
  // The outer loop over kinds makes the filter follow TFileType order, whatever order types has. A
  // kind listed twice in types gets two entries.
  for (int t = ftCollection; t <= ftIcon; ++t)
    for (TFileType member : types)
      if (member == t) filter += Entry(TypeName(member), u'*' + FileTypeExtension(member));
  if (allFiles) filter += Entry(LangString(TLangSection::Strings, 210), QStringLiteral("*.*"));
  return filter;
}

QString BuildFileFilter(std::initializer_list<TFileType> types, bool allSupported, bool allFiles) {
  // The span views the initializer list's array, which lives until the end of this full expression
  // and so covers the call.
  return BuildFileFilter(std::span<const TFileType>(types.begin(), types.size()), allSupported, allFiles);
}

} // namespace gs
