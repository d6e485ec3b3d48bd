// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/collection/ColDialogs.h"

#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "shell/Recent.h"
#include "ui/controls/InfoFields.h"
#include "ui/controls/LangForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gs {

// m_copy gets the line's changed time and is then filled from line by Assign. The widgets start
// from line, and only Result writes them into m_copy, so the caller's line is untouched until the
// caller assigns the result.
TLineDialog::TLineDialog(QWidget* parent, const TColLine& line, const TGroupTable& groups)
    : QDialog(parent), TLangForm(this), m_copy(line.Changed()) {
  m_copy.Assign(line);
  setWindowTitle(QStringLiteral("Line"));
  SetLangId(this, 3400);
  auto* form = new QFormLayout;
  m_text = new QLineEdit(line.Text(), this);
  m_text->setMinimumWidth(320);
  m_rating = new QSpinBox(this);
  // Ratings 0 to 5 match the rating commands RatingNone to Rating5 in the collection frame. This
  // range always fits the quint8 that Result narrows to.
  m_rating->setRange(0, 5);
  m_rating->setValue(line.Rating());
  m_group = new QComboBox(this);
  m_group->setEditable(true);
  // Empty group names are left out. The combo is editable so a new group can be typed. Its text is
  // set after filling, so a group missing from the list still shows.
  for (int i = 0; i < groups.Count(); ++i)
    if (!groups[i].isEmpty()) m_group->addItem(groups[i]);
  m_group->setCurrentText(line.Group());
  m_checked = new QCheckBox(QStringLiteral("Chec&ked"), this);
  m_checked->setChecked(line.Checked());
  SetLangId(m_checked, 3404);
  AddLabelledRow(form, this, 3401, u"&Text:", m_text);
  AddLabelledRow(form, this, 3402, u"&Rating:", m_rating);
  AddLabelledRow(form, this, 3403, u"&Group:", m_group);
  form->addRow(QString(), m_checked);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  Translate();
}

// Reads the widgets on each call, so the values are those at the moment of the call. The frame
// calls it only after exec returns Accepted.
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
  // Trimmed, so a name of only spaces comes back empty, and NewGroup in the frame treats that like
  // a cancel.
  return m_name->currentText().trimmed();
}

namespace {

// The caller makes an object of the header's real type, so the protected TColDialog constructor
// can hold a TColInfo or a TConInfo behind one TInfo pointer. Result then casts back to that type.
std::unique_ptr<TInfo> CopyOf(const TInfo& info, std::unique_ptr<TInfo> empty) {
  empty->Assign(info);
  return empty;
}

} // namespace

TColDialog::TColDialog(QWidget* parent, const QString& name, const TColInfo& info, TRecent* recent, const QString& iconDir)
    : TColDialog(parent, name, CopyOf(info, std::make_unique<TColInfo>()), ftCollection, recent, iconDir) {}

TColDialog::TColDialog(QWidget* parent, const QString& name, std::unique_ptr<TInfo> header, TFileType kind, TRecent* recent,
                       const QString& iconDir)
    : QDialog(parent), TLangForm(this), m_copy(std::move(header)) {
  setWindowTitle(FormatLang(LangString(TLangSection::Captions, 3300), {name}));
  m_fields = new TInfoFields(this, *m_copy, kind, recent, iconDir);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_fields);
  QDialogButtonBox* buttons = OkCancel(this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  Translate();
}

void TColDialog::SetReadOnly(bool readOnly) {
  m_fields->SetReadOnly(readOnly);
}

QFormLayout* TColDialog::Form() const {
  return m_fields->Form();
}

const TInfo& TColDialog::Collect() {
  // The fields were built on *m_copy, so this step puts their values into the copy that is
  // returned.
  m_fields->Collect();
  return *m_copy;
}

TConDialog::TConDialog(QWidget* parent, const QString& name, const TConInfo& info, TRecent* recent, const QString& iconDir)
    : TColDialog(parent, name, CopyOf(info, std::make_unique<TConInfo>()), ftContainer, recent, iconDir) {
  m_blocked = new QCheckBox(QStringLiteral("&Blocked"), this);
  SetLangId(m_blocked, 3310);
  m_blocked->setChecked(info.Blocked());
  Form()->addRow(QString(), m_blocked);
  // A header that is blocked when the dialog opens is shown read-only, with OK turned off.
  SetReadOnly(info.Blocked());
  OkButton()->setEnabled(!info.Blocked());
  // Any click, checking or unchecking, turns OK on and makes the fields follow the box. The
  // blocked state itself can therefore always be saved.
  connect(m_blocked, &QCheckBox::clicked, this, [this] {
    SetReadOnly(m_blocked->isChecked());
    OkButton()->setEnabled(true);
  });
  // Runs again to cover the box added after the base constructor's Translate.
  Translate();
}

const TConInfo& TConDialog::Result() {
  // The object behind Collect is the TConInfo this constructor made with make_unique, so the casts
  // reach its real type.
  auto& info = const_cast<TConInfo&>(static_cast<const TConInfo&>(Collect()));
  info.SetBlocked(m_blocked->isChecked());
  return info;
}

} // namespace gs
