// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Values.h"

#include "model/Functions.h"
#include "model/Limits.h"
#include "model/Links.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "formats/LangFrm.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace gs {

// ---- TValue

TValue::TValue(TValueKind kind)
    : m_kind(kind), m_function(DefaultFunction()), m_options(StdOptions().eoString.get()) {
  // A function value starts with one argument per parameter of the default function.
  if (kind == vkFunc) RebuildArgs();
}

TValue::~TValue() = default;

// The argument's notices are passed on as this value's own, except while m_updating is set, so
// that a rebuild that gives options to every argument does not raise one notice per argument.
void TValue::Wire(TValue& arg) {
  arg.OnChanging = [this](TValue&) { if (!m_updating) Changing(); };
  arg.OnChange = [this](TValue&) { if (!m_updating) Changed(); };
}

// The argument is wired before the vector takes it, so it reports its changes from the start.
void TValue::AddArg(const QString& name, std::unique_ptr<TValue> value) {
  Wire(*value);
  m_args.push_back({name, std::move(value)});
}

// Assign takes the source's options pointer as well; AssignContent keeps its own and then points
// each argument at its parameter's options.
void TValue::Assign(const TValue& source) {
  if (&source == this) return;
  Changing();
  m_options = source.m_options;
  CopyContent(source);
  Changed();
}

void TValue::AssignContent(const TValue& source) {
  if (&source == this) return;
  Changing();
  CopyContent(source);
  AdoptParamOptions();
  Changed();
}

// A deep copy: each argument is copied by Assign, which keeps the source argument's options, and
// is wired to this value through AddArg.
void TValue::CopyContent(const TValue& source) {
  m_function = source.m_function;
  m_kind = source.m_kind;
  m_text = source.m_text;
  TextChanged();
  m_args.clear();
  for (const TValueItem& item : source.m_args) {
    auto copy = std::make_unique<TValue>();
    copy->Assign(*item.value);
    AddArg(item.name, std::move(copy));
  }
}

void TValue::DropOptions() {
  RepointOptions(StdOptions().eoString.get());
  for (TValueItem& item : m_args) item.value->DropOptions();
}

// Arguments are matched to parameters by name; an argument that is not a parameter of the function
// gets the plain string options. The walk descends through the whole tree.
void TValue::AdoptParamOptions() {
  for (TValueItem& item : m_args) {
    const int param = m_function ? m_function->IndexOfParam(item.name) : -1;
    item.value->RepointOptions(param >= 0 ? m_function->ParamOptions(param) : StdOptions().eoString.get());
    item.value->AdoptParamOptions();
  }
}

// Only the arguments of calls of function are repointed, but the recursion visits every argument.
void TValue::ForgetParamOptions(const TFunction* function) {
  for (TValueItem& item : m_args) {
    if (m_function == function) item.value->RepointOptions(StdOptions().eoString.get());
    item.value->ForgetParamOptions(function);
  }
}

// Kinds other than text and call never compare equal. Calls need the same function and the same
// number of arguments, with names compared by SameText and values compared recursively in order.
bool TValue::SameAs(const TValue& other) const {
  if (m_kind != other.m_kind) return false;
  if (m_kind == vkText) return m_text == other.m_text;
  if (m_kind != vkFunc) return false;
  if (m_function != other.m_function || m_args.size() != other.m_args.size()) return false;
  for (size_t i = 0; i < m_args.size(); ++i) {
    if (!SameText(m_args[i].name, other.m_args[i].name)) return false;
    if (!m_args[i].value->SameAs(*other.m_args[i].value)) return false;
  }
  return true;
}

// The first argument whose name matches, or nullptr.
TValue* TValue::ArgByName(QStringView name) const {
  for (const TValueItem& item : m_args)
    if (SameText(item.name, name)) return item.value.get();
  return nullptr;
}

// A change of kind clears m_validAt; becoming a call builds the arguments of the current function.
void TValue::SetKind(quint8 kind) {
  if (kind == m_kind) return;
  Changing();
  m_kind = kind;
  m_validAt = 0;
  if (kind == vkFunc) RebuildArgs();
  Changed();
}

void TValue::SetFunction(TFunction* function) {
  if (function == m_function) return;
  Changing();
  m_function = function;
  RebuildArgs();
  Changed();
}

// The text is corrected by the options first, and no notice is raised when the corrected text is
// the current one.
void TValue::SetText(const QString& text) {
  const QString candidate = m_options->Correct(text);
  if (candidate == m_text) return;
  Changing();
  m_text = candidate;
  TextChanged();
  Changed();
}

// While a TKeepTexts lives on this thread, the options are only repointed. Otherwise a text equal
// to the old default's display text is cleared, and any other text is set again so that the new
// options correct it.
void TValue::SetOptions(TEditorOptions* options) {
  if (options == m_options) return;
  if (TKeepTexts::Active()) return RepointOptions(options);
  const TEditorOptions* previous = m_options;
  m_options = options;
  m_validAt = 0;
  if (m_text == previous->Default().DisplayText()) SetText(QString());
  else SetText(m_text);
}

void TValue::Validate() const {
  m_options->Validate(m_text);
}

// True when the arguments are already the parameters, in order and by name.
static bool ArgsMatch(const std::vector<TValueItem>& args, const TFunction* function) {
  const int count = function ? function->ParamCount() : 0;
  if (int(args.size()) != count) return false;
  for (int p = 0; p < count; ++p)
    if (args[p].name != function->ParamName(p)) return false;
  return true;
}

// Each parameter takes the first old argument of the same name, or a new one holding the parameter
// default's display text. Old arguments that match no parameter go with the old vector. For
// example, old (B, C) rebuilt for parameters (A, B) keeps B, makes A and drops C.
void TValue::RebuildArgs() {
  m_updating = true;
  if (ArgsMatch(m_args, m_function)) {
    // The common case after reading: nothing to move, only the options to give.
    for (int p = 0; p < int(m_args.size()); ++p) {
      m_args[p].value->SetOptions(m_function->ParamOptions(p));
      m_args[p].value->RebuildArgs();
    }
    m_updating = false;
    return;
  }
  std::vector<TValueItem> rebuilt;
  const int count = m_function ? m_function->ParamCount() : 0;
  rebuilt.reserve(count);
  for (int p = 0; p < count; ++p) {
    const QString& name = m_function->ParamName(p);
    std::unique_ptr<TValue> arg;
    for (TValueItem& old : m_args) {
      if (old.value && SameText(old.name, name)) {
        arg = std::move(old.value);
        break;
      }
    }
    // Only the new arguments need wiring; the moved ones were wired when they were added.
    if (!arg) {
      arg = std::make_unique<TValue>();
      arg->SetText(m_function->ParamOptions(p)->Default().DisplayText());
      Wire(*arg);
    }
    arg->SetOptions(m_function->ParamOptions(p));
    arg->RebuildArgs();
    rebuilt.push_back({name, std::move(arg)});
  }
  m_args = std::move(rebuilt);
  m_updating = false;
}

// The whole rebuild is wrapped in one pair of notices, which m_updating keeps the arguments from
// adding to.
void TValue::Refresh() {
  Changing();
  RebuildArgs();
  Changed();
}

// Returns how many calls in the tree were switched. A switched call is rebuilt for newFunction
// before its arguments are walked, so the walk goes through the rebuilt arguments.
int TValue::ReplaceFunction(const TFunction* oldFunction, TFunction* newFunction) {
  int count = 0;
  if (m_function == oldFunction) {
    SetFunction(newFunction);
    ++count;
  }
  for (TValueItem& item : m_args) count += item.value->ReplaceFunction(oldFunction, newFunction);
  return count;
}

// m_function must be set, since its category is read. A link not yet in links is copied into it;
// when Add returns some other function, or the parameters differ, the call is rebuilt by
// SetFunction.
void TValue::RelinkLinks(TLinks& links) {
  auto* link = m_function->Category() == fcLinks ? dynamic_cast<TLink*>(m_function) : nullptr;
  if (link && !links.Contains(link)) {
    auto copy = std::make_unique<TLink>();
    copy->Assign(*link);
    const TLink* made = copy.get();
    TFunction* kept = links.Add(std::move(copy));
    if (kept == made && ArgsMatch(m_args, kept)) {
      // A copy with the very same parameters: the arguments keep their texts exactly (a
      // rebuild would empty those equal to a default, as a change of options does).
      Changing();
      m_function = kept;
      AdoptParamOptions();
      Changed();
    } else {
      SetFunction(kept);
    }
  }
  for (TValueItem& item : m_args) item.value->RelinkLinks(links);
}

// The result is cached: a text that is not an integer leaves 0 and kNoInteger.
void TValue::ReadInteger() const {
  const std::optional<qint32> value = StrToIntOpt(m_text);
  m_integer = value.value_or(0);
  m_integerState = value ? kIntegerKnown : kNoInteger;
}

// Each nested argument is read with depth + 1, and the stream fails past MaxNestingDepth. A kind
// other than text or call reads nothing more.
void TValue::ReadFrom(TStreamReader& stream, const TLinks* links, int depth) {
  if (depth > MaxNestingDepth) stream.Fail();
  TextChanged();
  m_kind = stream.ReadU8();
  if (m_kind == vkText) m_text = stream.ReadWideText();
  else if (m_kind == vkFunc) ReadCall(stream, links, depth);
}

namespace {

// The name of a stored argument. A name that is one of the function's parameters shares the
// parameter's text, so reading allocates no name of its own.
QString ArgumentName(QByteArrayView bytes, const TFunction* function) {
  if (function) {
    for (int p = 0; p < function->ParamCount(); ++p)
      if (QLatin1StringView(bytes) == function->ParamName(p)) return function->ParamName(p);
  }
  return AnsiToUnicode(bytes);
}

} // namespace

// The position of the id is kept so that an unknown function is reported there, after its
// arguments have been read. Ids of 256 and above are links, found only through links; the three
// old word-scheme ids are read as Scheme.
void TValue::ReadCall(TStreamReader& stream, const TLinks* links, int depth) {
  const qint64 idPosition = stream.Position();
  quint16 id = stream.ReadU16();
  if (id == kOldVariableId) id = fnVariable;
  const bool oldScheme = id == fnWordScheme || id == fnWordSchemeStart || id == fnWordSchemeEnd;
  TFunction* function = id >= 256 ? (links ? links->Get(id) : nullptr) : StdFuncs().Get(oldScheme ? quint16(fnScheme) : id);
  m_args.clear();
  const int count = stream.ReadU8();
  m_args.reserve(size_t(stream.CheckCount(count, 2)));  // a name byte and a kind byte at least
  for (int i = 0; i < count; ++i) {
    const QByteArrayView bytes = stream.ReadBytes(stream.ReadU8());
    // The old "Char" argument of the entry count is read as "Substring".
    QString name = id == fnEntryCount && bytes == "Char" ? QStringLiteral("Substring") : ArgumentName(bytes, function);
    auto arg = std::make_unique<TValue>();
    arg->ReadFrom(stream, links, depth + 1);
    AddArg(name, std::move(arg));
  }
  // Rebuilt as Scheme, whose String argument then becomes a call of Word, Word Start or Word End
  // according to the old id.
  if (oldScheme) {
    // The old word-scheme functions are Scheme of Word, Word Start or Word End.
    SetFunction(function);
    TValue* string = ArgByName(u"String");
    string->SetKind(vkFunc);
    string->SetFunction(StdFuncs().Get(id == fnWordScheme ? fnWord : id == fnWordSchemeStart ? fnWordStart : fnWordEnd));
    return;
  }
  if (!function) stream.FailAt(idPosition);
  // With the same function, SetFunction would return early, so the rebuild is called directly to
  // match the read arguments to the parameters.
  if (function == m_function) RebuildArgs();  // arguments read must still match the parameters
  else SetFunction(function);
}

void TValue::WriteTo(TStreamWriter& stream) const {
  stream.WriteU8(m_kind);
  if (m_kind == vkText) {
    stream.WriteWideText(m_text);
  } else if (m_kind == vkFunc) {
    stream.WriteU16(m_function->Id());
    // The count is one byte in the file, so at most 255 arguments are written.
    const int count = std::min(ArgCount(), 255);
    stream.WriteU8(quint8(count));
    for (int i = 0; i < count; ++i) {
      stream.WriteShortAnsi(m_args[i].name);
      m_args[i].value->WriteTo(stream);
    }
  }
}

// ---- Display

namespace {

// Guards the lookup that SetLibraryTitleLookup sets and CellText calls.
std::mutex g_libraryMutex;
TLibraryTitleLookup g_libraryTitle;

// Set per thread by TVarNamesDisplay; variable identifiers are then shown through these options.
thread_local const TEditorOptions* t_varNames = nullptr;

QString ConstantForm(const TValue& value) {
  const TEditorOptions* options = value.Options();
  if (t_varNames && options == StdOptions().eoVarIdent.get()) options = t_varNames;
  return options->DisplayConstant(value.Text());
}

// Only ASCII digits and "-", and the text must read as an integer: "12" passes, "-" and "1-2"
// fail.
bool IsBareNumber(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar ch : text)
    if (!(ch.isDigit() && ch.unicode() < 128) && ch != u'-') return false;
  return StrToIntOpt(text).has_value();
}

QString ArgExpression(const TValue& value, QStringView name) {
  const TValue* arg = value.ArgByName(name);
  return arg ? ExpressionText(*arg) : QString();
}

QString ArgShown(const TValue& value, QStringView name) {
  const TValue* arg = value.ArgByName(name);
  return arg ? ShownForm(*arg) : QString();
}

// A missing argument leaves its side empty.
QString Infix(const TValue& value, QStringView left, const char16_t* sign, QStringView right) {
  return ArgExpression(value, left) + QString::fromUtf16(sign) + ArgExpression(value, right);
}

} // namespace

namespace {
// A count rather than a flag, so nested TKeepTexts scopes end only when the outermost one goes.
thread_local int t_keepTexts = 0;
} // namespace

TKeepTexts::TKeepTexts() {
  ++t_keepTexts;
}

TKeepTexts::~TKeepTexts() {
  --t_keepTexts;
}

bool TKeepTexts::Active() {
  return t_keepTexts > 0;
}

// The previous options are restored on destruction, so nested displays unwind in order.
TVarNamesDisplay::TVarNamesDisplay(const TEditorOptions* names) : m_previous(t_varNames) {
  t_varNames = names;
}

TVarNamesDisplay::~TVarNamesDisplay() {
  t_varNames = m_previous;
}

void SetLibraryTitleLookup(TLibraryTitleLookup lookup) {
  std::lock_guard lock(g_libraryMutex);
  g_libraryTitle = std::move(lookup);
}

QString ShownForm(const TValue& value) {
  return value.Kind() == vkFunc ? ExpressionText(value) : ConstantForm(value);
}

// A constant shows in «» unless it is a bare number. Variables show as <name>, the arithmetic and
// concatenation calls show infix, and other calls show as their title with arguments. For example,
// Concat(Var(x), "!") shows as "<x> & «!»".
QString ExpressionText(const TValue& value) {
  if (value.Kind() != vkFunc) {
    const QString shown = ConstantForm(value);
    return IsBareNumber(shown) ? shown : u'«' + shown + u'»';
  }
  const TFunction* f = value.Function();
  const TValue* ident = value.ArgByName(u"Ident");
  switch (f->Id()) {
  case kOldVariableId:
  case fnVariable:
    // A variable whose Ident is itself computed falls through to the general title form.
    if (ident && ident->Kind() == vkText) return u'<' + ShownForm(*ident) + u'>';
    break;
  case fnAdd: return Infix(value, u"Value1", u" + ", u"Value2");
  case fnSubtract: return Infix(value, u"Value1", u" - ", u"Value2");
  case fnMultiply: return Infix(value, u"Value1", u" * ", u"Value2");
  case fnDivide: return Infix(value, u"Value1", u" / ", u"Value2");
  case fnConcat: return Infix(value, u"String1", u" & ", u"String2");
  case fnAssign: return u'<' + ArgShown(value, u"Ident") + QStringLiteral("> = ") + ArgExpression(value, u"String");
  default: break;
  }
  if (value.ArgCount() == 0) return f->Title().DisplayText();
  QStringList args;
  for (int i = 0; i < value.ArgCount(); ++i) args.append(ExpressionText(value.Arg(i)));
  return f->Title().DisplayText() + QStringLiteral(" (") + args.join(QStringLiteral(", ")) + u')';
}

// An empty text gives the first language string in angle brackets, and all blanks give the second
// with the count, so "   " ends in " (3)". Any other text gives an empty marker.
QString BlankMarker(const QString& shown) {
  if (shown.isEmpty()) return u'<' + LangString(TLangSection::Strings, 0) + u'>';
  if (std::all_of(shown.begin(), shown.end(), [](QChar ch) { return ch == u' '; }))
    return u'<' + LangString(TLangSection::Strings, 1) + QStringLiteral("> (") + QString::number(shown.size()) + u')';
  return {};
}

QString CellText(const TValue& value) {
  const QString shown = ShownForm(value);
  if (shown.isEmpty()) return BlankMarker(shown);
  // A file name with a directory shows the library's title for it, or else just the file name, in
  // angle brackets. The lookup is called under the mutex.
  if (value.Options()->Style() == esFileName && !ExtractFileDir(shown).isEmpty()) {
    QString title;
    {
      std::lock_guard lock(g_libraryMutex);
      if (g_libraryTitle) title = g_libraryTitle(shown);
    }
    return u'<' + (title.isEmpty() ? ExtractFileName(shown) : title) + u'>';
  }
  const QString marker = BlankMarker(shown);
  return marker.isEmpty() ? shown : marker;
}

// ---- TVariables

TVariables::TVariables() {
  UpdateNamesOptions();
}

void TVariables::Add(const QString& name, const TLangStr& title, bool isParameter, const TLangStr& hint,
                     const TEditorOptions& options) {
  // A 256th variable is not added, and no error is raised.
  if (Count() >= 255) return;  // the count is one byte in the file
  auto v = std::make_unique<TVariable>();
  v->name = name;
  v->title.AssignFrom(title);
  v->options = std::make_unique<TEditorOptions>();
  v->options->Assign(options);
  v->hint.AssignFrom(hint);
  v->isParameter = isParameter;
  m_items.push_back(std::move(v));
  // Every change of names, titles or order rebuilds the names options; hints, parameter flags and
  // options leave them as they are.
  UpdateNamesOptions();
}

void TVariables::Delete(int index) {
  m_items.erase(m_items.begin() + index);
  UpdateNamesOptions();
}

void TVariables::Clear() {
  m_items.clear();
  UpdateNamesOptions();
}

void TVariables::Exchange(int i, int j) {
  std::swap(m_items[i], m_items[j]);
  UpdateNamesOptions();
}

void TVariables::SetName(int index, const QString& name) {
  m_items[index]->name = name;
  UpdateNamesOptions();
}

void TVariables::SetTitle(int index, const TLangStr& title) {
  m_items[index]->title.AssignFrom(title);
  UpdateNamesOptions();
}

void TVariables::SetHint(int index, const TLangStr& hint) {
  m_items[index]->hint.AssignFrom(hint);
}

void TVariables::SetIsParameter(int index, bool isParameter) {
  m_items[index]->isParameter = isParameter;
}

void TVariables::SetOptions(int index, const TEditorOptions& options) {
  m_items[index]->options->Assign(options);
}

QString TVariables::DisplayName(int index) const {
  const QString title = m_items[index]->title.DisplayText();
  return title.isEmpty() ? m_items[index]->name : title;
}

int TVariables::IndexOf(QStringView name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(m_items[i]->name, name)) return i;
  return -1;
}

QString TVariables::DefaultOf(QStringView name) const {
  const int i = IndexOf(name);
  return i < 0 ? QString() : m_items[i]->options->Default().DisplayText();
}

TEditorOptions* TVariables::OptionsOf(QStringView name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : m_items[i]->options.get();
}

// A variable with an empty default is appended with an empty value, and any other is set by name.
void TVariables::FillDefaults(TNameValues& list) const {
  for (const auto& v : m_items) {
    const QString def = v->options->Default().DisplayText();
    if (def.isEmpty()) list.Append(v->name, QString());
    else list.SetValue(v->name, def);
  }
}

void TVariables::Assign(const TVariables& source) {
  if (&source == this) return;
  m_items.clear();
  for (const auto& v : source.m_items) {
    auto copy = std::make_unique<TVariable>();
    copy->name = v->name;
    copy->title.AssignFrom(v->title);
    copy->options = std::make_unique<TEditorOptions>();
    copy->options->Assign(*v->options);
    copy->hint.AssignFrom(v->hint);
    copy->isParameter = v->isParameter;
    m_items.push_back(std::move(copy));
  }
  UpdateNamesOptions();
}

// Rebuilt from scratch. Every language that any title has gets one alias line per variable,
// so that line i always belongs to variable i: a variable without a title in that language
// shows its English title there, or its name.
void TVariables::UpdateNamesOptions() {
  TEditorOptions& o = m_namesOptions;
  // The options are unfixed while they are rebuilt and fixed again at the end.
  o.SetFixed(false);
  o.AliasList().Clear();
  o.Default().Clear();
  QStringList names;
  std::vector<quint16> languages;
  for (const auto& v : m_items) {
    names.append(v->name);
    for (const TLangStr::TEntry& e : v->title.Entries())
      if (std::find(languages.begin(), languages.end(), e.id) == languages.end()) languages.push_back(e.id);
  }
  o.PickList().SetItems(names);
  // The first name is the default; with no variables, the default is empty.
  o.SetDefault(names.isEmpty() ? QString() : names.front());
  // For example, with a titled "A" in English and "Un" in French and b untitled, the French lines
  // are "Un" and "b".
  for (quint16 lang : languages) {
    QStringList lines;
    for (const auto& v : m_items) {
      QString line = v->title.GetText(lang);
      if (line.isEmpty()) line = v->title.EnglishText();
      if (line.isEmpty()) line = v->name;
      lines.append(line);
    }
    o.AliasList().SetText(lang, lines.join(QStringLiteral("\r\n")));
  }
  o.SetFixed(true);
}

void TVariables::ReadFrom(TStreamReader& stream, quint8 formatVersion, TVersion version) {
  m_items.clear();
  const int count = stream.ReadU8();
  // Files before version 2.2 have no parameter byte, and all their variables read as parameters;
  // WriteTo always writes that byte.
  const bool hasParameterFlag = CompareVersion(version, {2, 2}) >= 0;
  for (int i = 0; i < count; ++i) {
    auto v = std::make_unique<TVariable>();
    v->name = stream.ReadShortAnsi();
    ReadLangStr(stream, formatVersion, v->title);
    v->options = std::make_unique<TEditorOptions>();
    v->options->ReadFrom(stream, formatVersion, version);
    ReadLangStr(stream, formatVersion, v->hint);
    v->isParameter = hasParameterFlag ? stream.ReadU8() != 0 : true;
    m_items.push_back(std::move(v));
  }
  UpdateNamesOptions();
}

void TVariables::WriteTo(TStreamWriter& stream) const {
  stream.WriteU8(quint8(Count()));
  for (const auto& v : m_items) {
    stream.WriteShortAnsi(v->name);
    v->title.WriteTo(stream);
    v->options->WriteTo(stream);
    v->hint.WriteTo(stream);
    stream.WriteU8(v->isParameter ? 1 : 0);
  }
}

} // namespace gs
