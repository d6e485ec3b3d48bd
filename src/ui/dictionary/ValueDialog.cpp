// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/ValueDialog.h"

#include "formats/FileFunctions.h"
#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "model/Functions.h"
#include "platform/Paths.h"
#include "shell/DicDocument.h"
#include "ui/controls/MessageBoxes.h"
#include "ui/controls/TreeColumns.h"
#include "ui/dictionary/CellEditors.h"
#include "ui/dictionary/Pickers.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace gs {
namespace {

// The role on column 0 holds a raw pointer to the TValue the row shows. These pointers point into
// the m_working tree, so they become invalid when that part of the tree is replaced.
constexpr int kValueRole = Qt::UserRole + 20;

// Default widths 200 and 110 for the two columns, stored in the settings under "ValueDialog".
const TColumnLayoutDef kLayout = {QStringLiteral("ValueDialog"), {{200, true}, {110, true}}, QStringLiteral("Tree")};

struct TActionDef {
  const char* name;
  quint16 id;
  const char16_t* caption;
  const char16_t* hint;
};
// Actions are found again by name through Action(). The captions and hints are the fallbacks for
// their language ids.
const TActionDef kActions[] = {
    {"ValueEdit", 3533, u"&Edit", u"Edit the selected value"},
    {"ValueChangeType", 3534, u"Change &Type", u"Change the type of the selected value"},
    {"ValueCopy", 3535, u"&Copy", u"Copy the selected value to the clipboard"},
    {"ValuePaste", 3536, u"&Paste", u"Paste the clipboard contents to the selected value"},
};

// Only a function call can be hidden. Hidden calls are shown grey and cannot be edited.
bool IsHiddenCall(const TValue& value) {
  return value.Kind() == vkFunc && IsHiddenFunction(value.Function()->Id());
}

// Empty, blanks only, or a file name with a folder under the file-name style: shown as a
// placeholder.
bool IsPlaceholder(const TValue& value) {
  const QString& text = value.Text();
  if (text.trimmed().isEmpty()) return true;
  return value.Options()->Style() == esFileName && !ExtractFileDir(text).isEmpty();
}

} // namespace

// Every row edits the copy in m_working, and only accept assigns it to value. With null settings,
// neither the size nor the column layout is read or written.
TValueDialog::TValueDialog(QWidget* parent, TDicDocument& document, TValue& value, TIniFileEx* settings, bool grid)
    : QDialog(parent), TLangForm(this), m_document(document), m_value(value), m_working(std::make_unique<TValue>()),
      m_settings(settings), m_tree(new QTreeWidget(this)), m_popup(new QMenu(this)) {
  setWindowTitle(QStringLiteral("Value"));
  SetLangId(this, 3530);
  setMinimumSize(180, 175);
  setSizeGripEnabled(true);
  m_working->Assign(value);

  m_tree->setObjectName(QStringLiteral("Tree"));
  m_tree->setColumnCount(2);
  m_tree->setHeaderLabels({LangCaption(3531, u"Value"), LangCaption(3532, u"Name")});
  m_tree->setItemDelegate(new TCellDelegate(*this, m_tree));
  m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  m_tree->setRootIsDecorated(true);
  m_tree->setStyleSheet(ItemStyleSheet(grid));
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  m_tree->installEventFilter(this);
  ApplyDefaultLayout(kLayout, *m_tree->header());
  // The defaults are applied first, so stored widths override them where present.
  if (m_settings) ReadColumnLayout(*m_settings, kLayout, *m_tree->header());

  auto* toolbar = new QToolBar(this);
  toolbar->setIconSize(QSize(16, 16));
  BuildActions();
  // "-" becomes a separator in both the toolbar and the popup, which list the same actions in the
  // same order.
  for (const char* name : {"ValueEdit", "ValueChangeType", "-", "ValueCopy", "ValuePaste"}) {
    if (name[0] == '-') {
      toolbar->addSeparator();
      m_popup->addSeparator();
    } else {
      toolbar->addAction(Action(name));
      m_popup->addAction(Action(name));
    }
  }
  QDialogButtonBox* buttons = OkCancel(this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(toolbar);
  layout->addWidget(m_tree);
  layout->addWidget(buttons);

  // A single top row stands for the whole value. When the value has arguments, the first argument
  // starts as the current row.
  auto* top = new QTreeWidgetItem(m_tree);
  Fill(top, *m_working);
  top->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  top->setExpanded(true);
  m_tree->setCurrentItem(top->childCount() > 0 ? top->child(0) : top);
  // Collapsing a row changes how it reads: an expanded call shows only its title, a collapsed one
  // the whole expression. That is why the row is refreshed.
  connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* row) {
    if (row == m_tree->topLevelItem(0)) row->setExpanded(true);  // the top row stays open
    else Refresh(row);
  });
  connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* row) { Refresh(row); });
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
  connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    UpdateActions();
    m_popup->popup(m_tree->viewport()->mapToGlobal(at));
  });
  // Enter in the tree edits; elsewhere it presses OK.
  m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] {
    if (m_ok) m_ok->setDefault(!m_tree->hasFocus());
  });

  resize(360, 260);
  // A stored size overrides the 360 by 260 default, and each dimension falls back separately.
  if (m_settings)
    resize(m_settings->ReadInteger(u"ValueDialog", u"Width", width()), m_settings->ReadInteger(u"ValueDialog", u"Height", height()));
  Translate();
  UpdateActions();
}

TValueDialog::~TValueDialog() {
  // The children are destroyed after this part of the dialog, moving the focus as they go.
  disconnect(m_focusWatch);
  // Without settings, nothing about the size or layout is saved.
  if (!m_settings) return;
  m_settings->WriteInteger(u"ValueDialog", u"Width", width());
  m_settings->WriteInteger(u"ValueDialog", u"Height", height());
  WriteColumnLayout(*m_settings, kLayout, *m_tree->header());
}

void TValueDialog::BuildActions() {
  for (const TActionDef& def : kActions) {
    auto* action = new QAction(QString::fromUtf16(def.caption), this);
    action->setStatusTip(QString::fromUtf16(def.hint));
    action->setToolTip(QString::fromUtf16(def.hint));
    SetLangId(action, def.id);
    m_actions.emplace_back(def.name, action);
  }
  connect(Action("ValueEdit"), &QAction::triggered, this, [this] { EditFocused(false); });
  // EditFocused does nothing while a cell is being edited, so an open cell editor is finished
  // first.
  connect(Action("ValueChangeType"), &QAction::triggered, this, [this] {
    if (m_editing) {
      if (QWidget* editor = m_tree->indexWidget(m_tree->currentIndex()))
        if (auto* cell = qobject_cast<TCellEditor*>(editor)) cell->Finish(true);
    }
    EditFocused(true);
  });
  connect(Action("ValueCopy"), &QAction::triggered, this, [this] {
    if (TValue* value = FocusedValue()) TDicDocument::CopyValue(*value);
  });
  // After pasting, the row is rebuilt, because a pasted function call can bring different argument
  // rows.
  connect(Action("ValuePaste"), &QAction::triggered, this, [this] {
    TValue* value = FocusedValue();
    if (!value) return;
    m_document.PasteValue(*value);
    Fill(m_tree->currentItem(), *value);
  });
}

// A linear search by name that returns null for an unknown name. The callers here pass only names
// from kActions.
QAction* TValueDialog::Action(const char* name) const {
  for (const auto& [n, action] : m_actions)
    if (qstrcmp(n, name) == 0) return action;
  return nullptr;
}

void TValueDialog::UpdateActions() {
  const bool row = m_tree->currentItem() != nullptr;
  Action("ValueEdit")->setEnabled(row);
  Action("ValueChangeType")->setEnabled(row);
  // Copy and Paste stay disabled while a cell editor is open. Edit and Change Type need only a
  // current row.
  Action("ValueCopy")->setEnabled(row && !m_editing);
  Action("ValuePaste")->setEnabled(row && !m_editing);
}

TValue* TValueDialog::ValueOf(const QTreeWidgetItem* row) const {
  return row ? static_cast<TValue*>(row->data(0, kValueRole).value<void*>()) : nullptr;
}

TValue* TValueDialog::FocusedValue() const {
  return ValueOf(m_tree->currentItem());
}

// Fill stores the pointer, rebuilds the child rows recursively from the value's arguments, and
// labels each child with its parameter title. It then sets the flags and the expansion state, and
// shows the text through Refresh.
void TValueDialog::Fill(QTreeWidgetItem* row, TValue& value) {
  row->setData(0, kValueRole, QVariant::fromValue(static_cast<void*>(&value)));
  const bool wasExpanded = row->isExpanded();
  // The old child rows are deleted, because they may point at arguments the new value no longer
  // has.
  qDeleteAll(row->takeChildren());
  for (int i = 0; i < value.ArgCount(); ++i) {
    auto* arg = new QTreeWidgetItem(row);
    arg->setText(1, value.Function()->ParamTitle(i));
    Fill(arg, value.Arg(i));
  }
  row->setChildIndicatorPolicy(value.ArgCount() > 0 ? QTreeWidgetItem::ShowIndicator
                                                    : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A hidden call's row can be selected but never edited.
  if (!IsHiddenCall(value)) flags |= Qt::ItemIsEditable;
  row->setFlags(flags);
  // A row keeps its expansion, and the top row, which has no parent, is always expanded.
  row->setExpanded(wasExpanded || !row->parent());
  Refresh(row);
}

void TValueDialog::Refresh(QTreeWidgetItem* row) {
  const TValue* value = ValueOf(row);
  if (!value) return;
  const TVarNamesDisplay names(&m_document.NamesOptions());
  QString text;
  // An expanded call shows its title, with its arguments listed below it. A collapsed call shows
  // the whole expression.
  if (value->Kind() == vkFunc) text = row->isExpanded() ? value->Function()->Title().DisplayText() : ExpressionText(*value);
  else text = CellText(*value);
  row->setText(0, text);
  QFont font = m_tree->font();
  // Only a text value that is not a placeholder is shown bold.
  font.setBold(value->Kind() == vkText && !IsPlaceholder(*value));
  row->setFont(0, font);
  // A call is grey when it is hidden, and any other value when it is a placeholder.
  const bool grey = value->Kind() == vkFunc ? IsHiddenCall(*value) : IsPlaceholder(*value);
  row->setForeground(0, grey ? palette().color(QPalette::Disabled, QPalette::Text) : palette().color(QPalette::Text));
}

// Nothing happens without a current row or while a cell is already being edited.
void TValueDialog::EditFocused(bool changeType) {
  QTreeWidgetItem* row = m_tree->currentItem();
  if (!row || m_editing) return;
  m_changeType = changeType;
  m_tree->editItem(row, 0);
  // CreateCellEditor sets m_editing only when it makes an editor. If it is still clear after
  // editItem, no editor opened and the type-change request is dropped.
  if (!m_editing) m_changeType = false;  // refused
}

bool TValueDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree && event->type() == QEvent::KeyPress && !m_editing) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Shift with Enter opens the editor for a type change. The key is consumed, so the dialog's
      // default button is not pressed.
      EditFocused(key->modifiers() & Qt::ShiftModifier);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TValueDialog::accept() {
  // The edited copy is assigned back to the value only on OK.
  m_value.Assign(*m_working);
  QDialog::accept();
}

// ---- In-place editing

TCellEditor* TValueDialog::CreateCellEditor(QWidget* parent, const QModelIndex& index) {
  QTreeWidgetItem* row = m_tree->itemFromIndex(index);
  TValue* value = ValueOf(row);
  // Only column 0 of a row that is not a hidden call gets an editor. m_changeType is set only by
  // EditFocused, so other edit triggers open a plain editor.
  if (!value || index.column() != 0 || IsHiddenCall(*value)) return nullptr;
  TCellEditor* editor = CreateValueEditor(parent, m_document, *value, m_changeType);
  m_editing = true;
  UpdateActions();
  return editor;
}

void TValueDialog::CommitCell(const QModelIndex& index, const QString& result) {
  QTreeWidgetItem* row = m_tree->itemFromIndex(index);
  TValue* value = ValueOf(row);
  // When the document refuses the result, the row and the value stay as they were.
  if (!value || !m_document.ApplyEditResult(*value, result)) return;
  Fill(row, *value);  // the argument rows follow the new function at once
}

// Both flags are cleared when an edit ends, which re-enables Copy and Paste.
void TValueDialog::CellEditEnded() {
  m_editing = false;
  m_changeType = false;
  UpdateActions();
}

void TValueDialog::CellEditFailed(const QString& message) {
  ShowLangMessage(msgEditFailed, {message});
}

} // namespace gs
