// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EO.h"

#include "platform/Text.h"
#include "formats/FileFilter.h"
#include "formats/LangFrm.h"

#include <algorithm>
#include <atomic>

namespace gs {

// ---- TPickList

int TPickList::IndexOf(QStringView text) const {
  // Linear scan with SameText, so the first item equal to the text apart from case wins. The
  // result is an index into m_items, or -1.
  for (int i = 0; i < m_items.size(); ++i)
    if (SameText(m_items[i], text)) return i;
  return -1;
}

void TPickList::SetItems(const QStringList& items) {
  // Setting the same list again skips Changed, so the owner does not re-correct its default and
  // does not raise the options revision.
  if (items == m_items) return;
  m_items = items;
  // Changed calls OnChange when one is set. In TEditorOptions that callback is Recorrect, so each
  // change of the items re-corrects the default.
  Changed();
}

void TPickList::Add(const QString& item) {
  m_items.append(item);
  Changed();
}

void TPickList::Delete(int index) {
  m_items.removeAt(index);
  Changed();
}

void TPickList::Clear() {
  if (m_items.isEmpty()) return;
  m_items.clear();
  Changed();
}

QString TPickList::Text() const {
  QString text;
  // Every item gets a CR LF, including the last. For example, {"a","b"} gives "a\r\nb\r\n". This
  // is the form WriteTo stores.
  for (const QString& item : m_items) text += item + QStringLiteral("\r\n");
  return text;
}

QStringList TPickList::SplitLinesOf(QStringView text) {
  return SplitLines(text);
}

// ---- TEditorOptions

namespace {
// A process-wide counter shared by all options objects. It starts at 1 and only grows, so a
// revision read earlier is always smaller than one read after any Touch.
std::atomic<quint64> g_optionsRevision{1};
} // namespace

quint64 OptionsRevision() {
  return g_optionsRevision.load(std::memory_order_acquire);
}

void TEditorOptions::Touch() {
  // The acq_rel increment pairs with the acquire load in OptionsRevision. A reader that sees the
  // new number also sees the options change made before it.
  g_optionsRevision.fetch_add(1, std::memory_order_acq_rel);
}

TEditorOptions::TEditorOptions(TEditorStyle style) : m_style(style) {
  // The pick list reports each change through this lambda, which captures this. Because
  // TEditorOptions cannot be copied, the captured pointer stays with its owner.
  m_pickList.OnChange = [this] { Recorrect(); };
  // The default starts as the corrected empty text. For esInteger, "" becomes "0" and stays inside
  // 0..100. For esDirectory it becomes "\\".
  m_default.SetCurrentText(Correct(QString()));
}

void TEditorOptions::Recorrect() {
  Touch();
  // Corrects the default in the current language against the new rules, so it always stays a text
  // that Correct would accept.
  m_default.SetCurrentText(Correct(m_default.DisplayText()));
}

void TEditorOptions::SetStyle(TEditorStyle style) {
  if (style == m_style) return;
  Touch();
  m_style = style;
  // A style change starts from the corrected empty text rather than keeping the old default,
  // because the old default may be invalid under the new style.
  m_default.SetCurrentText(Correct(QString()));
}

void TEditorOptions::SetFixed(bool fixed) {
  if (fixed == m_fixed) return;
  m_fixed = fixed;
  Recorrect();
}

void TEditorOptions::SetFilter(const QString& filter) {
  // Filter, exclusion and maximum length only apply to esString. For the other styles these
  // setters change nothing, and the Effective* functions supply fixed rules instead.
  if (filter == m_filter || m_style != esString) return;
  m_filter = filter;
  Recorrect();
}

void TEditorOptions::SetExclude(bool exclude) {
  if (exclude == m_exclude || m_style != esString) return;
  m_exclude = exclude;
  Recorrect();
}

void TEditorOptions::SetMaxLength(qint32 maxLength) {
  if (maxLength == m_maxLength || m_style != esString) return;
  m_maxLength = maxLength;
  Recorrect();
}

void TEditorOptions::SetMinimal(qint32 minimal) {
  if (minimal == m_minimal) return;
  m_minimal = minimal;
  // Raising the minimal above the maximal drags the maximal up with it, so Minimal <= Maximal
  // always holds. For example, with 0..100, SetMinimal(150) gives 150..150.
  if (m_minimal > m_maximal) m_maximal = m_minimal;
  Recorrect();
}

void TEditorOptions::SetMaximal(qint32 maximal) {
  if (maximal == m_maximal) return;
  m_maximal = maximal;
  if (m_maximal < m_minimal) m_minimal = m_maximal;
  Recorrect();
}

void TEditorOptions::Assign(const TEditorOptions& source) {
  if (&source == this) return;
  // Touch is called directly because most fields below are copied without Recorrect.
  Touch();
  m_style = source.m_style;
  // The copied default is kept as it is: the items arrive without re-correction.
  auto onChange = std::move(m_pickList.OnChange);
  m_pickList.SetItems(source.m_pickList.Items());
  // Restoring the callback means later edits to this pick list re-correct this object's default
  // again.
  m_pickList.OnChange = std::move(onChange);
  m_fixed = source.m_fixed;
  m_aliasList.AssignFrom(source.m_aliasList);
  m_default.AssignFrom(source.m_default);
  m_filter = source.m_filter;
  m_exclude = source.m_exclude;
  m_maxLength = source.m_maxLength;
  m_minimal = source.m_minimal;
  m_maximal = source.m_maximal;
  m_fileDescription.AssignFrom(source.m_fileDescription);
  m_fileMask = source.m_fileMask;
}

namespace {
// Characters one component of a file or folder name may not hold. "/" and "\\" separate the
// components (either is read), so they pass; NUL is refused by the filter's caller.
constexpr char16_t kPathForbidden[] = u"*?\"<>|";
}

// The string style returns a view of m_filter, which is valid only until m_filter changes. The
// other styles return views of literals, which live for the whole program.
QStringView TEditorOptions::EffectiveFilterView() const {
  switch (m_style) {
  case esString: return m_filter;
  case esInteger: return u"0123456789-";
  // esFileName and esDirectory use a list of forbidden characters. EffectiveExclude returns true
  // for them, so it acts as a deny list.
  default: return kPathForbidden;
  }
}

bool TEditorOptions::EffectiveExclude() const {
  switch (m_style) {
  case esString: return m_exclude;
  case esInteger: return false;
  default: return true;
  }
}

qint32 TEditorOptions::EffectiveMaxLength() const {
  switch (m_style) {
  case esString: return m_maxLength;
  case esInteger: return 11;
  default: return 0;
  }
}

namespace {

// Upper case of one character, with ASCII done inline: filters are mostly ASCII. A character
// beyond ASCII never folds onto an ASCII one: "ı" and "ſ" would pass as I and S, and an
// identifier holding them would not survive its 8-bit file record.
inline char16_t Upper(char16_t c) {
  if (c < 128) return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
  const char16_t upper = QChar::toUpper(c);
  // If the upper case of a non-ASCII character is ASCII, the character itself is kept. The
  // comparison then never matches it against an ASCII filter character.
  return upper < 128 ? c : upper;
}

} // namespace

// Compares character by character, so that values are checked without building strings.
bool TEditorOptions::PassesFilter(QStringView text, bool upperCase) const {
  // Empty text always passes, and so does any text under a string style with no filter.
  if (text.isEmpty() || (m_style == esString && m_filter.isEmpty())) return true;
  if ((m_style == esFileName || m_style == esDirectory) && text.contains(QChar(0))) return false;
  if (m_style == esInteger) {
    // The usual integer text passes without the general loop: digits and "-" are their own
    // upper case.
    const auto plain = [](QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u'-'; };
    // Integer text made only of digits and "-" matches the integer filter outright. Any other
    // character falls through to the loop, which rejects it.
    if (std::all_of(text.begin(), text.end(), plain)) return true;
  }
  const QStringView filter = EffectiveFilterView();
  if (filter.isEmpty()) return true;
  const bool exclude = EffectiveExclude();
  for (QChar ch : text) {
    const char16_t c = upperCase ? Upper(ch.unicode()) : ch.unicode();
    bool found = false;
    for (QChar f : filter) {
      if ((upperCase ? Upper(f.unicode()) : f.unicode()) == c) {
        found = true;
        break;
      }
    }
    // In include mode, a character that is not found fails. In exclude mode, a found one fails.
    // For example, with the filter "(),«»" and exclusion on, "a(b" fails at "(".
    if (found == exclude) return false;
  }
  return true;
}

QString TEditorOptions::FilteredDefault() const {
  QString out;
  // Each character of the default is tested on its own, so characters that fail are dropped and
  // the rest stay in order.
  for (QChar ch : m_default.DisplayText())
    if (PassesFilter(QStringView(&ch, 1))) out += ch;
  return out;
}

QString TEditorOptions::Correct(const QString& input) const {
  // Finds the first CR that is directly followed by LF and cuts the text there. "ab\r\ncd" becomes
  // "ab", while a lone CR, as in "a\rb", is kept.
  qsizetype crlf = input.indexOf(u'\r');
  while (crlf >= 0 && (crlf + 1 >= input.size() || input[crlf + 1] != u'\n')) crlf = input.indexOf(u'\r', crlf + 1);
  QString text = crlf < 0 ? input : input.left(crlf);
  if (!m_fixed) return CorrectUnfixed(std::move(text));
  // A match is returned as typed, not in the item's case, because IndexOf ignores case.
  if (m_pickList.IndexOf(text) >= 0) return text;
  if (m_pickList.Count() == 0) return {};
  const QString def = m_default.DisplayText();
  // Order of fallbacks: the empty text if the list is empty, then the default if it is on the
  // list, else the first item.
  return m_pickList.IndexOf(def) >= 0 ? def : m_pickList[0];
}

QString TEditorOptions::CorrectUnfixed(QString text) const {
  // A free string needs no correction.
  if (m_style == esString && m_maxLength <= 0 && m_filter.isEmpty()) return text;
  const qint32 maxLength = EffectiveMaxLength();
  if (maxLength > 0 && text.size() > maxLength) text = m_default.DisplayText().left(maxLength);
  // A text that fails the filter is replaced by the default's passing characters, not by a
  // filtered copy of itself.
  if (!PassesFilter(text)) text = FilteredDefault();
  if (m_style == esInteger) {
    qsizetype zeros = 0;
    while (zeros < text.size() && text[zeros] == u'0') ++zeros;
    if (zeros > 0) text.remove(0, zeros);  // removing nothing would still copy a shared text
    // Leading zeros are dropped and an all-zero text becomes "0". For example, "007" becomes "7"
    // and "000" becomes "0".
    if (text.isEmpty()) text = QStringLiteral("0");
    const auto number = StrToIntOpt(text);
    if (!number) return QString::number(m_minimal);
    if (*number < m_minimal) return QString::number(m_minimal);
    // Out-of-range numbers are clamped. With 1..100, "250" becomes "100" and "0" becomes "1". A
    // text StrToIntOpt cannot read becomes the minimal.
    if (*number > m_maximal) return QString::number(m_maximal);
    return text;
  }
  if (m_style == esDirectory) {
    // Folder texts end in exactly one separator, of the kind the path uses ("/" typed on this
    // system, "\\" in the stored form of older files).
    const QChar separator = text.contains(u'/') && !text.contains(u'\\') ? u'/' : u'\\';
    while (!text.isEmpty() && (text.back() == u'\\' || text.back() == u'/')) text.chop(1);
    // Trailing separators are collapsed into one. "C:/a//" becomes "C:/a/", "a\\b/" becomes
    // "a\\b\\", and "" becomes "\\".
    text += separator;
  }
  return text;
}

void TEditorOptions::ValidateText(const QString& text) const {
  if (m_fixed) {
    // A fixed list only checks membership, ignoring case. Length, filter and limits are not
    // checked.
    if (m_pickList.IndexOf(text) < 0) throw EEOException(this, text, 0);
    return;
  }
  const qint32 maxLength = EffectiveMaxLength();
  // Length (code 2) is tested before the filter (code 1), so a text that is both too long and
  // filtered out reports code 2.
  if (maxLength > 0 && text.size() > maxLength) throw EEOException(this, text, 2);
  if (!PassesFilter(text)) throw EEOException(this, text, 1);
  if (m_style != esInteger) return;
  const auto number = StrToIntOpt(text);
  if (!number) throw EEOException(this, text, 3);
  if (*number < m_minimal) throw EEOException(this, text, 4);
  if (*number > m_maximal) throw EEOException(this, text, 5);
}

QString EOMessage(const EEOException& error) {
  const TEditorOptions* o = error.Options();
  const QString& value = error.Value();
  switch (error.Code()) {
  case 0:
    // Every message has fallbacks for options that are null, so it can still be formatted from the
    // value alone.
    return FormatLang(LangMessage(610), {value, o ? o->PickList().Items().join(QStringLiteral(", ")) : QString()});
  case 1:
    if (o && o->EffectiveExclude()) return FormatLang(LangMessage(612), {value, o->EffectiveFilter()});
    return FormatLang(LangMessage(613), {value, o ? o->EffectiveFilter() : QString()});
  case 2:
    return FormatLang(LangMessage(611), {value, QString::number(o ? o->EffectiveMaxLength() : 0)});
  case 3:
    return FormatLang(LangMessage(614), {value});
  case 4:
  case 5: {
    // The value is re-read with StrToIntDef, so the message shows the number without leading
    // zeros. A text it cannot read shows as 0.
    const QString number = QString::number(StrToIntDef(value, 0));
    const qint32 limit = o ? (error.Code() == 4 ? o->Minimal() : o->Maximal()) : 0;
    return FormatLang(LangMessage(error.Code() == 4 ? 615 : 616), {number, QString::number(limit)});
  }
  }
  // An unknown code falls back to the rejected value itself.
  return value;
}

QString TEditorOptions::DisplayConstant(const QString& text) const {
  const int index = m_pickList.IndexOf(text);
  if (index < 0) return text;
  const QString aliases = m_aliasList.DisplayText();
  // The aliases hold one line per pick item, in the same order. Having fewer CRs than the index
  // means that item cannot have a line, so the text is returned unchanged.
  if (aliases.count(u'\r') < index) return text;
  QStringList pieces;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= aliases.size(); ++i) {
    // Splits at CR or LF and drops empty pieces, so a CR LF pair yields no blank piece. For
    // example, "Yes\r\nNo" at index 1 gives "No".
    if (i < aliases.size() && aliases[i] != u'\r' && aliases[i] != u'\n') continue;
    if (i > start) pieces.append(aliases.mid(start, i - start));
    start = i + 1;
  }
  return index < pieces.size() ? pieces[index] : text;
}

QString TEditorOptions::DialogFilter() const {
  return m_fileDescription.DisplayText() + u'|' + m_fileMask;
}

void TEditorOptions::SetFileFilter(QStringView filter) {
  // Expects "description|mask". Empty parts are skipped, later parts are ignored, and a missing
  // part leaves its field as it was.
  const QList<QStringView> pieces = filter.split(u'|', Qt::SkipEmptyParts);
  if (pieces.size() > 0) m_fileDescription.SetEnglishText(pieces[0].toString());
  if (pieces.size() > 1) m_fileMask = pieces[1].toString();
}

bool TEditorOptions::AllowsChar(QChar ch) const {
  switch (ch.unicode()) {
  // These control codes always pass, whatever the filter says.
  case 1: case 3: case 8: case 22: case 24: case 26: return true;
  default: return PassesFilter(QStringView(&ch, 1));
  }
}

bool TEditorOptions::AllowsText(QStringView text) const {
  // Pasted text is compared without upper-casing, so case matters here. AllowsChar, by contrast,
  // compares upper-cased forms.
  return PassesFilter(text, false);
}

} // namespace gs

// ---- The options record

namespace gs {

void TEditorOptions::ReadFrom(TStreamReader& stream, quint8 formatVersion, TVersion version) {
  // Fields are read in the order WriteTo writes them. Any other order would misread the record.
  Touch();
  ReadLangStr(stream, formatVersion, m_default);
  // Items arrive as stored: reading does not correct the default.
  auto onChange = std::move(m_pickList.OnChange);
  m_pickList.SetText(stream.ReadWideText());
  m_pickList.OnChange = std::move(onChange);
  m_fixed = stream.ReadU8() != 0;
  if (m_fixed) {
    // Only records of version 1.1 or later carry the alias list. A fixed record has no style byte,
    // so the style and the limits keep their previous values.
    if (CompareVersion(version, {1, 1}) >= 0) ReadLangStr(stream, formatVersion, m_aliasList);
    return;
  }
  const qint64 stylePosition = stream.Position();
  const quint8 style = stream.ReadU8();
  // A style byte above esDirectory is reported at the position of that byte, before it is stored
  // in m_style.
  if (style > esDirectory) stream.FailAt(stylePosition);
  m_style = TEditorStyle(style);
  switch (m_style) {
  case esString:
    m_maxLength = stream.ReadI32();
    m_filter = stream.ReadWideText();
    m_exclude = stream.ReadU8() != 0;
    break;
  case esInteger:
    m_minimal = stream.ReadI32();
    m_maximal = stream.ReadI32();
    break;
  case esFileName:
    // Records before format 2 hold the description and the mask as one "description|mask" text,
    // which SetFileFilter splits.
    if (formatVersion < 2) {
      m_fileDescription.Clear();
      SetFileFilter(stream.ReadWideText());
    } else {
      m_fileDescription.ReadFrom(stream);
      m_fileMask = stream.ReadWideText();
    }
    break;
  case esDirectory:
    break;
  }
}

void TEditorOptions::WriteTo(TStreamWriter& stream) const {
  m_default.WriteTo(stream);
  stream.WriteWideText(m_pickList.Text());
  stream.WriteU8(m_fixed ? 1 : 0);
  if (m_fixed) {
    // The alias list is always written, so a record written here is read back as version 1.1 or
    // later.
    m_aliasList.WriteTo(stream);
    return;
  }
  stream.WriteU8(m_style);
  switch (m_style) {
  case esString:
    stream.WriteI32(m_maxLength);
    stream.WriteWideText(m_filter);
    stream.WriteU8(m_exclude ? 1 : 0);
    break;
  case esInteger:
    stream.WriteI32(m_minimal);
    stream.WriteI32(m_maximal);
    break;
  case esFileName:
    m_fileDescription.WriteTo(stream);
    stream.WriteWideText(m_fileMask);
    break;
  case esDirectory:
    break;
  }
}

// ---- The standard options

namespace {
std::unique_ptr<TStdOptions> g_stdOptions;

// The setters keep Minimal <= Maximal while both are set. The default is stored without
// correction.
std::unique_ptr<TEditorOptions> IntegerOptions(qint32 minimal, qint32 maximal, const QString& def) {
  auto o = std::make_unique<TEditorOptions>(esInteger);
  o->SetMaximal(maximal);
  o->SetMinimal(minimal);
  o->SetDefault(def);
  return o;
}

std::unique_ptr<TEditorOptions> FixedOptions(const QStringList& items) {
  auto o = std::make_unique<TEditorOptions>(esString);
  o->PickList().SetItems(items);
  // The items are set first so that SetFixed's Recorrect chooses from them. The empty default is
  // not on the list, so it becomes the first item, for example "True".
  o->SetFixed(true);
  return o;
}

} // namespace

void CreateStdOptions() {
  auto s = std::make_unique<TStdOptions>();
  s->eoString = std::make_unique<TEditorOptions>(esString);
  s->eoChar = std::make_unique<TEditorOptions>(esString);
  s->eoChar->SetMaxLength(1);
  s->eoInteger = IntegerOptions(INT32_MIN, INT32_MAX, QStringLiteral("0"));
  s->eoCardinal = IntegerOptions(0, INT32_MAX, QStringLiteral("0"));
  s->eoNatural = IntegerOptions(1, INT32_MAX, QStringLiteral("1"));
  s->eoRange = IntegerOptions(1, INT32_MAX, QStringLiteral("100"));
  s->eoRating = IntegerOptions(0, 5, QStringLiteral("0"));
  s->eoBoolean = FixedOptions({QStringLiteral("True"), QStringLiteral("False")});
  s->eoMinMax = FixedOptions({QStringLiteral("Minimal"), QStringLiteral("Maximal")});
  s->eoLengthPosition = FixedOptions({QStringLiteral("Length"), QStringLiteral("Position")});
  s->eoWordSpacer = FixedOptions({QStringLiteral("Word"), QStringLiteral("Spacer")});
  s->eoLanguage = std::make_unique<TEditorOptions>(esString);
  // eoLanguage is not fixed, so these items are only suggestions. The default is stored as given.
  s->eoLanguage->PickList().SetItems({QStringLiteral("1033"), QStringLiteral("1049")});
  s->eoLanguage->SetDefault(QStringLiteral("1033"));
  s->eoLinkIdent = std::make_unique<TEditorOptions>(esString);
  s->eoLinkIdent->SetFilter(QStringLiteral("(),«»"));
  s->eoLinkIdent->SetExclude(true);
  s->eoFileName = std::make_unique<TEditorOptions>(esFileName);
  s->eoVarIdent = std::make_unique<TEditorOptions>(esString);
  s->eoArrayIdent = std::make_unique<TEditorOptions>(esString);
  // The options are published before ApplyStdOptionsLanguage, because that function reaches them
  // through StdOptions.
  g_stdOptions = std::move(s);
  ApplyStdOptionsLanguage();
}

void FreeStdOptions() {
  g_stdOptions.reset();
}

TStdOptions& StdOptions() {
  // Dereferences the global without checking it.
  return *g_stdOptions;
}

void ApplyStdOptionsLanguage() {
  TStdOptions& s = StdOptions();
  const auto aliases = [](TEditorOptions& o, std::uint16_t id) {
    o.AliasList().SetCurrentText(LangString(TLangSection::Strings, id));
  };
  aliases(*s.eoBoolean, 2600);
  aliases(*s.eoLengthPosition, 2601);
  aliases(*s.eoMinMax, 2602);
  aliases(*s.eoWordSpacer, 2603);
  // The file-name options get the text-file filter built for the current language.
  s.eoFileName->SetFileFilter(BuildFileFilter({ftText}, false, false));
}

} // namespace gs
