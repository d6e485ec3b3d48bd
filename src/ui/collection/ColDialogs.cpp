#include "ui/collection/ColDialogs.h"

#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "shell/Recent.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/IconList.h"
#include "ui/controls/LangForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {
namespace {

QComboBox* RecentCombo(QWidget* parent, const QStringList& values, const QString& text) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->addItems(values);
  combo->setCurrentText(text);
  return combo;
}

// A labelled field; the label carries the language id.
void AddRow(QFormLayout* form, QWidget* owner, quint16 id, const char16_t* caption, QWidget* field) {
  auto* label = new QLabel(QString::fromUtf16(caption), owner);
  label->setBuddy(field);
  SetLangId(label, id);
  form->addRow(label, field);
}

} // namespace

TLineDialog::TLineDialog(QWidget* parent, const TColLine& line, const TGroupTable& groups)
    : QDialog(parent), TLangForm(this), m_copy(line.Changed()) {
  m_copy.Assign(line);
  setWindowTitle(QStringLiteral("Line"));
  SetLangId(this, 3400);
  auto* form = new QFormLayout;
  m_text = new QLineEdit(line.Text(), this);
  m_text->setMinimumWidth(320);
  m_rating = new QSpinBox(this);
  m_rating->setRange(0, 5);
  m_rating->setValue(line.Rating());
  m_group = new QComboBox(this);
  m_group->setEditable(true);
  for (int i = 0; i < groups.Count(); ++i)
    if (!groups[i].isEmpty()) m_group->addItem(groups[i]);
  m_group->setCurrentText(line.Group());
  m_checked = new QCheckBox(QStringLiteral("&Checked"), this);
  m_checked->setChecked(line.Checked());
  SetLangId(m_checked, 3404);
  AddRow(form, this, 3401, u"&Text:", m_text);
  AddRow(form, this, 3402, u"&Rating:", m_rating);
  AddRow(form, this, 3403, u"&Group:", m_group);
  form->addRow(QString(), m_checked);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  Translate();
}

const TColLine& TLineDialog::Result() {
  m_copy.SetText(m_text->text());
  m_copy.SetRating(quint8(m_rating->value()));
  m_copy.SetGroup(m_group->currentText());
  m_copy.SetChecked(m_checked->isChecked());
  return m_copy;
}

TGroupDialog::TGroupDialog(QWidget* parent, const QStringList& recent) : QDialog(parent), TLangForm(this) {
  setWindowTitle(QStringLiteral("New Group"));
  SetLangId(this, 3410);
  m_name = RecentCombo(this, recent, QString());
  m_name->setMinimumWidth(260);
  auto* label = new QLabel(QStringLiteral("&Name:"), this);
  label->setBuddy(m_name);
  SetLangId(label, 3411);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_name);
  layout->addWidget(OkCancel(this));
  Translate();
}

QString TGroupDialog::Name() const {
  return m_name->currentText().trimmed();
}

namespace {

std::unique_ptr<TInfo> CopyOf(const TInfo& info, std::unique_ptr<TInfo> empty) {
  empty->Assign(info);
  return empty;
}

} // namespace

TColDialog::TColDialog(QWidget* parent, const QString& name, const TColInfo& info, TRecent* recent, const QString& iconDir)
    : TColDialog(parent, name, CopyOf(info, std::make_unique<TColInfo>()), ftCollection, recent, iconDir) {}

TColDialog::TColDialog(QWidget* parent, const QString& name, std::unique_ptr<TInfo> header, TFileType kind, TRecent* recent,
                       const QString& iconDir)
    : QDialog(parent), TLangForm(this), m_copy(std::move(header)), m_kind(kind), m_recent(recent), m_iconDir(iconDir) {
  const TInfo& info = *m_copy;
  setWindowTitle(FormatLang(LangString(TLangSection::Captions, 3300), {name}));
  m_title = new QLineEdit(info.Title().DisplayText(), this);
  m_title->setMinimumWidth(320);
  m_author = RecentCombo(this, recent ? recent->Values(QStringLiteral("Author")) : QStringList(), info.Author());
  m_url = RecentCombo(this, recent ? recent->Values(QStringLiteral("URL")) : QStringList(), info.URL());
  m_comment = new QPlainTextEdit(PlainText(info.Hint().DisplayText()), this);
  m_icon = new QToolButton(this);
  m_icon->setIconSize(QSize(32, 32));
  m_icon->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(m_icon);
  QAction* browse = menu->addAction(QStringLiteral("&Browse..."));
  QAction* copy = menu->addAction(QStringLiteral("&Copy"));
  QAction* paste = menu->addAction(QStringLiteral("&Paste"));
  QAction* reset = menu->addAction(QStringLiteral("&Reset"));
  SetLangId(browse, 3306);
  SetLangId(copy, 3307);
  SetLangId(paste, 3308);
  SetLangId(reset, 3309);
  m_icon->setMenu(menu);
  m_browse = browse;
  m_paste = paste;
  m_reset = reset;
  connect(menu, &QMenu::aboutToShow, this, [=, this] {
    const bool open = !m_title->isReadOnly();
    copy->setEnabled(!m_copy->Icon().isEmpty());
    reset->setEnabled(open && !m_copy->Icon().isEmpty());
    paste->setEnabled(open && !QApplication::clipboard()->text().isEmpty());
    browse->setEnabled(open);
  });
  const auto browseIcon = [this] {
    const QString start = QFileInfo(m_copy->Icon()).isFile() ? m_copy->Icon() : m_iconDir;
    const QStringList names = FileDialogs().OpenFiles(this, QString(), start, QStringList{QStringLiteral("Icons (*.ico *.png)")}, false);
    if (names.isEmpty()) return;
    m_copy->SetIcon(names.front());
    m_iconDir = QFileInfo(names.front()).absolutePath();
    UpdateIcon();
  };
  connect(m_icon, &QToolButton::clicked, this, [this, browseIcon] {
    if (!m_title->isReadOnly()) browseIcon();
  });
  connect(browse, &QAction::triggered, this, browseIcon);
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(m_copy->Icon()); });
  connect(paste, &QAction::triggered, this, [this] {
    m_copy->SetIcon(QApplication::clipboard()->text().trimmed());
    UpdateIcon();
  });
  connect(reset, &QAction::triggered, this, [this] {
    m_copy->SetIcon(QString());
    UpdateIcon();
  });
  UpdateIcon();
  auto* form = new QFormLayout;
  m_form = form;
  AddRow(form, this, 3301, u"&Title:", m_title);
  AddRow(form, this, 3302, u"&Author:", m_author);
  AddRow(form, this, 3303, u"&URL:", m_url);
  AddRow(form, this, 3304, u"&Comment:", m_comment);
  AddRow(form, this, 3305, u"&Icon:", m_icon);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  QDialogButtonBox* buttons = OkCancel(this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  Translate();
}

void TColDialog::SetReadOnly(bool readOnly) {
  m_title->setReadOnly(readOnly);
  m_comment->setReadOnly(readOnly);
  m_author->setEnabled(!readOnly);
  m_url->setEnabled(!readOnly);
}

void TColDialog::UpdateIcon() {
  m_icon->setIcon(IconList().IconOr(m_copy->Icon(), m_kind));
  m_icon->setToolTip(m_copy->Icon());
}

const TInfo& TColDialog::Collect() {
  m_copy->Title().SetCurrentText(m_title->text());
  m_copy->SetAuthor(m_author->currentText());
  m_copy->SetURL(m_url->currentText());
  QString comment = m_comment->toPlainText();
  m_copy->Hint().SetCurrentText(comment.replace(u'\n', QStringLiteral("\r\n")));
  if (m_recent) {
    if (!m_copy->Author().isEmpty()) m_recent->Add(QStringLiteral("Author"), m_copy->Author());
    if (!m_copy->URL().isEmpty()) m_recent->Add(QStringLiteral("URL"), m_copy->URL());
  }
  return *m_copy;
}

TConDialog::TConDialog(QWidget* parent, const QString& name, const TConInfo& info, TRecent* recent, const QString& iconDir)
    : TColDialog(parent, name, CopyOf(info, std::make_unique<TConInfo>()), ftContainer, recent, iconDir) {
  m_blocked = new QCheckBox(QStringLiteral("&Blocked"), this);
  SetLangId(m_blocked, 3310);
  m_blocked->setChecked(info.Blocked());
  Form()->addRow(QString(), m_blocked);
  SetReadOnly(info.Blocked());
  OkButton()->setEnabled(!info.Blocked());
  connect(m_blocked, &QCheckBox::clicked, this, [this] {
    SetReadOnly(m_blocked->isChecked());
    OkButton()->setEnabled(true);
  });
  Translate();
}

const TConInfo& TConDialog::Result() {
  auto& info = const_cast<TConInfo&>(static_cast<const TConInfo&>(Collect()));
  info.SetBlocked(m_blocked->isChecked());
  return info;
}

} // namespace gs
