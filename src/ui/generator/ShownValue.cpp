// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ShownValue.h"

#include "formats/LangFrm.h"
#include "model/EO.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace gs {
namespace {

// Indexes of the two placeholder names in the language file's Strings section.
constexpr std::uint16_t kEmptyString = 0, kSpaceString = 1;

QString Bracketed(const QString& name) {
  return u'<' + name + u'>';
}

QString Counted(const QString& name, qint64 count) {
  return Bracketed(name) + QStringLiteral(" (%1)").arg(count);
}

bool HasFolder(const QString& path) {
  return path.contains(u'/') || path.contains(u'\\');
}

} // namespace

// An empty text gets the bracketed empty name; any character other than a plain space ends the
// scan with nothing, so a tab makes the text count as not blank. Three spaces give the bracketed
// space name followed by " (3)".
std::optional<QString> BlankPlaceholder(const QString& text) {
  if (text.isEmpty()) return Bracketed(LangString(TLangSection::Strings, kEmptyString));
  for (QChar c : text)
    if (c != u' ') return std::nullopt;
  return Counted(LangString(TLangSection::Strings, kSpaceString), text.size());
}

// Formats with three fixed decimals, then strips trailing zeros and a bare point: 2.5 gives
// "2.500" and then "2.5", 3.0 gives "3.000", "3." and then "3".
QString ShortDecimal(double value) {
  QString text = QString::number(value, 'f', 3);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

TShownValue ShowParamValue(const QString& ident, const QString& stored, const TEditorOptions& options,
                           const TShownContext& context) {
  // The source starts as the stored value, so the hint shows it unless a branch below replaces it.
  TShownValue shown{stored, false, stored};
  const bool isFile = options.Style() == esFileName || options.Style() == esDirectory;
  // An empty String parameter with a loaded list stands for that list: a list titled Words with
  // 120 lines shows as "<Words> (120)", and the hint names the list file.
  if (SameText(ident, u"String") && stored.isEmpty() && context.listLoaded) {
    // The generator feeds the list into the parameter: the value stands for the whole list.
    shown.source = context.listFile;
    shown.text = Counted(context.listTitle, context.listLines);
    shown.placeholder = true;
    return shown;
  }
  if (SameText(ident, u"ListFile") && stored.isEmpty()) shown.text = context.listFile;
  else if (isFile && !stored.isEmpty()) shown.text = ExpandRelative(context.masterFolder + u'/', stored);
  else shown.text = options.DisplayConstant(stored);

  // The blank test runs on the text after expansion, so an empty ListFile with no program list
  // file still gets the empty placeholder.
  if (std::optional<QString> blank = BlankPlaceholder(shown.text)) {
    shown.text = *blank;
    shown.placeholder = true;
  } else if ((isFile || SameText(ident, u"ListFile")) && HasFolder(shown.text) && context.fits &&
             !context.fits(shown.text)) {
    shown.source = shown.text;
    shown.text = Bracketed(context.titleOf ? context.titleOf(shown.text) : ExtractFileName(shown.text));
    shown.placeholder = true;
  }
  return shown;
}

std::optional<QString> SteppedValue(const TEditorOptions& options, const QString& value, int delta) {
  if (options.Style() == esInteger) {
    const std::optional<qint32> number = StrToIntOpt(value);
    if (!number) return std::nullopt;
    // In 64 bits: stepping past a 32-bit bound cannot overflow before the wrap test.
    const qint64 next = qint64(*number) + delta;
    if (next > options.Maximal()) return QString::number(options.Minimal());
    if (next < options.Minimal()) return QString::number(options.Maximal());
    return QString::number(next);
  }
  const TPickList& picks = options.PickList();
  if (options.Fixed() && picks.Count() > 0) {
    int next = picks.IndexOf(value) + delta;
    // Past the last entry the step goes to the first, and before the first it goes to the last.
    if (next >= picks.Count()) next = 0;
    else if (next < 0) next = picks.Count() - 1;
    return picks[next];
  }
  // A free-text or non-fixed value comes back unchanged rather than as nothing.
  return value;
}

} // namespace gs
