// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DicNodes.h"

#include "formats/Exceptions.h"

#include "model/DicFiles.h"
#include "model/Functions.h"
#include "model/Limits.h"
#include "formats/LangFrm.h"
#include "platform/FlagGuard.h"

#include <optional>

namespace gs {

// ---- Vocabularies

std::uint16_t RequestTitleId(int code) {
  // The table keeps "Word", "Mark" and "Spacer" at 1001 to 1003 and "Word Count" at 1004.
  static const std::uint16_t kFirstCodes[] = {1000, 1004, 1001, 1002, 1003};
  // Codes 0 to 4 go through the table and the others are offset from 1000. For example, code 1
  // gives 1004 and code 2 gives 1001, while code 7 gives 1007 and code -1 gives 999.
  return code >= 0 && code <= 4 ? kFirstCodes[code] : std::uint16_t(1000 + code);
}

// The title is looked up in the Strings section under the id that RequestTitleId gives, so the
// remapping of the first five codes applies here as well.
QString RequestTitle(int code) {
  return LangString(TLangSection::Strings, RequestTitleId(code));
}

// Each vocabulary is a run of consecutive ids starting at its own base, indexed by the node's
// option byte; for example, order kind 2 reads id 1514. No range check is made, so an option
// outside the vocabulary reads whatever id follows.
QString OrderTitle(int kind) {
  return LangString(TLangSection::Strings, std::uint16_t(1512 + kind));
}

QString LogicTitle(int kind) {
  return LangString(TLangSection::Strings, std::uint16_t(1528 + kind));
}

QString RequisiteTitle(int kind) {
  return LangString(TLangSection::Strings, std::uint16_t(1546 + kind));
}

namespace {
// A condition's option byte indexes this table, so the order is the stored form of a sign and must
// not change. Indices 2 to 5 are the four ordering signs, and UpdateAttachedOptions forces integer
// options for them.
const char16_t* const kSigns[] = {u"=",  u"!=",  u"<",   u"<=",  u">",   u">=",   u"<?",
                                  u"<!", u"?>",  u"!>",  u"<?>", u"<!>", u"='",   u"!'=",
                                  u"<?'", u"<!'", u"?'>", u"!'>", u"<?'>", u"<!'>"};
}

QString SignText(int sign) {
  // An option outside the table gives an empty string, so a damaged sign shows as a blank rather
  // than failing.
  return sign >= 0 && sign < int(std::size(kSigns)) ? QString::fromUtf16(kSigns[sign]) : QString();
}

// This is the inverse of SignText. The match is exact and takes the first hit, with no trimming;
// text that is not a sign gives -1.
int SignFromText(QStringView text) {
  for (int i = 0; i < int(std::size(kSigns)); ++i)
    if (text == QStringView(kSigns[i])) return i;
  return -1;
}

namespace {

// Each kind becomes one bit of an unsigned mask, which holds because every caller first checks the
// kind against NodeKindCount.
constexpr unsigned Bit(quint8 kind) { return 1u << kind; }
// Blocks hold the things that choose or produce answers, while answers and tests hold the things
// that test.
constexpr unsigned kBlockContent = Bit(nkOrder) | Bit(nkSelector) | Bit(nkAnswer) | Bit(nkRequisite) | Bit(nkCommand);
constexpr unsigned kTestContent = Bit(nkLogic) | Bit(nkCondition) | Bit(nkCommand);

// A row for each parent kind: the kinds it may hold, and the kinds suggested for a new child or a
// new sibling. Here nkRoot stands for none.
struct TKindRule {
  unsigned contains;
  quint8 defaultChild;
  quint8 defaultSibling;  // nkRoot: none
};
// Rows are indexed by kind in enumeration order, as the trailing comments mark. For example,
// KindCanContain(answer, condition) reads row 5, whose kTestContent includes the condition bit, so
// it gives true. A condition's mask is 0, so it can hold nothing.
const TKindRule kRules[NodeKindCount] = {
    {Bit(nkRequest), nkRequest, nkRequest},  // root
    {kBlockContent, nkAnswer, nkAnswer},     // request
    {kBlockContent, nkAnswer, nkAnswer},     // order block
    {Bit(nkCase), nkCase, nkCase},           // selector
    {kBlockContent, nkAnswer, nkAnswer},     // case
    {kTestContent, nkCondition, nkCondition},  // answer
    {kTestContent, nkCondition, nkCondition},  // logic block
    {0, nkRoot, nkRoot},                     // condition
    {kTestContent, nkCondition, nkCondition},  // requisite
    {kTestContent, nkCondition, nkRoot},     // command
};

} // namespace

// An out-of-range kind on either side gives false instead of reading past the table.
bool KindCanContain(quint8 parent, quint8 child) {
  return parent < NodeKindCount && child < NodeKindCount && (kRules[parent].contains & Bit(child));
}

// An unknown kind gives nkRoot, the same "none" that the table uses.
quint8 DefaultChildKind(quint8 kind) {
  return kind < NodeKindCount ? kRules[kind].defaultChild : quint8(nkRoot);
}

quint8 DefaultSiblingKind(quint8 kind) {
  return kind < NodeKindCount ? kRules[kind].defaultSibling : quint8(nkRoot);
}

// ---- TDicNode

TDicNode::TDicNode(quint8 kind) : m_kind(kind) {
  // The values are built at once so that a node of any kind has the values its record layout
  // needs.
  CreateValues();
}

TDicNode::~TDicNode() = default;

// Old values are destroyed first, so a change of kind never keeps a value of the wrong type.
// Request, requisite, order, logic and condition get a fresh option; selector, case, answer and
// command keep the option they had, and the root has no values at all.
void TDicNode::CreateValues() {
  m_value1.reset();
  m_value2.reset();
  switch (m_kind) {
  case nkRequest:
  case nkRequisite: m_option = 0; break;
  case nkOrder:
  case nkLogic: m_option = 1; break;
  case nkSelector:
  case nkCommand: m_value1 = std::make_unique<TValue>(vkFunc); break;
  case nkCase:
  case nkAnswer: m_value1 = std::make_unique<TValue>(vkText); break;
  case nkCondition:
    m_value1 = std::make_unique<TValue>(vkFunc);
    m_value2 = std::make_unique<TValue>(vkText);
    m_option = 0;
    break;
  default: break;
  }
  if (m_value1) WireValue(*m_value1, true);
  if (m_value2) WireValue(*m_value2, false);
  UpdateOptions(false);
}

// Both handlers capture this, which holds because the node owns the value. Changing bumps the
// file's revision before the edit, so any cache compared against it is already stale when
// subscribers look.
void TDicNode::WireValue(TValue& value, bool first) {
  value.OnChanging = [this, first](TValue&) {
    TDicFile* file = OwningFile();
    if (!file) return;
    file->TreeChanged();
    const auto& notify = first ? file->OnValue1Changing : file->OnValue2Changing;
    if (notify) notify(*file, *this);
  };
  value.OnChange = [this, first](TValue&) { ValueChanged(first); };
}

// Subscribers are told first; then, while no option update is running, a selector or condition
// recomputes the options that follow its first value.
void TDicNode::ValueChanged(bool first) {
  if (TDicFile* file = OwningFile()) {
    const auto& notify = first ? file->OnValue1Change : file->OnValue2Change;
    if (notify) notify(*file, *this);
  }
  // The cases of a selector and the second operand of a condition follow the first value.
  if (first && !m_updating && (m_kind == nkSelector || m_kind == nkCondition)) UpdateOptions(true);
}

// This is a deep copy. Each child copy starts as a root node and takes its real kind in AssignOwn,
// then is added through this node's container rules. Copying a node onto itself does nothing.
void TDicNode::Assign(const TDicNode& source) {
  if (&source == this) return;
  AssignOwn(source);
  for (const auto& child : source.m_children) {
    auto copy = std::make_unique<TDicNode>(nkRoot);
    copy->Assign(*child);
    Add(std::move(copy));
  }
}

// The revision moves before the kind changes. CreateValues resets the option, so the option is
// copied after it, and StoreDisabled keeps the parent's enabled count right. Any children this
// node had are destroyed.
void TDicNode::AssignOwn(const TDicNode& source) {
  if (&source == this) return;
  TreeChanged();
  m_kind = source.m_kind;
  CreateValues();
  m_option = source.m_option;
  StoreDisabled(source.m_disabled);
  m_hint.AssignFrom(source.m_hint);
  if (m_value1 && source.m_value1) m_value1->Assign(*source.m_value1);
  if (m_value2 && source.m_value2) m_value2->Assign(*source.m_value2);
  UpdateOptions(false);  // the source's options are its dictionary's
  ClearChildren();
}

// This does nothing outside a dictionary, so nodes that are detached or being built can be changed
// without side effects.
void TDicNode::TreeChanged() const {
  if (TDicFile* file = OwningFile()) file->TreeChanged();
}

// Only the top node of a tree can carry the file, so a detached subtree gives null. The cost grows
// with the node's depth.
TDicFile* TDicNode::OwningFile() const {
  const TDicNode* n = this;
  while (n->m_parent) n = n->m_parent;
  return n->m_file;
}

// The search is linear over the direct children only; a grandchild or a null pointer gives -1.
int TDicNode::IndexOf(const TDicNode* child) const {
  for (int i = 0; i < Count(); ++i)
    if (m_children[i].get() == child) return i;
  return -1;
}

// The top node of a tree, attached or not, gives -1.
int TDicNode::Index() const {
  return m_parent ? m_parent->IndexOf(this) : -1;
}

// The subscriber is called with the new option before it is stored, so it still sees the old one
// on the node. The options are not recomputed here; use SetOptionAndUpdate for that.
void TDicNode::SetOption(quint8 option) {
  if (option == m_option) return;
  if (TDicFile* file = OwningFile(); file && file->OnOptionChange) file->OnOptionChange(*file, *this, option);
  m_option = option;
  TreeChanged();
}

// As with the option, the subscriber hears of the change before the flag flips.
void TDicNode::SetDisabled(bool disabled) {
  if (disabled == m_disabled) return;
  if (TDicFile* file = OwningFile(); file && file->OnDisabledChange) file->OnDisabledChange(*file, *this, disabled);
  StoreDisabled(disabled);
}

// The parent's enabled count follows the flag; for example, disabling one of three enabled
// children leaves it at 2. AssignOwn calls this without notifying anyone.
void TDicNode::StoreDisabled(bool disabled) {
  if (disabled == m_disabled) return;
  m_disabled = disabled;
  if (m_parent) m_parent->m_enabledCount += disabled ? -1 : 1;
  TreeChanged();
}

// The hint is not part of the tree's revision, so nothing here calls TreeChanged.
void TDicNode::SetHint(const TLangStr& hint) {
  if (m_hint.SameAs(hint)) return;
  if (TDicFile* file = OwningFile(); file && file->OnHintChange) file->OnHintChange(*file, *this, hint);
  m_hint.AssignFrom(hint);
}

void TDicNode::SetOptionAndUpdate(quint8 option, bool recursive) {
  SetOption(option);
  UpdateOptions(recursive);
}

// Order of steps: relink and adopt while detached, announce, attach, count, bump the revision,
// record the request code, give options, announce again. If the node is rejected, the function
// returns null and the node is destroyed with the parameter.
TDicNode* TDicNode::Insert(int index, std::unique_ptr<TDicNode> node) {
  if (!node || !CanContain(node->m_kind) || Count() >= MaxChildCount) return nullptr;
  // The index is clamped; for example, -3 inserts first, and 99 under a node with 4 children
  // appends at index 4.
  index = std::clamp(index, 0, Count());
  TDicNode* kept = node.get();
  TDicFile* file = OwningFile();
  // The links the subtree brings along become this file's before it is attached: its values
  // change then without telling anybody, so that the insertion alone stands for the paste.
  if (file) {
    kept->RelinkLinks(file->Links());
    kept->AdoptParamOptions();
  }
  if (file && file->OnNodeInserting) file->OnNodeInserting(*file, *this, index);
  // The parent is set before UpdateOptions, so that OwningFile can reach the file from inside the
  // new subtree.
  kept->m_parent = this;
  m_children.insert(m_children.begin() + index, std::move(node));
  if (!kept->m_disabled) ++m_enabledCount;
  TreeChanged();
  // A request node's option is its request code; RecordRequest ignores codes above
  // MaxRecordedRequest.
  if (file && kept->m_kind == nkRequest) file->RecordRequest(kept->m_option);
  // The update is recursive because the whole subtree held only neutral options while it was
  // detached.
  kept->UpdateOptions(true);
  if (file && file->OnNodeInsert) file->OnNodeInsert(*file, *kept);
  return kept;
}

// Removing a node that is not a direct child does nothing. The subscriber's slot is asked for
// while the node is still attached. A node nobody takes is destroyed when taken leaves scope,
// which comes after OnNodeDeleted.
void TDicNode::Remove(TDicNode* child) {
  const int index = IndexOf(child);
  if (index < 0) return;
  TDicFile* file = OwningFile();
  std::unique_ptr<TDicNode>* slot = nullptr;
  if (file && file->OnNodeDelete) slot = file->OnNodeDelete(*file, *child);
  std::unique_ptr<TDicNode> taken = std::move(m_children[index]);
  m_children.erase(m_children.begin() + index);
  if (!taken->m_disabled) --m_enabledCount;
  TreeChanged();
  taken->m_parent = nullptr;
  // Detached first, so a node moved into a slot never reaches back into this file.
  if (slot) {
    taken->DropOptions(true);  // the options of this dictionary may go before the node returns
    *slot = std::move(taken);
  }
  if (file && file->OnNodeDeleted) file->OnNodeDeleted(*file, *this, index);
}

// The subtree is destroyed without any insert or delete notifications.
void TDicNode::ClearChildren() {
  m_children.clear();
  m_enabledCount = 0;
  TreeChanged();
}

// A new vector is built on each call, in child order.
std::vector<TDicNode*> TDicNode::EnabledChildren() const {
  std::vector<TDicNode*> result;
  for (const auto& c : m_children)
    if (!c->m_disabled) result.push_back(c.get());
  return result;
}

// Only direct children are searched; CollectRequestNodes calls this on the root once for each
// code.
std::vector<TDicNode*> TDicNode::EnabledRequests(quint8 code) const {
  std::vector<TDicNode*> result;
  for (const auto& c : m_children)
    if (!c->m_disabled && c->m_kind == nkRequest && c->m_option == code) result.push_back(c.get());
  return result;
}

// The search starts at the node itself, so a request node gives its own code. With no request
// above, the result is 0.
quint8 TDicNode::NearestRequestCode() const {
  for (const TDicNode* n = this; n; n = n->m_parent)
    if (n->m_kind == nkRequest) return n->m_option;
  return 0;
}

// The search starts at the node itself; with no selector above, the result is null.
TValue* TDicNode::NearestSelectorValue() const {
  for (const TDicNode* n = this; n; n = n->m_parent)
    if (n->m_kind == nkSelector) return n->m_value1.get();
  return nullptr;
}

// The search starts at the node itself; with no case above, the result is null.
TValue* TDicNode::NearestCaseValue() const {
  for (const TDicNode* n = this; n; n = n->m_parent)
    if (n->m_kind == nkCase) return n->m_value1.get();
  return nullptr;
}

// ---- Editor options of the values

TEditorOptions* TDicNode::VariableOptions(const TValue* ident) const {
  // The result is null if the identifier is missing, is not text, or the node is detached. A name
  // with no variable falls back to the plain string options.
  const TDicFile* file = OwningFile();
  if (!ident || ident->Kind() != vkText || !file) return nullptr;
  TEditorOptions* o = file->Info().Variables().OptionsOf(ident->Text());
  return o ? o : StdOptions().eoString.get();
}

// The options a value compared with the call takes; null when nothing changes.
TEditorOptions* TDicNode::OptionsForCall(const TValue& call) const {
  const TStdOptions& s = StdOptions();
  const quint16 id = call.Function()->Id();
  // 64, an old number of "Variable", and the three variable functions.
  if (id >= 64 && id <= fnVariable) return VariableOptions(call.ArgByName(u"Ident"));
  // The options follow the enclosing request: min-max under sample length, variable identifiers
  // under compute, plain strings elsewhere.
  if (id == fnIdent) {
    const quint8 code = NearestRequestCode();
    return code == rcSampleLength ? s.eoMinMax.get() : code == rcCompute ? s.eoVarIdent.get() : s.eoString.get();
  }
  // The result may be null, which tells the caller to leave the compared value's options alone.
  return call.Function()->ResultOptions();
}

// The answer's options depend on the request above it. Under compute, a selector calling Ident
// makes each case's text name a variable, and the answer takes that variable's options.
TEditorOptions* TDicNode::AnswerOptions() const {
  const TStdOptions& s = StdOptions();
  switch (NearestRequestCode()) {
  case rcWordCount:
  case rcWordLength:
  case rcPassCount: return s.eoCardinal.get();
  case rcLineSeparation: return s.eoWordSpacer.get();
  case rcSampleLength:
  case rcRandomize: return s.eoNatural.get();
  case rcPassOrder: return s.eoLengthPosition.get();
  case rcRating: return s.eoRating.get();
  case rcChecked: return s.eoBoolean.get();
  case rcCompute: {
    const TValue* selector = NearestSelectorValue();
    TEditorOptions* o = nullptr;
    if (selector && selector->Kind() == vkFunc && selector->Function()->Id() == fnIdent)
      o = VariableOptions(NearestCaseValue());
    return o ? o : s.eoString.get();
  }
  default: return s.eoString.get();
  }
}

void TDicNode::UpdateOptions(bool recursive) {
  // Outside a dictionary nothing says which options apply; a node kept aside holds only the
  // neutral ones, and gets the right ones again when it is inserted.
  if (!OwningFile()) {
    DropOptions(recursive);
    return;
  }
  UpdateAttachedOptions(recursive);
}

// This applies to both values and, if recursive, to all descendants, whether or not the node is
// attached.
void TDicNode::DropOptions(bool recursive) {
  if (m_value1) m_value1->DropOptions();
  if (m_value2) m_value2->DropOptions();
  if (recursive)
    for (const auto& c : m_children) c->DropOptions(true);
}

// The map is called once for each value with that value's current options, and what it returns
// replaces them. AssignExtra uses this to move values onto a new variable table before the old one
// is destroyed.
void TDicNode::RepointOptions(const std::function<TEditorOptions*(TEditorOptions*)>& map) {
  for (TValue* v : {m_value1.get(), m_value2.get()})
    if (v) v->RepointOptions(map(v->Options()));
  for (const auto& c : m_children) c->RepointOptions(map);
}

// Setting each text again makes it fit the options now in force. While a TKeepTexts is active, the
// subtree is left unchanged.
void TDicNode::CorrectTexts() {
  if (TKeepTexts::Active()) return;
  for (TValue* v : {m_value1.get(), m_value2.get()})
    if (v && v->Kind() == vkText) v->SetText(v->Text());
  for (const auto& c : m_children) c->CorrectTexts();
}

// This covers both values and all descendants; Insert calls it on a subtree it is about to attach.
void TDicNode::AdoptParamOptions() {
  if (m_value1) m_value1->AdoptParamOptions();
  if (m_value2) m_value2->AdoptParamOptions();
  for (const auto& c : m_children) c->AdoptParamOptions();
}

// This covers both values and all descendants, applied to the given function.
void TDicNode::ForgetParamOptions(const TFunction* function) {
  if (m_value1) m_value1->ForgetParamOptions(function);
  if (m_value2) m_value2->ForgetParamOptions(function);
  for (const auto& c : m_children) c->ForgetParamOptions(function);
}

// The guard holds m_updating so that change reports raised by SetOptions do not start
// ValueChanged's update again. For example, a condition with option 4 takes integer options on
// both sides, even when its first value's result has other options.
void TDicNode::UpdateAttachedOptions(bool recursive) {
  TFlagGuard guard(m_updating);
  const TStdOptions& s = StdOptions();
  switch (m_kind) {
  case nkCase: {
    const TValue* selector = NearestSelectorValue();
    if (!selector) break;
    TEditorOptions* o = selector->Kind() == vkFunc ? OptionsForCall(*selector) : s.eoString.get();
    if (o) m_value1->SetOptions(o);
    break;
  }
  case nkAnswer:
    m_value1->SetOptions(AnswerOptions());
    break;
  case nkCondition: {
    TEditorOptions* o = m_value1->Kind() == vkFunc ? OptionsForCall(*m_value1) : s.eoString.get();
    if (o) m_value2->SetOptions(o);
    if (m_option >= 2 && m_option <= 5) {
      for (TValue* v : {m_value1.get(), m_value2.get()})
        if (v->Options()->Style() != esInteger) v->SetOptions(s.eoInteger.get());
    }
    break;
  }
  default: break;
  }
  if (recursive)
    for (const auto& c : m_children) c->UpdateAttachedOptions(true);
}

// The result is the total number of replacements made in both values and across the whole subtree.
int TDicNode::ReplaceFunction(const TFunction* oldFunction, TFunction* newFunction) {
  int count = 0;
  if (m_value1) count += m_value1->ReplaceFunction(oldFunction, newFunction);
  if (m_value2) count += m_value2->ReplaceFunction(oldFunction, newFunction);
  for (const auto& c : m_children) count += c->ReplaceFunction(oldFunction, newFunction);
  return count;
}

// This covers both values and all descendants; Insert uses it to make a pasted subtree's links
// this file's.
void TDicNode::RelinkLinks(TLinks& links) {
  if (m_value1) m_value1->RelinkLinks(links);
  if (m_value2) m_value2->RelinkLinks(links);
  for (const auto& c : m_children) c->RelinkLinks(links);
}

// This covers both values and all descendants.
void TDicNode::RefreshValues() {
  if (m_value1) m_value1->Refresh();
  if (m_value2) m_value2->Refresh();
  for (const auto& c : m_children) c->RefreshValues();
}

// ---- The node record

void TDicNode::ReadFrom(TStreamReader& stream, const TLinks* links, quint8 formatVersion, TVersion version,
                        int depth) {
  // Failures report the record's start position; the depth limit stops deeply nested files before
  // they can exhaust the stack.
  const qint64 start = stream.Position();
  if (depth > MaxNestingDepth) stream.FailAt(start);
  const quint8 kind = stream.ReadU8();
  // Unknown kinds have no known layout; the root of a file is a root record.
  if (kind >= NodeKindCount || (m_file && kind != nkRoot)) stream.FailAt(start);
  // The kind is set before CreateValues, so the values fit the record that follows.
  m_kind = kind;
  TreeChanged();
  CreateValues();
  // The options are given once the fields are in, below; the values' own change reports
  // need not redo it for every argument read.
  std::optional<TFlagGuard> reading(std::in_place, m_updating);
  switch (m_kind) {
  case nkRequest:
  case nkOrder:
  case nkLogic:
  // Records before 2.0 carry no option byte for a selector, so such a selector keeps the option it
  // had.
  case nkRequisite: m_option = stream.ReadU8(); break;
  case nkSelector:
    m_value1->ReadFrom(stream, links);
    if (CompareVersion(version, {2, 0}) >= 0) m_option = stream.ReadU8();
    break;
  case nkCase:
  case nkAnswer:
  case nkCommand: m_value1->ReadFrom(stream, links); break;
  case nkCondition:
    m_value1->ReadFrom(stream, links);
    m_option = stream.ReadU8();
    m_value2->ReadFrom(stream, links);
    break;
  default: break;
  }
  if (m_kind != nkRoot) {
    // The flag is stored directly because the node has no parent yet; the parent counts it once
    // the node is added.
    m_disabled = stream.ReadU8() != 0;
    ReadLangStr(stream, formatVersion, m_hint);
  }
  // The guard is released before the children are read, since each child runs its own update at
  // the end of its ReadFrom.
  reading.reset();
  // Conditions have no child list in the record.
  if (m_kind != nkCondition) {
    if (stream.AtEnd()) stream.Fail();
    const int count = stream.ReadU16();
    stream.CheckCount(count, 3);  // the smallest record: a kind byte and a child count
    // Space for the children is reserved up front from the count that CheckCount has just
    // validated.
    m_children.reserve(m_children.size() + size_t(count));
    for (int i = 0; i < count; ++i) {
      auto child = std::make_unique<TDicNode>(nkRoot);
      child->ReadFrom(stream, links, formatVersion, version, depth + 1);
      Add(std::move(child));  // a child this node may not contain is dropped
    }
  }
  // The update is non-recursive; the children were already handled as they were read and added.
  UpdateOptions(false);
}

// The writer mirrors ReadFrom field for field, and always writes the selector's option byte, so
// every record it writes has the layout from 2.0 on.
void TDicNode::WriteTo(TStreamWriter& stream) const {
  stream.WriteU8(m_kind);
  switch (m_kind) {
  case nkRequest:
  case nkOrder:
  case nkLogic:
  case nkRequisite: stream.WriteU8(m_option); break;
  case nkSelector:
    m_value1->WriteTo(stream);
    stream.WriteU8(m_option);
    break;
  case nkCase:
  case nkAnswer:
  case nkCommand: m_value1->WriteTo(stream); break;
  case nkCondition:
    m_value1->WriteTo(stream);
    stream.WriteU8(m_option);
    m_value2->WriteTo(stream);
    break;
  default: break;
  }
  if (m_kind != nkRoot) {
    stream.WriteU8(m_disabled ? 1 : 0);
    m_hint.WriteTo(stream);
  }
  if (m_kind != nkCondition) {
    // Insert never lets a list grow past what the count can hold; a file is never cut short.
    if (Count() > MaxChildCount) throw EWrongStructure(stream.Position());
    // The count fits the 16 bits that ReadFrom expects, because of the check above.
    stream.WriteU16(quint16(Count()));
    for (int i = 0; i < Count(); ++i) m_children[i]->WriteTo(stream);
  }
}

// This is a one-line summary of a node. A condition reads as first value, sign and second value,
// joined by spaces; requisites, commands and the root give empty text.
QString NodeText(const TDicNode& node) {
  switch (node.Kind()) {
  case nkRequest: return RequestTitle(node.Option());
  case nkOrder: return OrderTitle(node.Option());
  case nkSelector:
  case nkCase:
  case nkAnswer: return ShownForm(*node.Value1());
  case nkLogic: return LogicTitle(node.Option());
  case nkCondition:
    return ShownForm(*node.Value1()) + u' ' + SignText(node.Option()) + u' ' + ShownForm(*node.Value2());
  default: return {};
  }
}

// Column 0 holds the title or the first value, column 1 the sign of a selector or condition, and
// column 2 a condition's second value; any other column is empty.
QString NodeCellText(const TDicNode& node, int column) {
  if (column == 1) return node.Kind() == nkSelector || node.Kind() == nkCondition ? SignText(node.Option()) : QString();
  if (column == 2) return node.Kind() == nkCondition && node.Value2() ? CellText(*node.Value2()) : QString();
  if (column != 0) return {};
  switch (node.Kind()) {
  case nkRequest: return RequestTitle(node.Option());
  case nkOrder: return OrderTitle(node.Option());
  case nkLogic: return LogicTitle(node.Option());
  case nkRequisite: return RequisiteTitle(node.Option());
  default: return node.Value1() ? CellText(*node.Value1()) : QString();
  }
}

} // namespace gs
