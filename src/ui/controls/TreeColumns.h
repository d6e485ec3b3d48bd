// SPDX-License-Identifier: GPL-3.0-or-later
// Column layouts of the lists: defaults, the column-choice menu of a header, and the layout
// kept in the settings file (keys "<tree>Columns", "<tree>ColumnWidths", "<tree>SortColumn",
// "<tree>SortDirection" in the owner's section).
#pragma once

#include "platform/FileTimes.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <vector>

class QHeaderView;

namespace gs {

class TIniFileEx;

struct TColumnDefault {
  int width;
  bool visible;
};

struct TColumnLayoutDef {
  QString section;
  std::vector<TColumnDefault> columns;
  QString tree = QStringLiteral("List");
};

void ApplyDefaultLayout(const TColumnLayoutDef& def, QHeaderView& header);
// The stored layout over the defaults. A stored list that would hide the first column, or a
// width that would make a shown column vanish, is ignored.
void ReadColumnLayout(const TIniFileEx& ini, const TColumnLayoutDef& def, QHeaderView& header);
void WriteColumnLayout(TIniFileEx& ini, const TColumnLayoutDef& def, const QHeaderView& header);
// The header's menu: every column but the first can be shown or hidden.
void ShowColumnMenu(QHeaderView& header, const QPoint& at);

// A column's caption: its id in "Captions" and the English text.
struct TColumnCaption {
  quint16 id;
  const char16_t* caption;
};
// The headerData of a model whose columns are captions[0..count).
QVariant ColumnHeader(const TColumnCaption* captions, int count, int section, Qt::Orientation orientation, int role);
// The style sheet of a list's items: grid lines under the rows (and between the columns when
// columnLines), and a least row height when minHeight is above 0.
QString ItemStyleSheet(bool grid, int minHeight = 0, bool columnLines = true);
// A moment as the lists show it: "h:mm:ss" on the day it is, else the locale's short date;
// empty for 0 (never).
QString MomentText(TDateTime value, const QDate& today = QDate::currentDate());

} // namespace gs
