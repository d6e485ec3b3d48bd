// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ExceptionDialog.h"

#include "shell/DicDocument.h"
#include "ui/controls/HintMark.h"
#include "ui/controls/TreeColumns.h"
#include "ui/dictionary/DicModel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace gs {
namespace {

// The rows the tree shows at most before it scrolls: a deep recursion stays on the screen.
constexpr int kMaxShownRows = 12;
constexpr int kMaxTextWidth = 900;  // a node text wider than this scrolls

// A read-only dictionary holding a copy of the report's chain, its variables and the links its
// values call: the editor's model shows it as the editor shows the dictionary.
std::unique_ptr<TDicDocument> ChainDocument(const TErrorReport& report) {
  auto document = std::make_unique<TDicDocument>();
  if (!report.chain) return document;
  TDicFile& copy = document->Dictionary();
  copy.Info().Assign(report.chain->Info());
  copy.Info().SetBlocked(true);
  const TDicNode& root = report.chain->Root();
  for (int i = 0; i < root.Count(); ++i) {
    auto node = std::make_unique<TDicNode>(nkRoot);
    node->Assign(root.Child(i));
    copy.Root().Add(std::move(node));
  }
  return document;
}

} // namespace

std::function<void(const TErrorReport&)> TExceptionDialog::OnLocate;

TExceptionDialog::TExceptionDialog(QWidget* parent, const TErrorReport& report, const TIniFileEx* ini, bool grid)
    : QDialog(parent), TLangForm(this), m_report(report) {
  setWindowTitle(QStringLiteral("Generator Exception"));
  SetLangId(this, 2700);
  QApplication::beep();
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  m_heading = new QLabel(report.heading, this);
  m_heading->setTextFormat(Qt::PlainText);
  m_message = new QLabel(report.message, this);
  m_message->setTextFormat(Qt::PlainText);
  m_message->setWordWrap(true);
  m_message->setMinimumWidth(420);
  BuildNodes(ini, grid);

  auto* buttons = new QDialogButtonBox(this);
  m_continue = buttons->addButton(QStringLiteral("&Continue"), QDialogButtonBox::AcceptRole);
  m_continue->setToolTip(QStringLiteral("Ignore the exception and continue the generation process"));
  // Not 1302: that id is "&Append to Session" in the main window's table.
  SetLangId(m_continue, 2701);
  m_terminate = buttons->addButton(QStringLiteral("&Terminate"), QDialogButtonBox::RejectRole);
  m_terminate->setToolTip(QStringLiteral("Terminate the generation process and show the results"));
  SetLangId(m_terminate, 1303);
  // A failure that cannot be gone past (the recursion limit) offers Terminate only.
  m_continue->setEnabled(!report.fatal);
  QPushButton* answer = report.fatal ? m_terminate : m_continue;
  answer->setDefault(true);
  // The keyboard starts on the answer, not on the tree (which would mark its first row).
  answer->setFocus();
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* text = new QVBoxLayout;
  text->addWidget(m_heading);
  text->addWidget(m_message);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addLayout(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_nodes);
  layout->addWidget(buttons);
  Translate();
}

TExceptionDialog::~TExceptionDialog() = default;

// One row a node, each the only child of the one before, all open and staying open; cells,
// images, fonts, colours, hint marks, column widths and grid lines as in the editor.
void TExceptionDialog::BuildNodes(const TIniFileEx* ini, bool grid) {
  m_chain = ChainDocument(m_report);
  m_model = std::make_unique<TDicModel>(*m_chain);
  m_nodes = new QTreeView(this);
  m_nodes->setObjectName(QStringLiteral("Nodes"));
  m_nodes->setModel(m_model.get());
  m_nodes->setItemDelegate(new THintMarkDelegate(m_nodes));
  m_nodes->setHeaderHidden(true);
  m_nodes->setUniformRowHeights(true);
  m_nodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_nodes->setItemsExpandable(false);
  m_nodes->setExpandsOnDoubleClick(false);
  QHeaderView& header = *m_nodes->header();
  if (ini) ReadColumnLayout(*ini, TDicModel::ColumnLayout(), header);
  else ApplyDefaultLayout(TDicModel::ColumnLayout(), header);
  // The reach belongs to an analysis of the editor's dictionary, not to a failed try.
  header.setSectionHidden(TDicModel::cReach, true);
  // As a read-only dictionary in the editor: no focused cell; and no buttons that would not
  // close anything.
  m_nodes->setStyleSheet(ItemStyleSheet(grid) + QStringLiteral("QTreeView { outline: 0; } "
                                                                "QTreeView::branch:has-children { image: none; }"));
  m_nodes->expandAll();
  // Whatever asks a row to close (a key, a program), it opens again.
  connect(m_nodes, &QTreeView::collapsed, m_nodes, [this](const QModelIndex& index) { m_nodes->expand(index); });
  connect(m_nodes, &QAbstractItemView::doubleClicked, this, [this] {
    if (OnLocate && !m_report.file.isEmpty()) OnLocate(m_report);
  });
  FitNodesHeight();
  FitNodesWidth();
}

void TExceptionDialog::FitNodesHeight() {
  int rows = 0;
  for (QModelIndex at; m_model->rowCount(at) > 0; at = m_model->index(0, 0, at)) ++rows;
  const int rowHeight = rows > 0 ? m_nodes->sizeHintForRow(0) : m_nodes->fontMetrics().height();
  m_nodes->setFixedHeight(std::min(rows, kMaxShownRows) * rowHeight + 16);
}

// The node text is what the report is about: its column takes the whole text and the window
// is as wide as the columns (the header that could widen them is hidden).
void TExceptionDialog::FitNodesWidth() {
  QHeaderView& header = *m_nodes->header();
  // Public only through the base class.
  const int text = std::min(static_cast<const QAbstractItemView*>(m_nodes)->sizeHintForColumn(0), kMaxTextWidth);
  if (header.sectionSize(0) < text) header.resizeSection(0, text);
  int width = 0;
  for (int c = 0; c < header.count(); ++c)
    if (!header.isSectionHidden(c)) width += header.sectionSize(c);
  m_nodes->setMinimumWidth(width + 2 * m_nodes->frameWidth() + m_nodes->verticalScrollBar()->sizeHint().width());
}

void TExceptionDialog::showEvent(QShowEvent* event) {
  // The style sheet's padding is known only once the view is polished.
  FitNodesWidth();
  QDialog::showEvent(event);
}

} // namespace gs
