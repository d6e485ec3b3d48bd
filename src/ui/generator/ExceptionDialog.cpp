#include "ui/generator/ExceptionDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace gs {

std::function<void(const TErrorReport&)> TExceptionDialog::OnLocate;

TExceptionDialog::TExceptionDialog(QWidget* parent, const TErrorReport& report)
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

  // One row a node, each the only child of the one before, all open.
  m_model = new QStandardItemModel(0, 3, this);
  QStandardItem* parentItem = m_model->invisibleRootItem();
  for (const auto& node : report.path) {
    QList<QStandardItem*> row;
    for (const QString& text : node) {
      auto* cell = new QStandardItem(text);
      cell->setEditable(false);
      row << cell;
    }
    parentItem->appendRow(row);
    parentItem = row.front();
  }
  m_nodes = new QTreeView(this);
  m_nodes->setObjectName(QStringLiteral("Nodes"));
  m_nodes->setModel(m_model);
  m_nodes->setHeaderHidden(true);
  m_nodes->setItemsExpandable(false);
  m_nodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_nodes->expandAll();
  connect(m_nodes, &QAbstractItemView::doubleClicked, this, [this] {
    if (OnLocate && !m_report.file.isEmpty()) OnLocate(m_report);
  });
  m_nodes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_nodes->header()->setStretchLastSection(false);
  const int rows = int(report.path.size());
  m_nodes->setFixedHeight(std::min(rows, 12) * (m_nodes->fontMetrics().height() + 4) + 16);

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
  (report.fatal ? m_terminate : m_continue)->setDefault(true);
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

} // namespace gs
