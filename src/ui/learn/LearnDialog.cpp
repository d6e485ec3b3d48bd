// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/learn/LearnDialog.h"

#include "formats/FileMessages.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/Learn.h"
#include "formats/FileFilter.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/Memo.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gs {
namespace {

// Delay after the last edit before the source is read again. Each edit restarts the single-shot
// timer, so continuous typing is read once.
constexpr int kRecheckMs = 200;

// The language id lets Translate replace the English caption.
QPushButton* Button(QWidget* owner, quint16 id, const char16_t* caption) {
  auto* button = new QPushButton(QString::fromUtf16(caption), owner);
  SetLangId(button, id);
  return button;
}

// A line edit and its browse button in one row.
QWidget* WithButton(QWidget* owner, QLineEdit* edit, QPushButton* button) {
  auto* row = new QWidget(owner);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  layout->addWidget(button);
  return row;
}

// True when the file is absent or the user answers Yes. The question names only the file name.
bool Replaces(const QString& file) {
  return !QFileInfo::exists(file) || ShowLangMessage(msgLearnReplace, {ExtractFileName(file)}) == TMsgAnswer::Yes;
}

} // namespace

TLearnDialog::TLearnDialog(QWidget* parent, const QString& folder) : QDialog(parent), TLangForm(this), m_folder(folder) {
  setWindowTitle(QStringLiteral("Dictionary from Examples"));
  SetLangId(this, 4000);
  m_fromFile = new QRadioButton(QStringLiteral("From &file:"), this);
  SetLangId(m_fromFile, 4001);
  m_file = new QLineEdit(this);
  m_browseFile = Button(this, 4002, u"&Browse...");
  m_fromText = new QRadioButton(QStringLiteral("&Lines typed or pasted:"), this);
  SetLangId(m_fromText, 4003);
  m_text = new TMemo(this);
  m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_status = new QLabel(this);
  m_status->setWordWrap(true);
  m_status->setObjectName(QStringLiteral("status"));
  m_order = new QSpinBox(this);
  m_order->setRange(1, MaxLearnOrder);
  m_order->setValue(DefaultLearnOrder);
  m_title = new QLineEdit(this);
  m_copies = new QSpinBox(this);
  // Percentage of copies kept, from 0 to 100.
  m_copies->setRange(0, 100);
  m_target = new QLineEdit(this);
  m_browseTarget = Button(this, 4008, u"Bro&wse...");

  auto* form = new QFormLayout;
  AddLabelledRow(form, this, 4004, u"Or&der:", m_order);
  AddLabelledRow(form, this, 4005, u"&Title:", m_title);
  AddLabelledRow(form, this, 4006, u"Cop&ies kept, %:", m_copies);
  AddLabelledRow(form, this, 4007, u"&Save as:", WithButton(this, m_target, m_browseTarget));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_fromFile);
  layout->addWidget(WithButton(this, m_file, m_browseFile));
  layout->addWidget(m_fromText);
  layout->addWidget(m_text, 1);
  layout->addWidget(m_status);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  resize(520, 480);

  // Named for the window tests.
  for (auto [widget, name] : {std::pair<QWidget*, const char*>{m_file, "file"}, {m_text, "text"}, {m_order, "order"},
                              {m_title, "title"}, {m_copies, "copies"}, {m_target, "target"}, {m_browseFile, "browseFile"},
                              {m_browseTarget, "browseTarget"}, {m_fromFile, "fromFile"}, {m_fromText, "fromText"}})
    widget->setObjectName(QString::fromLatin1(name));
  m_recheck.setSingleShot(true);
  m_recheck.setInterval(kRecheckMs);
  connect(&m_recheck, &QTimer::timeout, this, [this] { Check(); });
  // The two radio buttons share a parent and exclude each other, so checking the text source also
  // unchecks this one and disables the file row.
  connect(m_fromFile, &QRadioButton::toggled, this, [this](bool on) { UseFileSource(on); });
  connect(m_file, &QLineEdit::textChanged, this, [this] { SourceChanged(); });
  // Typing or pasting lines switches the source to text.
  connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
    if (!m_fromText->isChecked()) m_fromText->setChecked(true);
    SourceChanged();
  });
  connect(m_browseFile, &QPushButton::clicked, this, [this] { BrowseList(); });
  connect(m_browseTarget, &QPushButton::clicked, this, [this] { BrowseTarget(); });
  // textEdited fires only for user edits, not for setText, so proposed targets written by
  // SourceChanged do not stop the proposals.
  connect(m_target, &QLineEdit::textEdited, this, [this] { m_targetEdited = true; });
  // Neither button is checked yet, so no toggled signal disables the file row. The two lines after
  // this do it directly.
  m_fromText->setChecked(true);
  m_file->setEnabled(false);
  m_browseFile->setEnabled(false);
  m_target->setText(ProposedTarget());
  Translate();
  // The first check runs now so the status line is filled before any edit.
  Check();
}

void TLearnDialog::UseFileSource(bool fromFile) {
  m_file->setEnabled(fromFile);
  m_browseFile->setEnabled(fromFile);
  if (fromFile) m_file->setFocus();
  SourceChanged();
}

void TLearnDialog::SourceChanged() {
  // The target follows the source until the user edits it or picks one by browsing.
  if (!m_targetEdited) m_target->setText(ProposedTarget());
  m_recheck.start();
}

QString TLearnDialog::ProposedTarget() const {
  const QString list = m_file->text().trimmed();
  // For a file source, the proposal sits in the list's folder and is based on the list's name with
  // the .qdx extension. Otherwise it is "Examples" in the dialog's folder.
  if (m_fromFile->isChecked() && !list.isEmpty())
    return SaveDialogStart(ExtractFileDir(QFileInfo(list).absoluteFilePath()), list, QStringLiteral(".qdx"));
  return SaveDialogStart(m_folder, QStringLiteral("Examples"), QStringLiteral(".qdx"));
}

bool TLearnDialog::Check() {
  // Stopping the timer keeps a pending recheck from repeating a check already made, for example
  // from accept.
  m_recheck.stop();
  m_list.reset();
  m_fault.clear();
  try {
    const QString list = m_file->text().trimmed();
    if (m_fromFile->isChecked()) {
      // A checked file source with no file name reports the same fault as having no examples.
      if (list.isEmpty()) throw ELearnInput(ELearnInput::NoExamples);
      m_list = ReadExampleFile(QFileInfo(list).absoluteFilePath());
    } else {
      m_list = ReadExamples(QStringView(m_text->toPlainText()));
    }
  } catch (const ELearnInput& e) {
    m_fault = FormatLang(LangString(TLangSection::Strings, 162), {e.Text()});
  } catch (const std::exception& e) {
    // Any other failure is reported as an error opening the file text as typed.
    m_fault = FileErrorText(e, m_file->text(), TFileErrorContext::Opening);
  }
  // The status shows the example summary when reading succeeded, else the fault.
  m_status->setText(Status());
  return m_list.has_value();
}

QString TLearnDialog::Status() const {
  return m_list ? ExampleSummary(*m_list) : m_fault;
}

void TLearnDialog::BrowseList() {
  const QStringList filters = NameFilters(BuildFileFilter({ftText}, false, true));
  // The dialog's caption is the radio button's text without its accelerator mark, and only the
  // first chosen file is used.
  const QStringList chosen = FileDialogs().OpenFiles(this, m_fromFile->text().remove(u'&'), m_folder, filters, false);
  if (!chosen.isEmpty()) m_file->setText(chosen.front());
}

void TLearnDialog::BrowseTarget() {
  const QStringList filters = NameFilters(BuildFileFilter({ftDictionary}, false, true));
  const QString chosen = FileDialogs().SaveFile(this, windowTitle(), m_target->text(), filters, QStringLiteral("qdx"));
  if (chosen.isEmpty()) return;
  m_target->setText(chosen);
  // A target chosen in the dialog counts as a user edit, so later source changes leave it alone.
  m_targetEdited = true;
}

void TLearnDialog::accept() {
  // The source is read again here, so the learned dictionary matches the current text even when a
  // recheck was still pending.
  if (!Check()) {
    ShowMessageText(msgLearnFailed, m_fault);
    return;
  }
  const QString target = QFileInfo(m_target->text().trimmed()).absoluteFilePath();
  TLearnOptions options;
  options.order = m_order->value();
  options.copies = m_copies->value();
  const QString list = m_fromFile->isChecked() ? QFileInfo(m_file->text().trimmed()).absoluteFilePath() : QString();
  options.title = m_title->text().trimmed();
  // Without a title, the base name of the list file is used, or of the target for typed lines:
  // "/x/names.txt" gives "names".
  if (options.title.isEmpty()) options.title = QFileInfo(list.isEmpty() ? target : list).completeBaseName();
  options.source = list.isEmpty() ? LangString(TLangSection::Strings, 163) : ExtractFileName(list);
  // The dialog stays open if the target is empty or the user declines replacing it. It also stays
  // open when copies are below 100 and the user declines replacing the examples file beside the
  // target.
  if (m_target->text().trimmed().isEmpty() || !Replaces(target) || (options.copies < 100 && !Replaces(ExamplesFileFor(target))))
    return;
  try {
    // A failure here shows a message and leaves the dialog open with m_result unchanged.
    LearnToFile(*m_list, options, target, list);
  } catch (const ELearnInput& e) {
    ShowMessageText(msgLearnFailed, FormatLang(LangString(TLangSection::Strings, 162), {e.Text()}));
    return;
  } catch (const ELearnWrite& e) {
    ShowWriteFailure(e.FileName(), e.Reason());
    return;
  }
  // The result is set only after a successful write.
  m_result = target;
  QDialog::accept();
}

} // namespace gs
