// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Docs.h"

#include "formats/Exceptions.h"
#include "formats/FileMessages.h"
#include "formats/LangFrm.h"
#include "platform/FlagGuard.h"
#include "platform/Paths.h"
#include "documents/DocTextBuild.h"
#include "model/DicTextForm.h"
#include "model/TraceryImport.h"
#include "platform/JsonReader.h"
#include "platform/TextDecode.h"
#include "shell/ColDocument.h"
#include "shell/ConDocument.h"
#include "shell/DicDocument.h"
#include "shell/Recent.h"

#include <QFile>
#include <QFileInfo>

namespace gs {

TDocument::TDocument(TFileType kind) : m_kind(kind) {
  // Every history change reaches HistoryChanged, which updates the modified flag, the view and
  // OnEdited.
  m_history.OnChange = [this] { HistoryChanged(); };
}

TDocument::~TDocument() {
  // This runs in the base destructor, so the derived document is already gone: the handler may
  // only use what TDocument itself holds.
  if (OnDestroy) OnDestroy(*this);
}

void TDocument::SetModified(bool modified) {
  // Changed fires only when the flag actually flips.
  if (m_modified == modified) return;
  m_modified = modified;
  Changed();
}

void TDocument::MarkUnsaved() {
  m_history.MarkUnsaved();
  SetModified(true);
}

void TDocument::HistoryChanged() {
  // Modified follows the history's saved position: undoing back to the last save clears the flag,
  // and the asterisk with it.
  SetModified(!m_history.AtSavedPosition());
  if (m_view) m_view->HistoryChanged();
  if (OnEdited) OnEdited(*this);
}

QString TDocument::DisplayName() const {
  if (!m_fileName.isEmpty()) return ExtractFileName(m_fileName);
  // The untitled-name pattern depends on the kind: string 101 for a dictionary, 102 for a
  // container, 100 for anything else. The document's untitled number fills it in.
  const std::uint16_t id = m_kind == ftDictionary ? 101 : m_kind == ftContainer ? 102 : 100;
  return FormatLang(LangString(TLangSection::Strings, id), {QString::number(m_untitledNumber)});
}

QString TDocument::DefaultFileName() const {
  return m_fileName.isEmpty() ? DisplayName() + FileTypeExtension(m_kind) : m_fileName;
}

QString TDocument::Title() const {
  return File().GetInfo().Title().DisplayText();
}

QString TDocument::Caption() const {
  // The info block's title wins; the display name is used only when the title is empty. The
  // read-only pattern wraps the caption after the asterisk has been added.
  QString caption = Title();
  if (caption.isEmpty()) caption = DisplayName();
  if (m_modified) caption += u'*';
  if (m_readOnly) caption = FormatLang(LangString(TLangSection::Strings, 183), {caption});
  return caption;
}

bool TDocument::Writable(const QString& fileName) {
  const QFileInfo file(fileName);
  // A file that grants nobody writing is kept as it is, whoever runs the program (an editor
  // shows it read-only even to the super-user). A save writes a new file beside the old one
  // and puts it in its place: the folder must take it too.
  constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  // An existing file must be writable by this process and must also carry at least one write
  // permission bit.
  if (file.exists() && (!file.isWritable() || !(file.permissions() & kWrite))) return false;
  return QFileInfo(file.absolutePath()).isWritable();
}

void TDocument::Undo() {
  // StepPlaying learns how many records the step holds before they play, so the view can treat
  // them as one change; HistoryStepDone follows after the step has played.
  BeginViewUpdate();
  StepPlaying(m_history.UndoSize());
  m_history.Undo();
  HistoryStepDone();
  EndViewUpdate();
}

void TDocument::Redo() {
  BeginViewUpdate();
  StepPlaying(m_history.RedoSize());
  m_history.Redo();
  HistoryStepDone();
  EndViewUpdate();
}

QString TDocument::BaseFolder() const {
  // This is empty for a document with no file; LoadFromStream and SaveToStream resolve links
  // against it.
  return m_fileName.isEmpty() ? QString() : ExtractFileDir(m_fileName);
}

// Loading fills the file line by line: the view is rebuilt once at the end.
struct TDocument::TViewUpdate {
  // Because this is scoped, EndViewUpdate also runs when loading throws, and it runs before the
  // catch handler's UpdateView.
  explicit TViewUpdate(TDocument& d) : document(d) { document.BeginViewUpdate(); }
  ~TViewUpdate() { document.EndViewUpdate(); }
  TDocument& document;
};

void TDocument::LoadFromFile(const QString& fileName) {
  // The name is set before loading, so a damaged document keeps its file and Save can ask before
  // overwriting it.
  SetFileName(fileName);
  try {
    const TViewUpdate update(*this);
    File().LoadFromFile(fileName);
  } catch (const EWrongStructure&) {
    // What could be read stays, unmodified: a save over the damaged file asks first.
    m_damaged = true;
    // A damaged file counts as saved and unmodified, and the exception is rethrown so LoadReported
    // can report it and keep the document.
    m_history.MarkSaved();
    SetModified(false);
    UpdateView();
    throw;
  }
  m_history.MarkSaved();
  SetModified(false);
  UpdateView();
}

void TDocument::LoadFromStream(TStreamReader& stream) {
  const TViewUpdate update(*this);
  // Unlike LoadFromFile, this leaves the history and the modified flag as they are.
  File().LoadRestored(stream, BaseFolder());
}

void TDocument::SaveToFile(const QString& fileName) {
  // The write comes first: if it throws, the name, the damaged flag and the saved position are
  // left untouched.
  File().SaveToFile(fileName);
  SetFileName(fileName);
  m_damaged = false;
  m_history.MarkSaved();
  SetModified(false);
  // Changed is called again because SetModified only notifies on a flip, and the name may have
  // changed even when the document was already unmodified.
  Changed();
  if (OnSaved) OnSaved(*this);
}

void TDocument::SaveToStream(TStreamWriter& stream) {
  File().SaveToStream(stream, BaseFolder());
}

void TDocument::SetView(TDocumentView* view) {
  m_view = view;
  UpdateView();
}

void TDocument::UpdateView() {
  if (m_view) m_view->UpdateView();
  Changed();
}

// ---------------------------------------------------------------------------------------

TDocuments::TDocuments() = default;

TDocuments::~TDocuments() {
  // The active pointer is cleared before any document is destroyed; documents go from the back.
  m_active = nullptr;
  while (!m_documents.empty()) m_documents.pop_back();
}

std::unique_ptr<TDocument> TDocuments::CreateDocument(TFileType kind) {
  // Kinds outside the collection-to-container range, a missing factory, or a factory that returns
  // null all give null.
  if (kind < ftCollection || kind > ftContainer || !m_factory) return nullptr;
  std::unique_ptr<TDocument> document = m_factory(kind);
  if (!document) return nullptr;
  // Each document's events forward to the store's handlers; a save or an edit also marks the store
  // as changed.
  document->OnChange = [this](TDocument& d) { if (OnDocumentChange) OnDocumentChange(d); };
  document->OnSaved = [this](TDocument& d) {
    if (OnDocumentSaved) OnDocumentSaved(d);
    StoreChanged();
  };
  document->OnEdited = [this](TDocument&) { StoreChanged(); };
  return document;
}

TDocument* TDocuments::New(TFileType kind, bool activate) {
  std::unique_ptr<TDocument> document = CreateDocument(kind);
  if (!document) return nullptr;
  // The counters are kept per kind, so the first untitled dictionary and the first untitled
  // collection are both numbered 1.
  document->SetUntitledNumber(++m_untitled[kind]);
  return Append(std::move(document), activate);
}

TDocument* TDocuments::Append(std::unique_ptr<TDocument> document, bool activate) {
  TDocument* added = document.get();
  m_documents.push_back(std::move(document));
  if (OnAdd) OnAdd(*added);
  if (activate) SetActive(added);
  StoreChanged();
  return added;
}

void TDocuments::Move(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
  std::unique_ptr<TDocument> moved = std::move(m_documents[size_t(from)]);
  m_documents.erase(m_documents.begin() + from);
  // The target index counts positions after the removal: moving 0 to 2 in [A,B,C] erases A, giving
  // [B,C], and then inserts it at 2, giving [B,C,A].
  m_documents.insert(m_documents.begin() + to, std::move(moved));
}

int TDocuments::IndexOf(const TDocument* document) const {
  for (int i = 0; i < Count(); ++i)
    if (m_documents[size_t(i)].get() == document) return i;
  return -1;
}

int TDocuments::IndexOfFile(const QString& fileName) const {
  // An empty name matches nothing, so untitled documents are never found by file.
  if (fileName.isEmpty()) return -1;
  for (int i = 0; i < Count(); ++i)
    if (SamePath(Item(i).FileName(), fileName)) return i;
  return -1;
}

TDocument* TDocuments::Open(const QString& fileName, bool activate) {
  // m_opening is set only while OpenNow loads a file, through the flag guard.
  if (m_opening) {
    // Asked for by a second instance while a document loads: it opens when this one is done.
    m_queue.push_back(fileName);
    return nullptr;
  }
  TDocument* opened = OpenNow(fileName, activate);
  // Queued files open in arrival order and are always activated; only the first document is
  // returned.
  while (!m_queue.empty()) {
    const QString next = m_queue.front();
    m_queue.erase(m_queue.begin());
    OpenNow(next, true);
  }
  return opened;
}

TDocument* TDocuments::OpenNow(const QString& fileName, bool activate) {
  const TFileType kind = FileTypeOf(fileName);
  // Installer files go to OnInstall and never become documents.
  if (kind == ftInstaller) {
    if (OnInstall) OnInstall(fileName);
    return nullptr;
  }
  // A file that is already open is activated even when activate is false, and that same document
  // is returned.
  if (const int index = IndexOfFile(fileName); index >= 0) {
    SetActive(&Item(index));
    return &Item(index);
  }
  // JSON is recognised by its extension before the kind's range check, so it opens whatever kind
  // FileTypeOf gives it.
  if (fileName.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) return OpenJson(fileName, activate);
  if (kind < ftCollection || kind > ftContainer) return nullptr;
  if (!QFileInfo(fileName).isFile()) {
    ShowLangMessage(msgFileNotFound, {ExtractFileName(fileName)});
    return nullptr;
  }
  std::unique_ptr<TDocument> document = CreateDocument(kind);
  if (!document) return nullptr;
  {
    const TFlagGuard opening(m_opening);
    // A load that is not kept returns null and destroys the document; only a kept load is
    // remembered and appended.
    if (!LoadReported(*document, fileName)) return nullptr;
  }
  Remember(fileName);
  return Append(std::move(document), activate);
}

namespace {

void ShowJsonFault(const QString& fileName, const std::exception& e) {
  const QString text = FormatLang(LangMessage(msgWrongFormat), {ExtractFileName(fileName), LangString(TLangSection::Strings, 124)});
  ShowMessageText(msgWrongFormat, text + u'\n' + QString::fromUtf8(e.what()));
}

void ShowOmissions(const QString& fileName, const std::vector<TTraceryOmission>& omissions) {
  if (omissions.empty()) return;
  QStringList lines;
  for (const TTraceryOmission& o : omissions)
    lines << (o.rule.isEmpty() ? QStringLiteral("%1: %2").arg(o.symbol, o.reason) : QStringLiteral("%1: \"%2\": %3").arg(o.symbol, o.rule, o.reason));
  ShowLangMessage(msgGrammarOmissions, {ExtractFileName(fileName), lines.join(u'\n')});
}

// The kind a document's text form names ("type": "dictionary" beside its "nodes", and so on);
// ftNone for anything else, such as a Tracery grammar.
TFileType TextFormKind(const TJsonValue& json) {
  // The kind needs both the "type" string and its matching key; a known type without that key
  // gives ftNone.
  const TJsonValue* type = json.IsObject() ? json.Find(u"type") : nullptr;
  if (!type || !type->IsString()) return ftNone;
  if (type->String() == u"dictionary" && json.Find(u"nodes")) return ftDictionary;
  if (type->String() == u"collection" && json.Find(u"lines")) return ftCollection;
  if (type->String() == u"container" && json.Find(u"items")) return ftContainer;
  return ftNone;
}

} // namespace

TDocument* TDocuments::OpenJson(const QString& fileName, bool activate) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowLangMessage(msgFileNotFound, {ExtractFileName(fileName)});
    return nullptr;
  }
  const QString folder = QFileInfo(fileName).absolutePath();
  std::unique_ptr<TDocument> document;
  try {
    const TJsonValue json = ReadGrammar(file.readAll());
    const TFileType kind = TextFormKind(json);
    // Anything with no recognised kind is taken as a Tracery grammar and imported into a new
    // dictionary.
    document = CreateDocument(kind == ftNone ? ftDictionary : kind);
    // The casts check that the factory built the class the kind needs; on a mismatch the branch at
    // the end returns null.
    if (auto* col = dynamic_cast<TColDocument*>(document.get()); col && kind == ftCollection) {
      BuildCollection(json, folder, col->Collection());
    } else if (auto* con = dynamic_cast<TConDocument*>(document.get()); con && kind == ftContainer) {
      BuildContainer(json, folder, con->Container());
    } else if (auto* dic = dynamic_cast<TDicDocument*>(document.get())) {
      if (kind == ftDictionary) {
        BuildDictionary(json, folder, dic->Dictionary());
      } else {
        TTraceryImportOptions options;
        options.title = QFileInfo(fileName).completeBaseName();
        ShowOmissions(fileName, ImportTracery(json, options, dic->Dictionary()));
      }
    } else {
      return nullptr;
    }
  } catch (const std::exception& e) {
    ShowJsonFault(fileName, e);
    return nullptr;
  }
  // Nothing holds it yet: it is saved as a file of its own.
  document->SetUntitledNumber(++m_untitled[document->Kind()]);
  document->MarkUnsaved();
  return Append(std::move(document), activate);
}

// True when the document is to stay open.
bool TDocuments::LoadReported(TDocument& document, const QString& fileName) {
  try {
    document.LoadFromFile(fileName);
    return true;
  } catch (const std::exception& e) {
    const TMsgAnswer answer = ShowReadFailure(e, fileName);
    // Only a version failure answered with Yes calls OnVisitWebSite; any other failure closes the
    // document unless the structure is damaged.
    if (dynamic_cast<const EWrongVersion*>(&e) && answer == TMsgAnswer::Yes && OnVisitWebSite) OnVisitWebSite();
    // A damaged document stays with what could be read; saving it over the file asks first.
    return dynamic_cast<const EWrongStructure*>(&e) != nullptr;
  }
}

void TDocuments::Remember(const QString& fileName) {
  if (m_recent) m_recent->Add(QStringLiteral("DocFile"), fileName);
}

void TDocuments::SetActive(TDocument* document) {
  if (document == m_active) return;
  // OnActivate for the new document runs before OnDeactivate for the old one, and m_active changes
  // only after both.
  if (document && OnActivate) OnActivate(*document);
  TDocument* old = m_active;
  if (old && OnDeactivate) OnDeactivate(*old);
  m_active = document;
  if (document) document->UpdateView();
  StoreChanged();
}

bool TDocuments::AskToSave(TDocument& document, bool& cancelled) {
  cancelled = false;
  if (!document.Modified()) return true;
  // Yes saves the document, and a failed save also refuses the close; Cancel sets cancelled; any
  // other answer discards the changes.
  switch (ShowLangMessage(509, {document.DisplayName()})) {
  case TMsgAnswer::Cancel: cancelled = true; return false;
  case TMsgAnswer::Yes: return Save(document);
  default: return true;
  }
}

bool TDocuments::Close(TDocument& document) {
  const int index = IndexOf(&document);
  if (index < 0) return false;
  // Finishing an in-place edit first lets it count toward Modified before the question is asked.
  document.FinishEditing();
  bool cancelled = false;
  if (!AskToSave(document, cancelled)) return false;
  if (m_active == &document) {
    // The right neighbour becomes active, or the left one when the closed document was last; with
    // no other document, nothing is active.
    const int next = index == Count() - 1 ? index - 1 : index + 1;
    SetActive(next >= 0 ? &Item(next) : nullptr);
  }
  // The window lets go of the document's view before the document goes.
  if (OnRemove) OnRemove(index);
  std::unique_ptr<TDocument> removed = std::move(m_documents[size_t(index)]);
  m_documents.erase(m_documents.begin() + index);
  StoreChanged();
  return true;
}

bool TDocuments::CloseAll() {
  FinishEditing();
  // Every document is asked before any closes: a cancel or a failed save closes nothing, though
  // the documents saved before that stay saved.
  for (int i = Count() - 1; i >= 0; --i) {
    bool cancelled = false;
    if (!AskToSave(Item(i), cancelled)) return false;
  }
  SetActive(nullptr);
  for (int i = Count() - 1; i >= 0; --i) {
    if (OnRemove) OnRemove(i);
    // Removal runs from the back, so each index passed to OnRemove is the last entry at that
    // moment.
    m_documents.pop_back();
  }
  StoreChanged();
  return true;
}

bool TDocuments::Save(TDocument& document) {
  document.FinishEditing();
  // Untitled and read-only documents always go through SaveAs.
  if (document.FileName().isEmpty() || document.ReadOnly()) return SaveAs(document);
  bool saveAs = false;
  // For a damaged file, Yes turns the save into a Save As, No overwrites the file, and any other
  // answer abandons the save.
  if (document.ReadWithDamage() && !ConfirmOverwriteDamaged(document, saveAs)) return false;
  if (saveAs) return SaveAs(document);
  try {
    document.SaveToFile(document.FileName());
    return true;
  } catch (const std::exception& e) {
    ShowWriteFailure(e, document.FileName());
    return false;
  }
}

bool TDocuments::ConfirmOverwriteDamaged(TDocument& document, bool& saveAs) {
  switch (ShowLangMessage(msgSaveDamaged, {document.DisplayName()})) {
  case TMsgAnswer::Yes: saveAs = true; return true;
  case TMsgAnswer::No: return true;
  default: return false;
  }
}

bool TDocuments::SaveAs(TDocument& document) {
  document.FinishEditing();
  const QString fileName = OnGetSaveName ? OnGetSaveName(document) : QString();
  if (fileName.isEmpty()) return false;
  // A saved copy is a new document, but only once it is written: a failed attempt keeps the
  // identity that the document's own file carries.
  TInfo& info = document.FileInfo();
  const TGuid previous = info.Guid();
  info.NewGuid();
  try {
    document.SaveToFile(fileName);
  } catch (const std::exception& e) {
    info.SetGuid(previous);
    ShowWriteFailure(e, fileName);
    return false;
  }
  Remember(fileName);
  return true;
}

bool TDocuments::SaveAll() {
  // Documents are saved from the last to the first, and the loop stops at the first failure; those
  // already saved stay saved.
  for (int i = Count() - 1; i >= 0; --i)
    if (!Save(Item(i))) return false;
  return true;
}

void TDocuments::FinishEditing() {
  for (const auto& document : m_documents) document->FinishEditing();
}

bool TDocuments::AnyUnsaved() const {
  for (const auto& document : m_documents)
    if (document->Modified() || document->FileName().isEmpty()) return true;
  return false;
}

} // namespace gs
