/*
 * Builds a read-only dialog that describes one file from its header: an icon, the title, the
 * author and the hint, with a single Close button. Both constructors end in Build, which creates
 * the widgets, lays them out and calls Translate. The first constructor reads the header itself.
 * Translate sets the window title and, for a header without an author, the placeholder text, so
 * both follow a language change. The accessors read back what the widgets show.
 */
#include "ui/DescDialog.h"

#include "formats/FileFunctions.h"
#include "formats/Info.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/Library.h"
#include "ui/IconList.h"
#include "ui/ShellServices.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gs {
namespace {

// The kind a header's signature names; the description shows only the document kinds.
TFileType KindOfSignature(const TSignature& signature) {
  // Only these three signatures map to a kind; any other header, including one left empty by a
  // failed load, gives ftNone and so no fallback icon.
  if (signature == TSignature{'Q', 'C', 'U'}) return ftCollection;
  if (signature == TSignature{'Q', 'D', 'X'}) return ftDictionary;
  if (signature == TSignature{'Q', 'P', 0xD1}) return ftContainer;
  return ftNone;
}

// The window colour, darkened by 4 on each channel, clamped at 0 and opaque: (240, 240, 240)
// becomes (236, 236, 236), and a channel of 2 becomes 0. This sets the hint apart from the dialog
// background.
QColor ShadedBase(const QPalette& palette) {
  const QColor c = palette.color(QPalette::Window);
  return QColor(std::max(c.red() - 4, 0), std::max(c.green() - 4, 0), std::max(c.blue() - 4, 0));
}

} // namespace

TDescDialog::TDescDialog(QWidget* parent, const QString& fileName, TLibrary* library)
    : QDialog(parent), TLangForm(this), m_fileName(fileName) {
  TInfo header(true);
  try {
    header.LoadHeader(fileName);
  } catch (...) {
    // A file that cannot be read is described by its name alone.
  }
  Build(header, library);
}

TDescDialog::TDescDialog(QWidget* parent, const QString& fileName, const TInfo& header, TLibrary* library)
    : QDialog(parent), TLangForm(this), m_fileName(fileName) {
  Build(header, library);
}

void TDescDialog::Build(const TInfo& header, TLibrary* library) {
  QIcon icon;
  // The library's entry gives the icon first, with the file type as fallback; when RegisterFile
  // returns null, the icon stays empty for the signature step below.
  if (library)
    if (const TLibItem* item = library->RegisterFile(m_fileName, true)) icon = IconList().IconOr(item->Icon, FileTypeOf(m_fileName));
  if (icon.isNull()) {
    const TFileType kind = KindOfSignature(header.Signature());
    if (kind != ftNone) icon = KindIcon(kind);
  }
  m_icon = new QLabel(this);
  m_icon->setObjectName(QStringLiteral("Icon"));
  if (!icon.isNull()) m_icon->setPixmap(icon.pixmap(32, 32));
  // The label is a little larger than the 32-pixel image, so the image keeps a margin.
  m_icon->setFixedSize(36, 36);
  m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  QString title = header.Title().DisplayText();
  // A header without a title is named after the file: its name without directory, passed through
  // ChangeFileExt with an empty extension.
  if (title.isEmpty()) title = ChangeFileExt(ExtractFileName(m_fileName), QString());
  m_title = new QLabel(this);
  m_title->setObjectName(QStringLiteral("Title"));
  // Plain text, so a title taken from the file is never read as markup.
  m_title->setTextFormat(Qt::PlainText);
  m_title->setText(title);
  QFont bold = m_title->font();
  bold.setBold(true);
  m_title->setFont(bold);
  m_title->setWordWrap(true);

  m_author = new QLabel(this);
  m_author->setObjectName(QStringLiteral("Author"));
  // The name and whether there was one are kept apart from the label, which may hold HTML;
  // AuthorText and Translate need them.
  m_knownAuthor = !header.Author().isEmpty();
  m_authorName = header.Author();
  if (m_knownAuthor) {
    // The address comes from the file: only a web or mail address becomes a link.
    if (IsWebAddress(header.URL())) {
      m_link = header.URL().trimmed();
      const QColor link = palette().color(QPalette::Highlight);
      m_author->setTextFormat(Qt::RichText);
      // Both the address and the name come from the file and are HTML-escaped, so they cannot add
      // markup to the label; the link takes the palette's Highlight colour.
      m_author->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                            .arg(header.URL().toHtmlEscaped(), link.name(), header.Author().toHtmlEscaped()));
      m_author->setToolTip(header.URL());
      connect(m_author, &QLabel::linkActivated, this, [](const QString& url) { OpenWebAddress(url); });
    } else {
      m_author->setTextFormat(Qt::PlainText);
      m_author->setText(header.Author());
    }
  } else {
    // Without an author the label is greyed; its text is set in Translate so that it follows the
    // language.
    QPalette grey = m_author->palette();
    grey.setColor(QPalette::WindowText, palette().color(QPalette::Disabled, QPalette::Text));
    m_author->setPalette(grey);
  }

  m_hint = new QPlainTextEdit(this);
  m_hint->setObjectName(QStringLiteral("Hint"));
  m_hint->setReadOnly(true);
  // Windows line ends become single line breaks before the text is shown.
  m_hint->setPlainText(QString(header.Hint().DisplayText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QPalette shaded = m_hint->palette();
  shaded.setColor(QPalette::Base, ShadedBase(palette()));
  m_hint->setPalette(shaded);
  m_hint->setMinimumSize(360, 140);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  SetLangId(buttons->button(QDialogButtonBox::Close), 102);
  // Close rejects; the dialog has no other result.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* heading = new QVBoxLayout;
  heading->addWidget(m_title);
  heading->addWidget(m_author);
  auto* top = new QHBoxLayout;
  top->addWidget(m_icon);
  // The heading takes the width beside the fixed-size icon, and the hint below takes the remaining
  // height.
  top->addLayout(heading, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_hint, 1);
  layout->addWidget(buttons);
  // Called once here so the texts are in place before the dialog is first shown.
  Translate();
}

void TDescDialog::Translate() {
  TLangForm::Translate();
  // Only the file's name, without directory, fills the caption.
  setWindowTitle(FormatLang(LangCaption(2710, u"Description: %s"), {ExtractFileName(m_fileName)}));
  if (!m_knownAuthor) m_author->setText(LangCaption(2711, u"Unknown"));
}

QString TDescDialog::TitleText() const {
  return m_title->text();
}

QString TDescDialog::AuthorText() const {
  // When the label is a link its text is HTML, so the stored name is returned instead; otherwise
  // the label's text, which is the placeholder for a missing author.
  return m_author->textFormat() == Qt::RichText ? m_authorName : m_author->text();
}

QString TDescDialog::HintText() const {
  return m_hint->toPlainText();
}

} // namespace gs
