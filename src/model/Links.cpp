// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Links.h"

#include "model/DicFiles.h"
#include "platform/Paths.h"

namespace gs {

// ---- TLink

TLink::TLink() : TFunction(256, fcLinks, StdOptions().eoString.get()) {}

// Unlike the base, each link parameter gets a TEditorOptions of its own, a copy of options when
// given and default options otherwise, so the caller's object may be a temporary, as in ReadFrom.
void TLink::AddParam(const QString& name, TEditorOptions* options, const TLangStr& title) {
  if (IndexOfParam(name) >= 0) return;
  auto param = std::make_unique<TParam>();
  param->name = name;
  param->ownedOptions = std::make_unique<TEditorOptions>();
  if (options) param->ownedOptions->Assign(*options);
  param->options = param->ownedOptions.get();
  param->title.AssignFrom(title);
  AppendParam(std::move(param));
}

void TLink::Assign(const TFunction& source) {
  // Assigning a link to itself returns before any notification fires.
  if (&source == this) return;
  // Changing fires before the base replaces the parameters, so the tree drops its references to
  // their options first (see TLinks::Add).
  Changing();
  // Date, file and caching come only from another link; any function gives title, id and
  // parameters through the base.
  if (const auto* link = dynamic_cast<const TLink*>(&source)) {
    m_date = link->m_date;
    m_fileName = link->m_fileName;
    m_caching = link->m_caching;
  }
  TFunction::Assign(source);
  Changed();
}

void TLink::SetFileName(const QString& name) {
  if (name == m_fileName) return;
  Changing();
  // The title follows the file only while it is empty or still the old file's bare name:
  // "Elves.dic" to "Dwarves.dic" turns the title "Elves" into "Dwarves", while any other title
  // stays.
  const QString oldBare = FileNameWithoutExt(m_fileName);
  m_fileName = name;
  const QString shown = Title().DisplayText();
  if (shown.isEmpty() || shown == oldBare) Title().SetCurrentText(FileNameWithoutExt(name));
  Changed();
}

void TLink::SetCaching(bool caching) {
  if (caching == m_caching) return;
  Changing();
  m_caching = caching;
  Changed();
}

void TLink::Refresh() {
  // The header is read before Changing, so when LoadHeader throws, the link keeps its parameters
  // and no notification fires.
  TDicInfo info(nullptr);
  info.LoadHeader(m_fileName);
  Changing();
  while (ParamCount() > 0) FreeParam(ParamCount() - 1);
  if (!info.Title().DisplayText().isEmpty()) {
    // A link title may not hold the characters that expressions use around links. They are
    // taken out; correcting the whole text would replace a title such as "Names (elves)" by
    // the empty default.
    const TEditorOptions& ident = *StdOptions().eoLinkIdent;
    Title().AssignFrom(info.Title(), [&](const QString& text) {
      QString kept;
      for (QChar ch : text)
        if (ident.PassesFilter(QStringView(&ch, 1))) kept += ch;
      return kept;
    });
  }
  const TVariables& vars = info.Variables();
  for (int i = 0; i < vars.Count(); ++i) {
    const TVariable& v = vars.Item(i);
    // Only variables marked as parameters become link parameters, and a name added before
    // (ignoring case) is skipped.
    if (v.isParameter) AddParam(v.name, v.options.get(), v.title);
  }
  // TLinks::Add compares this date to keep the newer of two links to the same file.
  m_date = FileModified(m_fileName);
  Changed();
}

void TLink::ReadFrom(TStreamReader& stream, const QString& baseFolder, TVersion version, quint8 formatVersion) {
  SetId(stream.ReadU16());
  ReadLangStr(stream, formatVersion, Title());
  m_fileName = ExpandRelative(baseFolder, stream.ReadWideText());
  m_date = stream.ReadDateTime();
  // Versions before 1.1 hold no caching byte, and caching is then off.
  m_caching = CompareVersion(version, {1, 1}) >= 0 ? stream.ReadU8() != 0 : false;
  // The count is one byte, which is why WriteTo writes at most 255 parameters.
  const int count = stream.ReadU8();
  for (int i = 0; i < count; ++i) {
    const QString name = stream.ReadShortAnsi();
    TLangStr title;
    ReadLangStr(stream, formatVersion, title);
    TEditorOptions options;
    options.ReadFrom(stream, formatVersion, version);
    // A repeated name is dropped by AddParam, but its bytes have already been read, so the stream
    // stays in step.
    AddParam(name, &options, title);
  }
}

void TLink::WriteTo(TStreamWriter& stream, const QString& baseFolder) const {
  stream.WriteU16(Id());
  Title().WriteTo(stream);
  stream.WriteWideText(MakeRelative(baseFolder, m_fileName));
  stream.WriteDouble(m_date);
  stream.WriteU8(m_caching ? 1 : 0);
  // The count and the loop use the same cap, so the count written always matches the records that
  // follow.
  stream.WriteU8(quint8(std::min(ParamCount(), 255)));
  for (int i = 0; i < std::min(ParamCount(), 255); ++i) {
    stream.WriteShortAnsi(ParamName(i));
    Param(i).title.WriteTo(stream);
    ParamOptions(i)->WriteTo(stream);
  }
}

// ---- TLinks

TFunction* TLinks::Add(std::unique_ptr<TFunction> function) {
  // Anything other than a link is refused with null, and it is destroyed when function goes out of
  // scope.
  auto* link = dynamic_cast<TLink*>(function.get());
  if (!link) return nullptr;  // only links belong here
  // The same object changes owners from a TFunction pointer to a TLink pointer; release must come
  // before the new pointer takes it, or it would be freed twice.
  function.release();
  return Add(std::unique_ptr<TLink>(link));
}

TLink* TLinks::Add(std::unique_ptr<TLink> link) {
  if (TLink* existing = FindByFile(link->FileName())) {
    // For two links whose files SamePath treats as one, the existing link takes the data only if
    // the incoming date is newer; the incoming link is destroyed on return either way.
    if (link->Date() > existing->Date()) existing->Assign(*link);
    return existing;
  }
  TLink* kept = link.get();
  // The handlers are set only on links that are kept, never on one merged away.
  kept->OnChanging = [this](TLink& l) {
    // The link's parameters, and the options they own, are about to be replaced: the
    // arguments of its calls must not refer to them when they are rebuilt.
    if (m_file) m_file->Root().ForgetParamOptions(&l);
    if (OnLinkChanging) OnLinkChanging(*this, l);
  };
  kept->OnChange = [this](TLink& l) { LinkChanged(l); };
  TFuncList::Add(std::move(link));
  if (OnAdd) OnAdd(*this, *kept);
  return kept;
}

// Every value of the tree is refreshed before subscribers hear of the change.
void TLinks::LinkChanged(TLink& link) {
  if (m_file) m_file->Root().RefreshValues();
  if (OnLinkChange) OnLinkChange(*this, link);
}

void TLinks::Delete(TLink* link) {
  // Extract gives null for a link not in this list, and then nothing else happens.
  std::unique_ptr<TFunction> taken = Extract(link);
  if (!taken) return;
  // The handlers are cleared, so a subscriber that keeps the link can change it without reaching
  // this list or its tree.
  link->OnChanging = nullptr;
  link->OnChange = nullptr;
  // Uses are replaced while the link is still alive, so no node is left pointing at it after it is
  // destroyed.
  if (m_file) m_file->Root().ReplaceFunction(link, DefaultFunction());
  std::unique_ptr<TLink> owned(static_cast<TLink*>(taken.release()));
  if (OnDelete) OnDelete(*this, std::move(owned));
}

TLink* TLinks::FindByFile(const QString& fileName) const {
  for (int i = 0; i < Count(); ++i)
    if (SamePath(Link(i)->FileName(), fileName)) return Link(i);
  return nullptr;
}

void TLinks::ReadFrom(TStreamReader& stream, const QString& baseFolder, TVersion version, quint8 formatVersion) {
  Clear();
  const int count = stream.ReadU16();
  // A link record has at least 16 bytes: id, title count, file name count, date, ...
  stream.CheckCount(count, 16);
  for (int i = 0; i < count; ++i) {
    auto link = std::make_unique<TLink>();
    link->ReadFrom(stream, baseFolder, version, formatVersion);
    // Add merges links to the same file, so Count may end below the count read.
    Add(std::move(link));
  }
}

void TLinks::Renumber() {
  for (int i = 0; i < Count(); ++i) Link(i)->SetId(quint16(256 + i));
}

void TLinks::WriteTo(TStreamWriter& stream, const QString& baseFolder) {
  // Renumbering first makes the ids written match the positions: the first link gets 256, the
  // second 257.
  Renumber();
  stream.WriteU16(quint16(Count()));
  for (int i = 0; i < Count(); ++i) Link(i)->WriteTo(stream, baseFolder);
}

} // namespace gs
