// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/CellEditors.h"

#include "ui/controls/CtrlsEx.h"
#include "ui/controls/Editors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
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

TListCellEditor::TListCellEditor(QWidget* parent, TPickerItems list, bool alwaysApply)
    : TCellEditor(parent, alwaysApply), m_list(std::move(list)), m_combo(new QComboBox(this)) {
  auto* model = new QStandardItemModel(m_combo);
  QFont bold = m_combo->font();
  bold.setBold(true);
  for (const TPickItem& item : m_list.items) {
    auto* row = new QStandardItem(item.text);
    row->setData(item.header, kHeaderRole);
    row->setEditable(false);
    if (item.header) row->setFont(bold);
    model->appendRow(row);
  }
  m_combo->setModel(model);
  m_combo->setMaxVisibleItems(m_list.rows);
  if (m_list.groupMode) m_combo->view()->setItemDelegate(new TGroupedItemDelegate(m_combo->view()));
  m_current = m_list.items.empty() ? -1 : m_list.initial;
  m_combo->setCurrentIndex(m_current);
  connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) { SkipHeader(index); });
  // A choice made in the dropped-down list ends the edit; arrows on the closed list never do.
  connect(m_combo, &QComboBox::activated, this, [this] {
    if (m_listOpen) QTimer::singleShot(0, this, [this] { Finish(true); });
  });
  m_combo->view()->installEventFilter(this);
  SetInner(m_combo);
}

bool TListCellEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_combo->view()) {
    // The list tells its choice (activated) right after it hides: the flag outlives the hiding
    // until then.
    if (event->type() == QEvent::Show) m_listOpen = true;
    else if (event->type() == QEvent::Hide) QTimer::singleShot(0, this, [this] { m_listOpen = false; });
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The keys that walk the tree must not change the value unseen, nor end the edit: the list
    // opens with Alt+Down or F4 (or a click), and there the arrows choose.
    const bool alt = static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier;
    if (((key == Qt::Key_Up || key == Qt::Key_Down) && !alt) || key == Qt::Key_Left || key == Qt::Key_Right ||
        key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
      return true;
  }
  return TCellEditor::eventFilter(watched, event);
}

void TListCellEditor::SkipHeader(int index) {
  const int previous = std::exchange(m_current, index);
  if (!m_list.groupMode || index < 0 || !m_list.items[size_t(index)].header) return;
  const int count = int(m_list.items.size());
  int target = index + 1;
  if (previous > index && index > 0) target = index - 1;  // going up passes over the header
  if (target >= count || m_list.items[size_t(target)].header) target = index + 1 < count ? index + 1 : index;
  if (target != index) m_combo->setCurrentIndex(target);
}

std::optional<QString> TListCellEditor::Result() const {
  const int index = m_combo->currentIndex();
  if (index < 0 || index >= int(m_list.items.size())) return std::nullopt;
  const TPickItem& item = m_list.items[size_t(index)];
  if (item.header) return std::nullopt;
  const int initial = m_list.initial < int(m_list.items.size()) ? m_list.items[size_t(m_list.initial)].number : -1;
  if (item.number == initial && !AlwaysApply()) return std::nullopt;
  return m_list.prefix + QString::number(item.number);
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

} // namespace gs
