// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Functions.h"

#include "platform/Text.h"
#include "formats/LangFrm.h"

namespace gs {

// ---- TFunction

TFunction::TFunction(quint16 id, quint8 category, TEditorOptions* resultOptions)
    : m_id(id), m_category(category), m_resultOptions(resultOptions) {}

TFunction::~TFunction() = default;

// A name already present, compared ignoring case, is skipped silently. The options pointer is
// stored as given and the title is copied.
void TFunction::AddParam(const QString& name, TEditorOptions* options, const TLangStr& title) {
  if (IndexOfParam(name) >= 0) return;
  auto param = std::make_unique<TParam>();
  param->name = name;
  param->options = options;
  param->title.AssignFrom(title);
  m_params.push_back(std::move(param));
}

void TFunction::AddParam(const QString& name, TEditorOptions* options, const QString& englishTitle) {
  TLangStr title;
  title.SetEnglishText(englishTitle);
  AddParam(name, options, title);
}

// Later parameters move down one index.
void TFunction::FreeParam(int index) {
  m_params.erase(m_params.begin() + index);
}

// Copies the title, id and parameters only. The category, the result options and the line-read
// mode of this function stay as they were.
void TFunction::Assign(const TFunction& source) {
  if (&source == this) return;
  m_title.AssignFrom(source.m_title);
  m_id = source.m_id;
  while (ParamCount() > 0) FreeParam(ParamCount() - 1);
  for (const auto& p : source.m_params) AddParam(p->name, p->options, p->title);
}

QString TFunction::ParamTitle(int index) const {
  const QString title = m_params[index]->title.DisplayText();
  // An empty title in the current language falls back to the parameter's name.
  return title.isEmpty() ? m_params[index]->name : title;
}

int TFunction::IndexOfParam(QStringView name) const {
  for (int i = 0; i < ParamCount(); ++i)
    if (SameText(m_params[i]->name, name)) return i;
  return -1;
}

QString TFunction::DisplayName() const {
  if (m_params.empty()) return m_title.DisplayText();
  QStringList titles;
  for (int i = 0; i < ParamCount(); ++i) titles.append(ParamTitle(i));
  // Example: if the title is "Concat" and the parameter titles fall back to their names, this
  // gives "Concat (String1, String2)".
  return m_title.DisplayText() + QStringLiteral(" (") + titles.join(QStringLiteral(", ")) + u')';
}

QString TFunction::ParamNames() const {
  QStringList names;
  for (const auto& p : m_params) names.append(p->name);
  return names.join(QStringLiteral(", "));
}

// ---- TFuncList

TFunction* TFuncList::Get(quint16 id) const {
  // Linear search. The first function with the id wins. The result is null when the id is absent.
  for (const auto& f : m_items)
    if (f->Id() == id) return f.get();
  return nullptr;
}

// The list takes ownership. The returned pointer stays valid while the function remains in the
// list.
TFunction* TFuncList::Add(std::unique_ptr<TFunction> function) {
  m_items.push_back(std::move(function));
  return m_items.back().get();
}

// Ownership passes back to the caller. The result is null if the function is not in the list.
std::unique_ptr<TFunction> TFuncList::Extract(TFunction* function) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    if (it->get() != function) continue;
    std::unique_ptr<TFunction> taken = std::move(*it);
    m_items.erase(it);
    return taken;
  }
  return nullptr;
}

int TFuncList::IndexOf(const TFunction* function) const {
  for (int i = 0; i < Count(); ++i)
    if (m_items[i].get() == function) return i;
  return -1;
}

TFunction* TStdFuncs::Add(std::unique_ptr<TFunction> function) {
  TFunction* f = TFuncList::Add(std::move(function));
  // Ids below 256 get constant-time lookup through m_index. A later function with the same id does
  // not replace the first one indexed.
  if (f->Id() < 256 && !m_index[f->Id()]) m_index[f->Id()] = f;
  return f;
}

std::unique_ptr<TFunction> TStdFuncs::Extract(TFunction* function) {
  std::unique_ptr<TFunction> taken = TFuncList::Extract(function);
  if (taken && taken->Id() < 256) {
    m_index[taken->Id()] = nullptr;
    // The slot moves to any remaining function with the same id, or becomes null.
    m_index[taken->Id()] = TFuncList::Get(taken->Id());
  }
  return taken;
}

// ---- The catalogue

namespace {

using TOptionsMember = std::unique_ptr<TEditorOptions> TStdOptions::*;

// Options are named as members of TStdOptions and resolved against the live standard options in
// CreateStdFuncs. This lets the table be built before those options exist.
struct TParamEntry {
  const char16_t* name;
  TOptionsMember options;
};

struct TFuncEntry {
  quint16 id;
  quint8 category;
  TOptionsMember result;
  std::initializer_list<TParamEntry> params;
  // Entries that name no read mode get lrMore.
  TLineRead read = lrMore;
};

// One-letter aliases keep the catalogue rows short.
constexpr TOptionsMember S = &TStdOptions::eoString, C = &TStdOptions::eoCardinal,
                         N = &TStdOptions::eoNatural, I = &TStdOptions::eoInteger,
                         V = &TStdOptions::eoVarIdent, A = &TStdOptions::eoArrayIdent,
                         F = &TStdOptions::eoFileName;

// The catalogue in picker order.
const TFuncEntry kCatalogue[] = {
    {fnVariable, fcVariables, S, {{u"Ident", V}}},
    {fnAssign, fcVariables, S, {{u"Ident", V}, {u"String", S}}},
    {fnCompute, fcVariables, S, {{u"Ident", V}}},
    {fnLine, fcGeneration, S, {}},
    {fnWords, fcGeneration, S, {{u"Index", C}}},
    {fnSpacers, fcGeneration, S, {{u"Index", C}}},
    {fnWordCount, fcGeneration, C, {}, lrLineInteger},
    {fnWordIndex, fcGeneration, C, {}, lrLineInteger},
    {fnWord, fcGeneration, S, {}, lrLineText},
    {fnWordLength, fcGeneration, N, {}, lrLineInteger},
    {fnWordStart, fcGeneration, S, {}, lrLineText},
    {fnWordEnd, fcGeneration, S, {}, lrLineText},
    {fnWordScheme, fcGeneration, S, {}, lrLineText},
    {fnWordSchemeStart, fcGeneration, S, {}, lrLineText},
    {fnWordSchemeEnd, fcGeneration, S, {}, lrLineText},
    {fnPartCount, fcGeneration, N, {}, lrLineInteger},
    {fnPartIndex, fcGeneration, N, {}, lrLineInteger},
    {fnPassCount, fcGeneration, C, {}, lrLineInteger},
    {fnPassIndex, fcGeneration, N, {}, lrLineInteger},
    {fnTemplate, fcGeneration, S, {}},
    {fnPosition, fcGeneration, N, {}, lrLineInteger},
    {fnSample, fcGeneration, S, {}, lrLineText},
    {fnMaster, fcGeneration, &TStdOptions::eoBoolean, {}},
    {fnLengthToEnd, fcGeneration, C, {}, lrLineInteger},
    {fnSize, fcParse, C, {{u"Ident", A}}},
    {fnElementIndex, fcParse, C, {{u"String", S}, {u"Ident", A}}},
    {fnLeaderIndex, fcParse, C, {{u"Ident", A}}},
    {fnAddElement, fcParse, S, {{u"Ident", A}, {u"String", S}}},
    {fnElement, fcParse, S, {{u"Ident", A}, {u"Index", C}}},
    {fnCounter, fcParse, C, {{u"Ident", A}, {u"Index", N}}},
    {fnMillipercent, fcParse, C, {{u"Ident", A}, {u"Index", N}}},
    {fnMilliratio, fcParse, C, {{u"Ident", A}, {u"Index", N}}},
    {fnRandomElement, fcParse, S, {{u"Ident", A}}},
    {fnConcat, fcString, S, {{u"String1", S}, {u"String2", S}}},
    {fnRim, fcString, S, {{u"Start", S}, {u"String", S}, {u"End", S}}},
    {fnLength, fcString, C, {{u"String", S}}},
    {fnSubstring, fcString, S, {{u"String", S}, {u"Start", N}, {u"Count", C}}},
    {fnLeftString, fcString, S, {{u"String", S}, {u"Count", C}}},
    {fnRightString, fcString, S, {{u"String", S}, {u"Count", C}}},
    {fnEntryCount, fcString, C, {{u"Substring", S}, {u"String", S}}},
    {fnSearch, fcString, C, {{u"Substring", S}, {u"String", S}}},
    {fnReplace, fcString, S, {{u"String", S}, {u"From", S}, {u"To", S}}},
    {fnRepeat, fcString, S, {{u"String", S}, {u"Count", C}}},
    {fnReverse, fcString, S, {{u"String", S}}},
    {fnExtractCount, fcString, C, {{u"String", S}}},
    {fnExtractWord, fcString, S, {{u"String", S}, {u"Index", C}}},
    {fnExtractMark, fcString, S, {{u"String", S}, {u"Ident", S}, {u"Index", N}}},
    {fnExtractSpacer, fcString, S, {{u"String", S}, {u"Index", C}}},
    {fnScheme, fcString, S, {{u"String", S}}},
    {fnCase, fcString, S, {{u"String", S}}},
    {fnUpperCase, fcString, S, {{u"String", S}}},
    {fnLowerCase, fcString, S, {{u"String", S}}},
    {fnCopyCase, fcString, S, {{u"From", S}, {u"To", S}, {u"End", S}}},
    {fnRandomChar, fcString, &TStdOptions::eoChar, {{u"String", S}}},
    {fnAdd, fcMathematic, I, {{u"Value1", I}, {u"Value2", I}}},
    {fnSubtract, fcMathematic, I, {{u"Value1", I}, {u"Value2", I}}},
    {fnMultiply, fcMathematic, I, {{u"Value1", I}, {u"Value2", I}}},
    {fnDivide, fcMathematic, I, {{u"Value1", I}, {u"Value2", I}}},
    {fnMod, fcMathematic, I, {{u"Value1", I}, {u"Value2", I}}},
    {fnSquare, fcMathematic, C, {{u"Value", I}}},
    {fnRandom, fcMathematic, N, {{u"Range", &TStdOptions::eoRange}}},
    {fnLineCount, fcFiles, C, {{u"FileName", F}}},
    {fnReadLine, fcFiles, S, {{u"FileName", F}, {u"Index", N}}},
    {fnLineIndex, fcFiles, C, {{u"String", S}, {u"FileName", F}}},
    {fnTitle, fcFiles, S, {{u"FileName", F}}},
    {fnRandomLine, fcFiles, S, {{u"FileName", F}}},
    {fnGeneratorLevel, fcControlling, N, {}},
    {fnLanguageID, fcControlling, &TStdOptions::eoLanguage, {}},
    {fnBlockIteration, fcControlling, N, {}},
    {fnChance, fcControlling, N, {}},
    {fnRandomize, fcControlling, N, {}},
    {fnCheckedAnswer, fcControlling, S, {}},
    {fnDefaultAnswer, fcControlling, S, {}},
    {fnIdent, fcControlling, S, {}},
    {fnTerminate, fcControlling, S, {}},
};

// Parameter titles by parameter name.
struct TParamTitle {
  const char16_t* name;
  std::uint16_t id;
};
// Maps parameter names to string ids. ApplyLanguage matches names exactly, so every parameter with
// the same name gets the same title.
const TParamTitle kParamTitles[] = {
    {u"Value", 2512},  {u"Value1", 2513}, {u"Value2", 2514},   {u"String", 2515},    {u"String1", 2516},
    {u"String2", 2517}, {u"Count", 2518}, {u"Range", 2519},    {u"Start", 2520},     {u"From", 2521},
    {u"To", 2522},     {u"FileName", 2523}, {u"Ident", 2524},  {u"Index", 2525},     {u"Char", 2526},
    {u"Substring", 2527}, {u"End", 2528},
};

// Owns the catalogue between CreateStdFuncs and FreeStdFuncs.
std::unique_ptr<TStdFuncs> g_stdFuncs;

} // namespace

const std::array<quint16, 11> HiddenFunctions = {26, 27, 28, 29, 31, 64, 73, 79, 99, 100, 101};

bool IsHiddenFunction(quint16 id) {
  // Linear search over the fixed list of ids.
  return std::find(HiddenFunctions.begin(), HiddenFunctions.end(), id) != HiddenFunctions.end();
}

void CreateStdFuncs() {
  // CreateStdOptions must come first, because StdOptions dereferences its global.
  TStdOptions& options = StdOptions();
  auto catalogue = std::make_unique<TStdFuncs>();
  for (const TFuncEntry& entry : kCatalogue) {
    auto f = std::make_unique<TFunction>(entry.id, entry.category, (options.*entry.result).get());
    f->SetLineRead(entry.read);
    for (const TParamEntry& p : entry.params)
      f->AddParam(QString::fromUtf16(p.name), (options.*p.options).get(), TLangStr());
    catalogue->Add(std::move(f));
  }
  g_stdFuncs = std::move(catalogue);
  // Runs after the catalogue is published, because ApplyLanguage reads it through g_stdFuncs.
  ApplyLanguage();
}

void FreeStdFuncs() {
  g_stdFuncs.reset();
}

TStdFuncs& StdFuncs() {
  return *g_stdFuncs;
}

TFunction* DefaultFunction() {
  // Needs CreateStdFuncs to have run. The result is null if the catalogue has no fnCheckedAnswer.
  return g_stdFuncs->Get(fnCheckedAnswer);
}

QString CategoryTitle(quint8 category) {
  // The string id is 2256 plus the category. For example, category 3 reads string 2259.
  return LangString(TLangSection::Strings, std::uint16_t(2256 + category));
}

void ApplyLanguage() {
  ApplyStdOptionsLanguage();
  // Before CreateStdFuncs, only the standard options are updated.
  if (!g_stdFuncs) return;
  for (int i = 0; i < g_stdFuncs->Count(); ++i) {
    TFunction& f = *g_stdFuncs->Item(i);
    for (int p = 0; p < f.ParamCount(); ++p) {
      for (const TParamTitle& t : kParamTitles) {
        if (f.ParamName(p) != QStringView(t.name)) continue;
        f.Param(p).title.SetCurrentText(LangString(TLangSection::Strings, t.id));
        break;
      }
    }
    // The title's string id is 2000 plus the function id. For example, a function with id 5 reads
    // string 2005.
    f.Title().SetCurrentText(LangString(TLangSection::Strings, std::uint16_t(2000 + f.Id())));
  }
}

} // namespace gs
