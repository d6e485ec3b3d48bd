// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/EODialog.h"

#include "ui/controls/CtrlsEx.h"
#include "ui/controls/Editors.h"
#include "ui/controls/Memo.h"
#include "ui/controls/RecentEditor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gs {
namespace {

QString LinesOf(const QString& crlf) {
  QString text = crlf;
  // The alias list is kept with CRLF line ends; LinesOf converts it for the memo and CrLf converts
  // it back.
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString CrLf(const QString& lines) {
  QString text = lines;
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

bool HasEntry(const QString& lines) {
  // "\n\n" holds no entry; "\nA" holds one.
  for (const QString& line : lines.split(u'\n'))
    if (!line.isEmpty()) return true;
  return false;
}

} // namespace

TEODialog::TEODialog(QWidget* parent, TEditorOptions& options, TShell& shell)
    : QDialog(parent), TLangForm(this), m_options(options), m_copy(options.Style()), m_shell(shell) {
  // The dialog edits only m_copy; the options are left untouched until accept assigns the copy
  // back.
  m_copy.Assign(options);
  // This default is corrected again under the bounds each time one is set.
  m_openedDefault = m_copy.Default().DisplayText();
  setWindowTitle(QStringLiteral("Editor Options"));
  SetLangId(this, 3800);
  m_pickList = new TMemo(m_copy.PickList().Items().join(u'\n'), this);
  // The filter sees the memo losing focus, which commits the pick list.
  m_pickList->installEventFilter(this);
  m_fixed = new QCheckBox(QStringLiteral("Fi&xed"), this);
  SetLangId(m_fixed, 3802);
  m_fixed->setChecked(m_copy.Fixed());
  m_aliasList = new TMemo(this);
  auto* form = new QFormLayout;
  AddLabelledRow(form, this, 3801, u"&Pick list:", m_pickList);
  form->addRow(QString(), m_fixed);
  AddLabelledRow(form, this, 3803, u"&Alias list:", m_aliasList);
  // The alias label is kept so that UpdateState can hide it together with the list.
  m_aliasLabel = qobject_cast<QLabel*>(form->labelForField(m_aliasList));
  BuildStyleGroups(shell);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_styleGroup);
  for (QGroupBox* group : m_groups) layout->addWidget(group);
  layout->addStretch(1);
  layout->addWidget(OkCancel(this));
  // The string style's fields are filled only when that is the style; otherwise they start empty.
  if (m_copy.Style() == esString) {
    m_maxLength->SetText(QString::number(m_copy.EffectiveMaxLength()));
    m_filter->SetText(m_copy.EffectiveFilter());
    m_exclude->setChecked(m_copy.EffectiveExclude());
  }
  m_max->SetText(QString::number(m_copy.Maximal()));
  m_min->SetText(QString::number(m_copy.Minimal()));
  m_mask->SetText(m_copy.FileMask());
  // Options of the folder style (read from a file) show no style until one is chosen.
  if (m_copy.Style() <= esFileName) m_styles[m_copy.Style()]->setChecked(true);
  // The fields are filled before the handlers are connected, so their initial texts do not flow
  // back into the copy.
  Connect();
  UpdateState();
  // Translate also fills the alias list and the description from the copy.
  Translate();
}

void TEODialog::BuildStyleGroups(TShell& shell) {
  m_styleGroup = new QGroupBox(QStringLiteral("Style"), this);
  SetLangId(m_styleGroup, 3804);
  auto* styles = new QHBoxLayout(m_styleGroup);
  const char16_t* captions[] = {u"&String", u"&Integer", u"Filen&ame"};
  // The button's index is its style value, as m_groups and SelectStyle use it; language ids 3810
  // to 3812.
  for (int i = 0; i < 3; ++i) {
    m_styles[i] = new QRadioButton(QString::fromUtf16(captions[i]), m_styleGroup);
    SetLangId(m_styles[i], quint16(3810 + i));
    styles->addWidget(m_styles[i]);
  }
  for (QGroupBox*& group : m_groups) {
    group = new QGroupBox(QStringLiteral("Options"), this);
    SetLangId(group, 3805);
  }
  TStdOptions& std = StdOptions();
  m_maxLength = new TEditor(this, {}, QString(), *std.eoCardinal);
  m_filter = RecentEditor(this, shell, QStringLiteral("Filter"));
  m_exclude = new QCheckBox(QStringLiteral("&Exclude"), this);
  SetLangId(m_exclude, 3823);
  m_min = new TEditor(this, {}, QString(), *std.eoInteger);
  m_max = new TEditor(this, {}, QString(), *std.eoInteger);
  m_desc = RecentEditor(this, shell, QStringLiteral("Desc"));
  m_mask = RecentEditor(this, shell, QStringLiteral("Mask"));
  auto* string = new QFormLayout(m_groups[esString]);
  AddLabelledRow(string, m_groups[esString], 3821, u"&Maximal length:", m_maxLength);
  AddLabelledRow(string, m_groups[esString], 3822, u"&Filter:", m_filter);
  string->addRow(QString(), m_exclude);
  auto* integer = new QFormLayout(m_groups[esInteger]);
  AddLabelledRow(integer, m_groups[esInteger], 3824, u"Mi&nimal:", m_min);
  AddLabelledRow(integer, m_groups[esInteger], 3825, u"&Maximal:", m_max);
  auto* file = new QFormLayout(m_groups[esFileName]);
  AddLabelledRow(file, m_groups[esFileName], 3826, u"&Description:", m_desc);
  AddLabelledRow(file, m_groups[esFileName], 3827, u"&Mask:", m_mask);
}

void TEODialog::Connect() {
  connect(m_pickList, &QPlainTextEdit::textChanged, this, [this] { UpdateState(); });
  connect(m_aliasList, &QPlainTextEdit::textChanged, this, [this] {
    // While Translate fills the memo from the copy, its text is not written back.
    if (!m_showing) m_copy.AliasList().SetCurrentText(CrLf(m_aliasList->toPlainText()));
  });
  connect(m_fixed, &QCheckBox::toggled, this, [this](bool fixed) {
    // The list as typed goes into the copy before Fixed changes.
    ApplyPickList();
    m_copy.SetFixed(fixed);
    UpdateState();
  });
  for (int i = 0; i < 3; ++i)
    connect(m_styles[i], &QRadioButton::clicked, this, [this, i] { SelectStyle(i); });
  m_maxLength->OnChange = [this](TEditor& e) { m_copy.SetMaxLength(qint32(e.Position())); };
  m_filter->OnChange = [this](TEditor& e) { m_copy.SetFilter(e.Text()); };
  connect(m_exclude, &QCheckBox::toggled, this, [this](bool exclude) { m_copy.SetExclude(exclude); });
  // A bound being typed is taken when it is left: "50" typed over "1000000" passes through "5",
  // which must not pull the other bound along.
  m_min->OnChange = [this](TEditor& e) {
    if (!e.hasFocus()) SetBound(true, e);
  };
  m_max->OnChange = [this](TEditor& e) {
    if (!e.hasFocus()) SetBound(false, e);
  };
  // The filters sit on the inner edits, where focus actually leaves, so leaving a bound commits
  // it.
  m_min->Edit()->installEventFilter(this);
  m_max->Edit()->installEventFilter(this);
  m_desc->OnChange = [this](TEditor& e) {
    if (!m_showing) m_copy.FileDescription().SetCurrentText(e.Text());
  };
  m_mask->OnChange = [this](TEditor& e) { m_copy.SetFileMask(e.Text()); };
}

void TEODialog::SetBound(bool minimal, TEditor& editor) {
  // Setting the other editor's text fires its OnChange, which calls SetBound again because that
  // editor has no focus; the flag stops this nested call.
  if (m_coupling) return;
  bool ok = false;
  const int value = editor.Text().toInt(&ok);
  // Text that is not a whole number is ignored, and the copy keeps its bound.
  if (!ok) return;
  // The other bound follows at once, so that the pair shown is always the pair kept.
  m_coupling = true;
  if (minimal) {
    m_copy.SetMinimal(value);
    // Example: a minimum of 50 typed while the maximum shows 20 raises the maximum to 50.
    if (m_max->Text().toInt() < value) m_max->SetText(QString::number(value));
  } else {
    m_copy.SetMaximal(value);
    if (m_min->Text().toInt() > value) m_min->SetText(QString::number(value));
  }
  // The default the options came with, corrected under the bounds as they are now: a bound
  // typed on the way (the "1" of "10") leaves no trace in it.
  m_copy.SetDefault(m_copy.Correct(m_openedDefault));
  m_coupling = false;
}

void TEODialog::ApplyPickList() {
  QStringList items;
  for (const QString& line : m_pickList->toPlainText().split(u'\n'))
    if (!line.isEmpty()) items << line;
  // The copy is set only when the items differ from those it holds.
  if (items != m_copy.PickList().Items()) m_copy.PickList().SetItems(items);
}

void TEODialog::UpdateState() {
  // Fixed is offered only when at least one line is non-empty.
  m_fixed->setEnabled(HasEntry(m_pickList->toPlainText()));
  const bool fixed = m_fixed->isEnabled() && m_fixed->isChecked();
  m_styleGroup->setVisible(!fixed);
  // Only the options group of the copy's style shows, and none shows while the list is fixed.
  for (int i = 0; i < 3; ++i) m_groups[i]->setVisible(!fixed && m_copy.Style() == i);
  m_aliasLabel->setVisible(fixed);
  m_aliasList->setVisible(fixed);
}

void TEODialog::SelectStyle(int style) {
  m_copy.SetStyle(TEditorStyle(style));
  UpdateState();
}

void TEODialog::Translate() {
  TLangForm::Translate();
  m_showing = true;
  m_aliasList->setPlainText(LinesOf(m_copy.AliasList().DisplayText()));
  m_desc->SetText(m_copy.FileDescription().DisplayText());
  m_showing = false;
}

bool TEODialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // A field that loses focus commits what was typed in it.
    if (watched == m_pickList) ApplyPickList();
    else if (watched == m_min->Edit()) SetBound(true, *m_min);
    else if (watched == m_max->Edit()) SetBound(false, *m_max);
  }
  // The event is passed on, so focus handling goes on as usual.
  return QDialog::eventFilter(watched, event);
}

void TEODialog::accept() {
  ApplyPickList();
  // OK pressed with Enter leaves the bound being typed unread.
  if (m_min->hasFocus()) SetBound(true, *m_min);
  if (m_max->hasFocus()) SetBound(false, *m_max);
  // A list that cannot be fixed (it is empty) is kept free, as the dialog showed it.
  if (!m_fixed->isEnabled()) m_copy.SetFixed(false);
  m_options.Assign(m_copy);
  // The texts are added to their recent lists only on OK.
  AddRecent(m_shell, QStringLiteral("Filter"), m_filter->Text());
  AddRecent(m_shell, QStringLiteral("Mask"), m_mask->Text());
  AddRecent(m_shell, QStringLiteral("Desc"), m_desc->Text());
  QDialog::accept();
}

} // namespace gs
