// SPDX-License-Identifier: GPL-3.0-or-later
// Documents: what every open document shares (file name, undo history, naming, the modified
// rule, its place in "Docs.db") and the list of open documents with opening, saving and
// closing. No widgets here: a window attaches itself to a document as its view.
#pragma once

#include "formats/File.h"
#include "formats/FileFunctions.h"
#include "shell/History.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace gs {

class TRecent;

// What a document asks of the window that shows it.
class TDocumentView {
public:
  virtual ~TDocumentView() = default;
  // Painting and re-sorting are suspended between the two; calls may nest.
  virtual void BeginViewUpdate() {}
  virtual void EndViewUpdate() {}
  // The view preferences and the read-only state apply again.
  virtual void UpdateView() {}
  // A step was recorded, undone or redone (the group is over): what the commands offer may
  // have changed.
  virtual void HistoryChanged() {}
  // An edit the user has begun (an in-place editor) ends, so that the document holds what was
  // typed before it is saved, stored or closed.
  virtual void FinishEditing() {}
};

class TDocument {
public:
  explicit TDocument(TFileType kind);
  virtual ~TDocument();
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;

  virtual TFile& File() = 0;
  const TFile& File() const { return const_cast<TDocument*>(this)->File(); }
  TInfo& FileInfo() { return File().GetInfo(); }
  TFileType Kind() const { return m_kind; }
  THistory& History() { return m_history; }

  const QString& FileName() const { return m_fileName; }
  void SetFileName(const QString& fileName) {
    m_fileName = fileName;
    m_readOnly = !fileName.isEmpty() && !Writable(fileName);
  }
  bool Modified() const { return m_modified; }
  void SetModified(bool modified);
  // The document holds changes that no file holds (restored from "Docs.db", or read with
  // damage): it stays modified until it is saved, whatever is undone.
  void MarkUnsaved();
  int UntitledNumber() const { return m_untitledNumber; }
  void SetUntitledNumber(int number) { m_untitledNumber = number; }

  // The file name without folder, or "Collection3" and the like for an untitled document.
  QString DisplayName() const;
  // FileName, or the display name with the kind's extension.
  QString DefaultFileName() const;
  // The file's title in the current language.
  QString Title() const;
  // The title, or else the display name; "*" after it when modified, and a note when the file
  // cannot be written.
  QString Caption() const;
  // The file was read with damage: what could be read is shown, and saving it over the file
  // asks first. Until it is saved.
  bool ReadWithDamage() const { return m_damaged; }
  // The file cannot be written here (an installed sample): Save saves under another name.
  bool ReadOnly() const { return m_readOnly; }
  // Whether the file, and the folder that a save writes beside it, can be written.
  static bool Writable(const QString& fileName);

  void Undo();
  void Redo();

  // Raise the readers' exceptions. The base part sets FileName and the saved state.
  virtual void LoadFromFile(const QString& fileName);
  virtual void LoadFromStream(TStreamReader& stream);
  // Raise the writers' exceptions; on success the document is saved under fileName.
  virtual void SaveToFile(const QString& fileName);
  virtual void SaveToStream(TStreamWriter& stream);

  TDocumentView* View() const { return m_view; }
  void SetView(TDocumentView* view);
  void BeginViewUpdate() { if (m_view) m_view->BeginViewUpdate(); }
  void EndViewUpdate() { if (m_view) m_view->EndViewUpdate(); }
  // Applies the view preferences and tells the subscribers the document changed.
  void UpdateView();
  virtual void FinishEditing() { if (m_view) m_view->FinishEditing(); }

  std::function<void(TDocument&)> OnChange;  // Modified changed, or the view was updated
  // A step was recorded, undone or redone: the content changed.
  std::function<void(TDocument&)> OnEdited;
  std::function<void(TDocument&)> OnSaved;
  std::function<void(TDocument&)> OnDestroy;

protected:
  // After the records of an undo or redo step were played: a kind that gathers their work
  // into batches finishes it here.
  virtual void HistoryStepDone() {}
  // An undo or redo of this many records is about to be played.
  virtual void StepPlaying(int /*records*/) {}
  // The folder that relative paths inside the document refer to.
  QString BaseFolder() const;

private:
  struct TViewUpdate;
  void HistoryChanged();
  void Changed() { if (OnChange) OnChange(*this); }

  THistory m_history;
  QString m_fileName;
  TDocumentView* m_view = nullptr;
  TFileType m_kind;
  int m_untitledNumber = 0;
  bool m_modified = false;
  bool m_damaged = false;
  bool m_readOnly = false;
};

// Makes an empty document of a kind; null for a kind no editor handles.
using TDocumentFactory = std::function<std::unique_ptr<TDocument>(TFileType)>;

// The open documents in tab order and the active one.
// The state of a check command over a selection: on when at least one of the n items has the
// mark and the marked ones are at least half of them (a half rounded to even).
inline bool AtLeastHalf(qsizetype marked, qsizetype n) {
  if (marked == 0) return false;
  qsizetype half = n / 2;
  if (n % 2 == 1 && half % 2 == 1) ++half;
  return marked >= half;
}

// One command's change of a document: a history group with the view's update around it.
class TEditGroup {
public:
  explicit TEditGroup(TDocument& document) : m_document(document) {
    m_document.History().BeginGroup();
    m_document.BeginViewUpdate();
  }
  ~TEditGroup() {
    m_document.EndViewUpdate();
    m_document.History().EndGroup();
  }
  TEditGroup(const TEditGroup&) = delete;
  TEditGroup& operator=(const TEditGroup&) = delete;

private:
  TDocument& m_document;
};

class TDocuments {
public:
  TDocuments();
  ~TDocuments();
  TDocuments(const TDocuments&) = delete;
  TDocuments& operator=(const TDocuments&) = delete;

  void SetFactory(TDocumentFactory factory) { m_factory = std::move(factory); }
  // Where opened and saved files are remembered ("DocFile"); may be null.
  void SetRecent(TRecent* recent) { m_recent = recent; }

  // An unlisted document of the kind, its events bound to the list's; null for other kinds.
  std::unique_ptr<TDocument> CreateDocument(TFileType kind);
  TDocument* New(TFileType kind, bool activate);
  // Installers go to OnInstall; an open file is activated; a failure is reported. Null when
  // nothing was opened. A file asked for while another opens is queued and opened after it.
  TDocument* Open(const QString& fileName, bool activate);
  // Paths compare as the file system does.
  int IndexOfFile(const QString& fileName) const;

  int Count() const { return int(m_documents.size()); }
  TDocument& Item(int index) const { return *m_documents[size_t(index)]; }
  int IndexOf(const TDocument* document) const;
  TDocument* Active() const { return m_active; }
  // Moves a document to another place in the tab order.
  void Move(int from, int to);
  void SetActive(TDocument* document);
  bool Opening() const { return m_opening; }

  // False when the user cancelled or saving failed; the document then stays.
  bool Close(TDocument& document);
  bool CloseAll();
  bool Save(TDocument& document);
  bool SaveAs(TDocument& document);
  bool SaveAll();
  bool AnyUnsaved() const;
  // Ends the edits under way in every document (before they are stored).
  void FinishEditing();

  // "Docs.db": every open document, the unsaved ones with their content. False when the file
  // could not be written (the old one then stays as it was).
  bool WriteStore(const QString& fileName) const;
  // The same bytes, in memory.
  QByteArray StoreBytes() const;
  // Reopens what the file holds; a damaged file is kept aside as "<name>.damaged".
  void ReadStore(const QString& fileName);

  std::function<void(TDocument&)> OnActivate;
  std::function<void(TDocument&)> OnDeactivate;
  std::function<void(TDocument&)> OnAdd;
  std::function<void(int index)> OnRemove;  // before the document at index is freed
  std::function<void(TDocument&)> OnDocumentChange;
  std::function<void(TDocument&)> OnDocumentSaved;
  // What "Docs.db" would hold changed: a document was edited, added, removed, saved or
  // brought to the front.
  std::function<void()> OnStoreChanged;
  // The file name to save under; empty cancels.
  std::function<QString(TDocument&)> OnGetSaveName;
  std::function<void(const QString& fileName)> OnInstall;
  // The answer Yes to "a newer file than the program supports".
  std::function<void()> OnVisitWebSite;

private:
  TDocument* Append(std::unique_ptr<TDocument> document, bool activate);
  TDocument* OpenNow(const QString& fileName, bool activate);
  bool LoadReported(TDocument& document, const QString& fileName);
  // A ".json" file opens as an untitled document: a Tracery grammar as a dictionary made from
  // it, the text form of a dictionary, collection or container as that document.
  TDocument* OpenJson(const QString& fileName, bool activate);
  bool AskToSave(TDocument& document, bool& cancelled);
  // Save of a file read with damage: Save As (true, saveAs set), over it (true), or not at all.
  bool ConfirmOverwriteDamaged(TDocument& document, bool& saveAs);
  void Remember(const QString& fileName);
  void ReadRecord(TStreamReader& stream);
  void WriteStoreTo(TStreamWriter& stream) const;
  void StoreChanged() const {
    if (OnStoreChanged) OnStoreChanged();
  }

  std::vector<std::unique_ptr<TDocument>> m_documents;
  std::vector<QString> m_queue;  // files asked for while another one opened
  TDocumentFactory m_factory;
  TRecent* m_recent = nullptr;
  TDocument* m_active = nullptr;
  int m_untitled[4] = {};  // the last number drawn, per kind
  bool m_opening = false;
};

} // namespace gs
