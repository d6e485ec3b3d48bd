// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/LangForm.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "formats/LangFrm.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <vector>

namespace gs {
namespace {

// Keeps each translatable object's language id, English caption and English hint in the three
// dynamic properties named below, and sets its texts from the language tables by that id.
// SetLangId records the texts the object shows at that moment, so the English texts must be set
// before it is called. TranslateForm translates a window and everything it contains. Each
// TLangForm registers itself in OpenForms for its lifetime, so TranslateAll can reach every open
// window.
constexpr char kId[] = "gsLangId";
constexpr char kCaption[] = "gsLangCaption";
constexpr char kHint[] = "gsLangHint";

// The checks run in this order; a plain widget that is not a window shows no caption here and
// gives an empty string.
QString Caption(QObject* o) {
  if (auto* w = qobject_cast<QLabel*>(o)) return w->text();
  if (auto* w = qobject_cast<QAbstractButton*>(o)) return w->text();
  if (auto* w = qobject_cast<QGroupBox*>(o)) return w->title();
  if (auto* w = qobject_cast<QMenu*>(o)) return w->title();
  if (auto* w = qobject_cast<QDockWidget*>(o)) return w->windowTitle();
  if (auto* a = qobject_cast<QAction*>(o)) return a->text();
  if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) return w->windowTitle();
  return {};
}

void SetCaption(QObject* o, const QString& text) {
  QString shown = text;
  // Stored '\r\n' breaks become '\n' before any widget shows them.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (auto* w = qobject_cast<QLabel*>(o)) w->setText(shown);
  else if (auto* w = qobject_cast<QAbstractButton*>(o)) w->setText(shown);
  else if (auto* w = qobject_cast<QGroupBox*>(o)) w->setTitle(shown);
  else if (auto* w = qobject_cast<QMenu*>(o)) w->setTitle(shown);
  else if (auto* w = qobject_cast<QDockWidget*>(o)) w->setWindowTitle(shown);
  else if (auto* a = qobject_cast<QAction*>(o)) a->setText(shown);
  else if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) w->setWindowTitle(shown);
}

// A text the language file lacks stays as shown (the previous language's); without a language
// file the built-in English comes back.
void Translate(QObject* o) {
  const QVariant id = o->property(kId);
  // Objects without an id are skipped, which lets TranslateForm pass every child through this
  // function.
  if (!id.isValid()) return;
  const auto n = quint16(id.toUInt());
  const bool file = LanguageFileInUse();
  // With a language file in use, the fallback is the text currently shown; without one, it is the
  // English text saved by SetLangId.
  SetCaption(o, GetLangString(TLangSection::Captions, n, file ? Caption(o) : o->property(kCaption).toString()));
  const QString hint = o->property(kHint).toString();
  // An object that had neither tooltip nor status tip when SetLangId ran keeps whatever tip it has
  // now.
  if (hint.isEmpty()) return;
  if (auto* w = qobject_cast<QWidget*>(o)) {
    w->setToolTip(GetLangString(TLangSection::Hints, n, file ? w->toolTip() : hint));
  } else if (auto* a = qobject_cast<QAction*>(o)) {
    // An action shows its hint in the status bar and as its tip.
    const QString text = GetLangString(TLangSection::Hints, n, file ? a->statusTip() : hint);
    a->setStatusTip(text);
    a->setToolTip(text);
  }
}


std::vector<TLangForm*>& OpenForms() {
  // The list holds raw pointers; each stays valid because every TLangForm removes itself in its
  // destructor.
  static std::vector<TLangForm*> forms;
  return forms;
}

} // namespace

TLangForm::TLangForm(QWidget* window) : m_window(window) {
  OpenForms().push_back(this);
}

TLangForm::~TLangForm() {
  std::erase(OpenForms(), this);
}

void TLangForm::Translate() {
  // Translating() reports true only while this walk runs.
  m_translating = true;
  TranslateForm(m_window);
  m_translating = false;
}

void TLangForm::TranslateAll() {
  const std::vector<TLangForm*> forms = OpenForms();  // a translation may open or close none
  for (TLangForm* form : forms) form->Translate();
}

void SetLangId(QObject* object, quint16 id) {
  object->setProperty(kId, id);
  // The caption is read here, which is why OkCancel and AddLabelledRow set their English text
  // before calling this.
  object->setProperty(kCaption, Caption(object));
  if (auto* w = qobject_cast<QWidget*>(object)) object->setProperty(kHint, w->toolTip());
  else if (auto* a = qobject_cast<QAction*>(object)) object->setProperty(kHint, a->statusTip());
}

void TranslateForm(QWidget* window) {
  Translate(window);
  // findChildren searches recursively, so nested widgets, and menus and actions parented to the
  // window or its children, are reached too.
  for (QObject* child : window->findChildren<QObject*>()) Translate(child);
}

QString LiteralCaption(QString text) {
  // Doubling each '&' shows it literally: 'R&D' becomes 'R&&D'.
  return text.replace(u'&', QStringLiteral("&&"));
}

QString LangCaption(quint16 id, const char16_t* english) {
  QString text = GetLangString(TLangSection::Captions, id, QString::fromUtf16(english));
  // Any '\r\n' in the looked-up text is shown as '\n'.
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // With their letters, as every other control of the program has.
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  SetLangId(buttons->button(QDialogButtonBox::Ok), 100);
  SetLangId(buttons->button(QDialogButtonBox::Cancel), 101);
  // The box is a child of dialog, and its buttons accept or reject that dialog.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void AddLabelledRow(QFormLayout* form, QWidget* owner, quint16 id, const char16_t* caption, QWidget* field) {
  auto* label = new QLabel(QString::fromUtf16(caption), owner);
  // The buddy makes the label's '&' letter move the focus to field.
  label->setBuddy(field);
  SetLangId(label, id);
  form->addRow(label, field);
}

} // namespace gs
