// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/CellEditors.h"

#include "ui/controls/CtrlsEx.h"
#include "ui/controls/Editors.h"
#include "model/Values.h"
#include "platform/Paths.h"
#include "shell/DicDocument.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <utility>

namespace gs {
namespace {

constexpr int kHeaderRole = Qt::UserRole + 10;

// Items of a grouped list stand indented under their headers while the list is dropped down.
class TGroupedItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    const bool header = index.data(kHeaderRole).toBool();
    indented.rect.setLeft(option.rect.left() + (header ? 3 : 11));
    QStyledItemDelegate::paint(painter, indented, index);
  }
};

} // namespace

// ---- TCellEditor

TCellEditor::TCellEditor(QWidget* parent, bool alwaysApply) : QWidget(parent), m_alwaysApply(alwaysApply) {
  setAutoFillBackground(true);
}

void TCellEditor::SetInner(QWidget* inner) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(inner);
  setFocusProxy(inner);
  inner->installEventFilter(this);
  // Not the drop-down list, a window of its own: there Enter chooses the item first.
  for (QWidget* child : inner->findChildren<QWidget*>())
    if (child->window() == inner->window()) child->installEventFilter(this);
}

void TCellEditor::Finish(bool accept) {
  if (m_stopped) return;
  m_stopped = true;
  if (accept) Q_EMIT Accepted();
  else Q_EMIT Cancelled();
}

bool TCellEditor::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::KeyPress: {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Finish(true);
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Finish(false);
      return true;
    }
    break;
  }
  case QEvent::FocusOut: {
    // Leaving accepts, unless the focus went to a part of this editor (its drop-down list).
    const auto* focus = static_cast<QFocusEvent*>(event);
    if (focus->reason() == Qt::PopupFocusReason) break;
    QWidget* now = QApplication::focusWidget();
    if (now && (now == this || isAncestorOf(now) || now->window() != window())) break;
    Finish(true);
    break;
  }
  case QEvent::Wheel:
    return true;  // the wheel scrolls the tree, never the choice
  default: break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- TListCellEditor

namespace {

constexpr int kItemRole = Qt::UserRole + 11;  // the item's index in the picker's list

} // namespace

TListCellEditor::TListCellEditor(QWidget* parent, TPickerItems list, bool alwaysApply)
    : TCellEditor(parent, alwaysApply), m_list(std::move(list)), m_filter(new QLineEdit(this)) {
  auto* model = new QStandardItemModel(this);
  QFont bold = m_filter->font();
  bold.setBold(true);
  for (int i = 0; i < int(m_list.items.size()); ++i) {
    const TPickItem& item = m_list.items[size_t(i)];
    auto* row = new QStandardItem(item.text);
    row->setData(item.header, kHeaderRole);
    row->setData(i, kItemRole);
    // A header stands in the list but cannot be taken.
    row->setFlags(item.header ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (item.header) row->setFont(bold);
    model->appendRow(row);
  }
  m_completer = new QCompleter(model, this);
  m_completer->setCompletionMode(QCompleter::PopupCompletion);
  m_completer->setFilterMode(Qt::MatchContains);
  m_completer->setCaseSensitivity(Qt::CaseInsensitive);
  m_completer->setMaxVisibleItems(std::clamp(m_list.rows, 1, 20));
  m_completer->setWidget(m_filter);
  if (m_list.groupMode) m_completer->popup()->setItemDelegate(new TGroupedItemDelegate(m_completer->popup()));
  // Ours before the completer's own: Enter takes an item in one press, Escape ends the edit.
  m_completer->popup()->installEventFilter(this);
  connect(m_filter, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_completer->setCompletionPrefix(text);
    m_completer->complete();
    SetCurrent(FirstShown());
  });
  connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) { Choose(ItemOf(index)); });
  if (m_list.initial >= 0 && m_list.initial < int(m_list.items.size()))
    m_filter->setPlaceholderText(m_list.items[size_t(m_list.initial)].text);
  SetInner(m_filter);
}

QAbstractItemView* TListCellEditor::Popup() const {
  return m_completer->popup();
}

int TListCellEditor::ItemOf(const QModelIndex& shown) const {
  return shown.isValid() ? shown.data(kItemRole).toInt() : -1;
}

int TListCellEditor::FirstShown() const {
  QAbstractItemModel* shown = m_completer->completionModel();
  for (int row = 0; row < shown->rowCount(); ++row) {
    const int item = ItemOf(shown->index(row, 0));
    if (item >= 0 && !m_list.items[size_t(item)].header) return item;
  }
  return -1;
}

int TListCellEditor::Current() const {
  return ItemOf(m_completer->popup()->currentIndex());
}

void TListCellEditor::SetCurrent(int index) {
  const int count = int(m_list.items.size());
  // A header passes the highlight on to its first item.
  while (index >= 0 && index < count && m_list.items[size_t(index)].header) ++index;
  if (index < 0 || index >= count) return;
  QAbstractItemModel* shown = m_completer->completionModel();
  for (int row = 0; row < shown->rowCount(); ++row)
    if (ItemOf(shown->index(row, 0)) == index) {
      m_completer->popup()->setCurrentIndex(shown->index(row, 0));
      return;
    }
}

void TListCellEditor::OpenList() {
  if (!isVisible()) return;
  m_completer->setCompletionPrefix(m_filter->text());
  m_completer->complete();
  SetCurrent(m_filter->text().isEmpty() ? m_list.initial : FirstShown());
}

void TListCellEditor::Choose(int index) {
  if (index < 0 || index >= int(m_list.items.size()) || m_list.items[size_t(index)].header) return;
  m_chosen = index;
  m_completer->popup()->hide();
  Finish(true);
}

void TListCellEditor::showEvent(QShowEvent* event) {
  TCellEditor::showEvent(event);
  // Once the editor stands in its place: the list opens under it.
  QTimer::singleShot(0, this, [this] { OpenList(); });
}

bool TListCellEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool inList = watched == m_completer->popup();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const int current = inList ? Current() : -1;
      Choose(current >= 0 ? current : FirstShown());
      if (!inList && m_chosen < 0) Finish(true);  // nothing shown: nothing changes
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      m_completer->popup()->hide();
      Finish(false);
      return true;
    }
    // The keys that walk the list open it when it is closed; they never walk the tree.
    if (!inList && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
                    key->key() == Qt::Key_PageDown)) {
      OpenList();
      return true;
    }
    if (inList) return false;
  }
  if (watched == m_completer->popup()) return false;
  return TCellEditor::eventFilter(watched, event);
}

std::optional<QString> TListCellEditor::Result() const {
  // Nothing taken: the edit ends without a change (unless it must apply the choice it began with).
  int index = m_chosen;
  if (index < 0 && AlwaysApply()) index = m_list.initial;
  if (index < 0 || index >= int(m_list.items.size())) return std::nullopt;
  const TPickItem& item = m_list.items[size_t(index)];
  if (item.header) return std::nullopt;
  if (index == m_list.initial && !AlwaysApply()) return std::nullopt;
  return item.result.isEmpty() ? m_list.prefix + QString::number(item.number) : item.result;
}

// ---- TTextCellEditor

TTextCellEditor::TTextCellEditor(QWidget* parent, const QString& text, const QString& baseFolder,
                                 const TEditorOptions& options, bool alwaysApply)
    : TCellEditor(parent, alwaysApply), m_editor(new TEditor(this, {}, baseFolder, options)), m_initial(text) {
  m_editor->SetText(text);
  QWidget* inner = m_editor->Edit() ? static_cast<QWidget*>(m_editor->Edit()) : m_editor;
  if (m_editor->Combo()) inner = m_editor->Combo();
  m_editor->setFocusProxy(inner);
  SetInner(m_editor);
}

std::optional<QString> TTextCellEditor::Result() const {
  const QString text = m_editor->Options().Correct(m_editor->Text());
  if (text == m_initial && !AlwaysApply()) return std::nullopt;
  return u'T' + text;
}

// ---- The editor of a value

TCellEditor* CreateValueEditor(QWidget* parent, const TDicDocument& document, const TValue& value, bool changeType) {
  if ((value.Kind() == vkFunc) != changeType) return new TListCellEditor(parent, FunctionPicker(document, value.Function()), changeType);
  const TEditorOptions& options =
      value.Options() == StdOptions().eoVarIdent.get() ? document.NamesOptions() : *value.Options();
  // A fixed list is a picker too: filtered as typed, taken with one Enter.
  if (options.Fixed() && options.PickList().Count() > 0)
    return new TListCellEditor(parent, FixedListPicker(options, value.Text()), changeType);
  return new TTextCellEditor(parent, value.Text(), ExtractFileDir(document.FileName()), options, changeType);
}

} // namespace gs
