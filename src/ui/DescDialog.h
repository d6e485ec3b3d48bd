// TDescDialog: "Description: %s", the metadata of a file as a reader meets it: its icon, its
// title in bold, the author (a link when the header names a web address) and the hint.
#pragma once

#include "ui/LangForm.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace gs {

class TInfo;
class TLibrary;

class TDescDialog : public QDialog, public TLangForm {
  Q_OBJECT
public:
  // Reads the file's header (a failure leaves the fields empty); the file is entered in the
  // library, so that its entry gives the icon. library may be null.
  TDescDialog(QWidget* parent, const QString& fileName, TLibrary* library);
  // Shows a header already read (an installer's, a document's).
  TDescDialog(QWidget* parent, const QString& fileName, const TInfo& header, TLibrary* library);

  void Translate() override;
  QString TitleText() const;
  QString AuthorText() const;
  QString HintText() const;
  // The web or mail address the author links to; empty when there is no safe one.
  const QString& Link() const { return m_link; }

private:
  void Build(const TInfo& header, TLibrary* library);

  QString m_fileName;
  QString m_authorName;
  QString m_link;
  QLabel* m_icon = nullptr;
  QLabel* m_title = nullptr;
  QLabel* m_author = nullptr;
  QPlainTextEdit* m_hint = nullptr;
  bool m_knownAuthor = false;
};

} // namespace gs
