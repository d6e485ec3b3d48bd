// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/Editors.h"

#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/controls/CtrlsEx.h"
#include "ui/controls/FileDialogs.h"

#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace gs {

TEditor::TEditor(QWidget* parent, const QStringList& recent, const QString& baseFolder, const TEditorOptions& options)
    : QWidget(parent), m_recent(recent), m_baseFolder(baseFolder) {
  m_options.Assign(options);
  m_layout = new QHBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  Rebuild();
  SetInnerText(m_options.Correct(QString()));
}

TEditor::~TEditor() {
  // A focused field that goes moves the focus, and a combo box then reports an activation: it
  // must not reach this editor, half gone by then.
  if (m_combo) m_combo->disconnect(this);
  if (m_edit) m_edit->disconnect(this);
}

void TEditor::SetOptions(const TEditorOptions& options) {
  const QString text = Text();
  m_options.Assign(options);
  Rebuild();
  SetInnerText(m_options.Correct(text));
}

void TEditor::SetReadOnly(bool readOnly) {
  if (readOnly == m_readOnly) return;
  const QString text = Text();
  m_readOnly = readOnly;
  Rebuild();
  SetInnerText(text);
}

void TEditor::Rebuild() {
  setFocusProxy(nullptr);
  for (QWidget* part : std::initializer_list<QWidget*>{m_edit, m_combo, m_upDown, m_browse}) delete part;
  m_edit = nullptr;
  m_combo = nullptr;
  m_upDown = nullptr;
  m_browse = nullptr;
  // The recent values stand in for the options' own list when they offer a real choice.
  const bool fixed = m_options.Fixed();
  const QStringList list = fixed || m_recent.size() < 2 ? m_options.PickList().Items() : m_recent;
  QWidget* inner = nullptr;
  if (!m_readOnly && !list.isEmpty()) {
    m_combo = new TComboBoxEx(this);
    m_combo->setMaxVisibleItems(10);
    if (fixed) {
      for (const QString& item : list) m_combo->addItem(m_options.DisplayConstant(item), item);
    } else {
      m_combo->setEditable(true);
      // The recent values are offered, not put into what is typed: "20" stays 20, and "nUm"
      // stays nUm beside a recent "Num" (a match without regard to case would take its place).
      m_combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
      m_combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
      QStringList items = list;
      // Whole numbers in order of value, the other texts after them: one total order.
      if (m_options.Style() == esInteger)
        std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) { return NumbersFirstLess(a, b); });
      m_combo->addItems(items);
      m_combo->lineEdit()->setValidator(new TOptionsValidator(m_options, m_combo));
      m_combo->lineEdit()->installEventFilter(this);
      connect(m_combo, &QComboBox::editTextChanged, this, [this] { if (OnChange) OnChange(*this); });
    }
    connect(m_combo, &QComboBox::activated, this, [this] { if (OnChange) OnChange(*this); });
    inner = m_combo;
  } else {
    m_edit = new TEditEx(this);
    m_edit->setReadOnly(m_readOnly);
    m_edit->setValidator(new TOptionsValidator(m_options, m_edit));
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, [this] { if (OnChange) OnChange(*this); });
    inner = m_edit;
  }
  m_layout->addWidget(inner, 1);
  // A label's letter gives the focus to the editor only when the editor itself takes focus.
  setFocusPolicy(inner->focusPolicy());
  // A new part would come last in the window's tab order: it takes the editor's place.
  setTabOrder(this, inner);
  setFocusProxy(inner);
  if (fixed || m_readOnly) return;
  if (m_options.Style() == esInteger) {
    m_upDown = new TUpDownEx(this);
    m_upDown->setFixedHeight(inner->sizeHint().height());
    connect(m_upDown, &TUpDownEx::Up, this, [this] { Step(1); });
    connect(m_upDown, &TUpDownEx::Down, this, [this] { Step(-1); });
    m_layout->addWidget(m_upDown);
  } else if (m_options.Style() == esFileName || m_options.Style() == esDirectory) {
    m_browse = new QToolButton(this);
    m_browse->setObjectName(QStringLiteral("Browse"));
    m_browse->setText(QStringLiteral("..."));
    connect(m_browse, &QToolButton::clicked, this, [this] { Browse(); });
    m_layout->addWidget(m_browse);
    setTabOrder(inner, m_browse);
  }
}

QString TEditor::Text() const {
  if (m_combo) return m_combo->Value();
  return m_edit ? m_edit->text() : QString();
}

void TEditor::SetInnerText(const QString& text) {
  if (m_combo) m_combo->SetValue(text);
  else if (m_edit) m_edit->setText(text);
}

void TEditor::SetText(const QString& text) {
  const QString corrected = m_options.Correct(text);
  if (corrected == Text()) return;
  SetInnerText(corrected);
  if (m_edit && (m_options.Style() == esFileName || m_options.Style() == esDirectory)) m_edit->setCursorPosition(int(corrected.size()));
  if (OnChange) OnChange(*this);
}

qint64 TEditor::Position() const {
  bool ok = false;
  const qint64 value = Text().toLongLong(&ok);
  return ok ? value : 0;
}

void TEditor::SetPosition(qint64 position) {
  if (m_options.Style() == esInteger) SetText(QString::number(position));
}

void TEditor::Step(int delta) {
  // In 64 bits: a step past the largest 32-bit bound cannot overflow before the test.
  const qint64 value = Position();
  if (delta > 0 && value < m_options.Maximal()) SetPosition(value + 1);
  else if (delta < 0 && value > m_options.Minimal()) SetPosition(value - 1);
}

void TEditor::Normalise() {
  SetText(Text());
}

void TEditor::Browse() {
  // Without a base folder, paths are whole both ways.
  const QString current = Text().isEmpty() || m_baseFolder.isEmpty() ? Text() : ExpandRelative(m_baseFolder + u'/', Text());
  QString chosen;
  if (m_options.Style() == esDirectory) {
    chosen = FileDialogs().Folder(this, QString(), current.isEmpty() ? m_baseFolder : current);
  } else {
    const QString start = QFileInfo(current).isFile() || m_baseFolder.isEmpty() ? current : m_baseFolder;
    // The options' own filter, and any file besides.
    const QString all = LangString(TLangSection::Strings, 210) + QStringLiteral("|*.*|");
    const QStringList files = FileDialogs().OpenFiles(this, QString(), start, NameFilters(m_options.DialogFilter() + u'|' + all), false);
    if (!files.isEmpty()) chosen = files.front();
  }
  // Values hold paths relative to the base folder, shown with this system's separator (either
  // is read).
  if (!chosen.isEmpty()) SetText(MakeRelative(m_baseFolder, chosen).replace(u'\\', u'/'));
}

bool TEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) Normalise();
  return QWidget::eventFilter(watched, event);
}

} // namespace gs
