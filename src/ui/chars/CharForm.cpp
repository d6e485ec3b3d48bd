// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chars/CharForm.h"

#include "formats/IniFilesEx.h"
#include "shell/Settings.h"
#include "ui/base/Commands.h"
#include "ui/base/Placement.h"
#include "ui/base/TextFieldContext.h"
#include "ui/chars/CharGrid.h"
#include "ui/chars/CharModel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWindow>

namespace gs {
namespace {

// Section of the settings file that holds Left, Top, Width, Height and Visible; RestorePlacement
// reads it and SavePlacement writes it.
const QString kSection = QStringLiteral("Characters");
// Ten cells across and five rows: the default set fits without a scroll bar.
constexpr int kDesignWidth = 304;
constexpr int kDesignHeight = 190;

// Send can insert only into a QLineEdit or a QPlainTextEdit, so only these two types count. Null
// or any other widget gives false, and EditField then passes the field over.
bool Writable(QWidget* field) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) return !line->isReadOnly();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) return !plain->isReadOnly();
  return false;
}

} // namespace

// The grid and the popup must exist before BuildCommands, which attaches commands to the grid and
// fills the popup. RestorePlacement sets m_placed, which the first showEvent reads.
TCharForm::TCharForm(const TUiContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool), TLangForm(this), m_context(context) {
  setObjectName(QStringLiteral("CharForm"));
  setWindowTitle(QStringLiteral("Characters"));
  SetLangId(this, 2200);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("Edit"));
  m_model = new TCharModel(context.settings->chars, this);
  m_grid = new TCharGrid(*m_model, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(m_edit);
  layout->addWidget(m_grid, 1);
  setTabOrder(m_edit, m_grid);
  m_popup = new QMenu(this);
  BuildCommands();
  // Leaving a dialog's field for this window: characters go into that field.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Only focus that arrives in this window from a widget inside the modal dialog it stands over
    // is taken. Focus from anywhere else leaves the remembered field unchanged.
    if (old && now && (now == this || isAncestorOf(now)) && m_overDialog && m_overDialog->isAncestorOf(old)) SetEditField(old);
  });
  connect(m_grid, &TCharGrid::SendRequested, this, [this] { Send(); });
  connect(m_grid, &TCharGrid::DeleteRequested, this, [this] { Delete(); });
  connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = m_grid->indexAt(at);
    // A right click on an empty cell past the end keeps the focus where it was. UpdateActions runs
    // before exec so that the menu's enabled states match the cell just focused.
    if (m_model->PositionOf(index) >= 0) m_grid->FocusPosition(m_model->PositionOf(index));
    UpdateActions();
    m_popup->exec(m_grid->viewport()->mapToGlobal(at));
  });
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
  RestorePlacement();
  UpdateView();
  Translate();
}

TCharForm::~TCharForm() {
  // The link to the remembered field's destroyed signal is dropped first. The placement is then
  // written while geometry and visibility are still those of the live window.
  QObject::disconnect(m_fieldGone);
  SavePlacement();
}

// The visibility is recorded before the owner's closing can hide this window; SavePlacement then
// uses m_shownAtClose instead of isVisible.
void TCharForm::OwnerClosing() {
  m_ownerClosed = true;
  m_shownAtClose = isVisible();
}

void TCharForm::BuildCommands() {
  // Send, Cut, Copy and Delete are enabled only while a character is focused. Paste is enabled
  // only while the clipboard holds at least one character that may join the set.
  TCommandContext& c = m_formCommands;
  c.Attach(this);
  const auto focused = [this] { return m_grid->FocusedPosition() >= 0; };
  const auto pastable = [] { return !FirstSetCharacter(QApplication::clipboard()->text()).isEmpty(); };
  c.Bind("CharSend", [this] { Send(); }, focused);
  c.Bind("CharCut", [this] { Cut(); }, focused);
  c.Bind("CharCopy", [this] { Copy(); }, focused);
  c.Bind("CharPaste", [this] { Paste(); }, pastable);
  c.Bind("CharDelete", [this] { Delete(); }, focused);
  // The window's edit commands act on the grid while it has the focus.
  TCommandContext& g = m_gridCommands;
  g.Attach(m_grid);
  g.Bind("EditCut", [this] { Cut(); }, focused);
  g.Bind("EditCopy", [this] { Copy(); }, focused);
  g.Bind("EditPaste", [this] { Paste(); }, pastable);
  g.Bind("EditDelete", [this] { Delete(); }, focused);
  // Without a command registry, as in a frame tested alone, the bindings stay but the popup gets
  // no items.
  if (!m_context.commands) return;
  m_context.commands->AttachScope(this, csChars);
  m_context.commands->AddItems(m_popup, {"CharSend", "-", "CharCut", "CharCopy", "CharPaste", "-", "CharDelete"});
  m_popup->setDefaultAction((*m_context.commands)["CharSend"]);
}

void TCharForm::UpdateActions() {
  if (m_context.commands) m_context.commands->Update();
}

// ---- The remembered field

void TCharForm::SetEditField(QWidget* widget) {
  // The window's own fields are never remembered: they are not where the user was typing.
  QWidget* field = widget && widget != this && !isAncestorOf(widget) ? TextFieldOf(widget) : nullptr;
  // The old connection is dropped before the pointer is replaced. Otherwise the destruction of a
  // previously remembered field would clear the new one.
  QObject::disconnect(m_fieldGone);
  m_field = field;
  // An in-place editor closes as soon as the main window is left: the own field takes over.
  if (field)
    m_fieldGone = connect(field, &QObject::destroyed, this, [this] {
      // QPointer nulls itself anyway; this handler is needed to enable the own field again.
      m_field = nullptr;
      UpdateEditEnabled();
    });
  UpdateEditEnabled();
}

QWidget* TCharForm::EditField() const {
  QWidget* field = m_field.data();
  // Checked on every call because the field may have been hidden, disabled or made read-only since
  // it was remembered. Null makes Send fall back to the own field.
  if (!field || !field->isVisible() || !field->isEnabled() || !Writable(field)) return nullptr;
  return field;
}

void TCharForm::UpdateEditEnabled() {
  // For example, with a visible, writable line edit remembered, the own field is disabled; once
  // that edit is hidden, the next update enables it again.
  m_edit->setEnabled(!EditField());
}

// ---- Commands

QString TCharForm::FocusedChar() const {
  // Char gives an empty string for -1, so nothing focused yields an empty result.
  return m_model->Char(m_grid->FocusedPosition());
}

void TCharForm::Send() {
  const QString character = FocusedChar();
  if (character.isEmpty()) return;
  QWidget* field = EditField();
  // Into the field's selection, or at its caret.
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->insert(character);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) plain->insertPlainText(character);
  else m_edit->insert(character);
  UpdateEditEnabled();
}

void TCharForm::Copy() {
  // Without grid focus, Copy copies the own field's selection instead. Cut has no such fallback.
  if (!m_grid->hasFocus()) return m_edit->copy();
  const QString character = FocusedChar();
  if (!character.isEmpty()) QApplication::clipboard()->setText(character);
}

void TCharForm::Cut() {
  const QString character = FocusedChar();
  if (character.isEmpty()) return;
  QApplication::clipboard()->setText(character);
  // Setting the clipboard does not move the grid's focus, so Delete removes the same character
  // that was copied.
  Delete();
}

void TCharForm::Paste() {
  // Only the first character that may join the set is taken. For example, clipboard text " ab"
  // passes over the blank and inserts "a".
  const QString character = FirstSetCharacter(QApplication::clipboard()->text());
  if (character.isEmpty()) return;
  // Before the focused character; with none focused, before the last one.
  const int focused = m_grid->FocusedPosition();
  // For example, with 5 characters and none focused, at is 4, before the last one; with an empty
  // set, at is 0.
  const int at = focused >= 0 ? focused : std::max(0, m_model->Count() - 1);
  m_model->Insert(at, character);
  // The model's Reshaped has already restored the old focus; this moves it to the cell now at
  // `at`, which holds the new character or what it fused into.
  m_grid->FocusPosition(at);
  UpdateActions();
}

void TCharForm::Delete() {
  const int at = m_grid->FocusedPosition();
  if (at < 0) return;
  // Remove emits Reshaped, and the grid keeps its focus on the same place; if that place is now
  // past the end, the focus goes to the last character.
  m_model->Remove(at);
  UpdateActions();
}

void TCharForm::UpdateView() {
  m_grid->SetShowGrid(m_context.settings->charsShowGrid);
}

// ---- Window

void TCharForm::showEvent(QShowEvent* event) {
  // Over the middle of the main window when no place was stored, once.
  if (!m_placed && !m_centred && parentWidget()) {
    // Set before moving so that later showings keep wherever the user put the window.
    m_centred = true;
    QRect frame = frameGeometry();
    frame.moveCenter(parentWidget()->window()->frameGeometry().center());
    move(KeptOnScreens(frame).topLeft());
  }
  QWidget::showEvent(event);
  // Emitted after the base handling, on each show here and each hide below.
  Q_EMIT VisibilityChanged();
}

void TCharForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Q_EMIT VisibilityChanged();
}

bool TCharForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowBlocked) {
    // Standing over the modal dialog (its transient child), the window is not blocked by it.
    QWidget* modal = QApplication::activeModalWidget();
    // Both native windows are needed to set a transient parent. A previous dialog's filter is
    // removed so that only one dialog is watched.
    if (modal && modal != this && windowHandle() && modal->windowHandle()) {
      if (m_overDialog) m_overDialog->removeEventFilter(this);
      m_overDialog = modal;
      modal->installEventFilter(this);
      windowHandle()->setTransientParent(modal->windowHandle());
    }
  }
  return QWidget::event(event);
}

bool TCharForm::eventFilter(QObject* watched, QEvent* event) {
  // Hide covers a dialog that is closed but kept; Destroy covers one that is deleted.
  if (watched == m_overDialog && (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)) {
    m_overDialog->removeEventFilter(this);
    m_overDialog = nullptr;
    // Back over the main window (a dialog below the closed one blocks it again, and it follows).
    if (windowHandle() && parentWidget() && parentWidget()->window()->windowHandle())
      windowHandle()->setTransientParent(parentWidget()->window()->windowHandle());
  }
  return QWidget::eventFilter(watched, event);
}

void TCharForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Typed characters go to the own field only when there is no field to send them to.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) UpdateEditEnabled();
}

void TCharForm::keyPressEvent(QKeyEvent* event) {
  // Escape with no modifier only hides the window, so it and its placement stay for the next
  // showing.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) return hide();
  QWidget::keyPressEvent(event);
}

void TCharForm::RestorePlacement() {
  const TIniFileEx* ini = m_context.ini;
  // Without a settings file, the design size is used and the position is left to showEvent.
  QRect rect(0, 0, kDesignWidth, kDesignHeight);
  if (!ini) return resize(rect.size());
  rect.setSize({ini->ReadInteger(kSection, u"Width", kDesignWidth), ini->ReadInteger(kSection, u"Height", kDesignHeight)});
  // Either coordinate being stored counts as placed; a missing one is read as 0.
  m_placed = ini->ValueExists(kSection, u"Left") || ini->ValueExists(kSection, u"Top");
  // With no stored place, only the size is fitted to the screens; the first showing centres the
  // window.
  if (!m_placed) return resize(KeptOnScreens(rect).size());
  rect.moveTo(ini->ReadInteger(kSection, u"Left", 0), ini->ReadInteger(kSection, u"Top", 0));
  setGeometry(KeptOnScreens(rect));
}

void TCharForm::SavePlacement() {
  const bool shown = m_ownerClosed ? m_shownAtClose : isVisible();
  m_context.settings->charsVisible = shown;
  TIniFileEx* ini = m_context.ini;
  if (!ini) return;
  const QRect rect = geometry();
  // Left and Top are written only when they were read. A window that was never placed from the
  // file is therefore centred again at every start.
  if (m_placed) {
    ini->WriteInteger(kSection, u"Left", rect.left());
    ini->WriteInteger(kSection, u"Top", rect.top());
  }
  ini->WriteInteger(kSection, u"Width", rect.width());
  ini->WriteInteger(kSection, u"Height", rect.height());
  ini->WriteBool(kSection, u"Visible", shown);
}

} // namespace gs
