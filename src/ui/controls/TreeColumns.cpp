// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/TreeColumns.h"

#include "formats/LangFrm.h"

#include "formats/IniFilesEx.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMenu>

#include <QLocale>

namespace gs {
namespace {

// The narrowest stored width accepted, and the width under which a column shown from the menu is
// widened to 60.
constexpr int kMinWidth = 8;

// Blank text gives an empty list; "1, 0, 1" gives {1, 0, 1}; "1, x" gives an empty list, because
// one bad part rejects the whole value.
std::vector<int> ReadList(const TIniFileEx& ini, const QString& section, const QString& key) {
  std::vector<int> values;
  const QString text = ini.ReadString(section, key, QString());
  if (text.trimmed().isEmpty()) return values;
  for (const QString& part : text.split(u',')) {
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    if (!ok) return {};  // a damaged list is no list
    values.push_back(value);
  }
  return values;
}

// For example {1, 0, 1} becomes "1, 0, 1", which ReadList reads back because it trims each part.
QString JoinList(const std::vector<int>& values) {
  QStringList parts;
  for (int v : values) parts << QString::number(v);
  return parts.join(QStringLiteral(", "));
}

} // namespace

void ApplyDefaultLayout(const TColumnLayoutDef& def, QHeaderView& header) {
  // The loop stops at the shorter of the defaults and the header, so sections beyond the defaults
  // keep their current size and visibility.
  for (int i = 0; i < int(def.columns.size()) && i < header.count(); ++i) {
    header.resizeSection(i, def.columns[size_t(i)].width);
    header.setSectionHidden(i, !def.columns[size_t(i)].visible);
  }
}

void ReadColumnLayout(const TIniFileEx& ini, const TColumnLayoutDef& def, QHeaderView& header) {
  // Defaults go first, so a missing or rejected stored value leaves the default in place.
  ApplyDefaultLayout(def, header);
  const int n = header.count();
  const std::vector<int> visible = ReadList(ini, def.section, def.tree + QStringLiteral("Columns"));
  // A first value of 0 rejects the whole list; the loop starts at 1, so the first column is never
  // hidden. For example "1, 0, 1" hides column 1 and shows column 2.
  if (!visible.empty() && visible.front() != 0)
    for (int i = 1; i < n && i < int(visible.size()); ++i) header.setSectionHidden(i, visible[size_t(i)] == 0);
  const std::vector<int> widths = ReadList(ini, def.section, def.tree + QStringLiteral("ColumnWidths"));
  // One width below 8 or above 10000 rejects all of them; an empty list passes but resizes
  // nothing.
  const bool widthsSound = std::all_of(widths.begin(), widths.end(), [](int w) { return w >= kMinWidth && w <= 10000; });
  // With fewer widths than sections, the remaining sections keep their default widths.
  if (widthsSound)
    for (int i = 0; i < n && i < int(widths.size()); ++i) header.resizeSection(i, widths[size_t(i)]);
  // The default of -1 means no stored sort, and an index past the last section is ignored too.
  const int sort = ini.ReadInteger(def.section, def.tree + QStringLiteral("SortColumn"), -1);
  if (sort >= 0 && sort < n) {
    const int direction = ini.ReadInteger(def.section, def.tree + QStringLiteral("SortDirection"), 0);
    // 1 means descending; any other stored value reads as ascending.
    header.setSortIndicator(sort, direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
}

void WriteColumnLayout(TIniFileEx& ini, const TColumnLayoutDef& def, const QHeaderView& header) {
  std::vector<int> visible, widths;
  for (int i = 0; i < header.count(); ++i) {
    visible.push_back(header.isSectionHidden(i) ? 0 : 1);
    // A hidden section stores its default width, so when it is shown again it comes back at that
    // width. def.columns needs an entry for each section of the header.
    widths.push_back(header.isSectionHidden(i) ? def.columns[size_t(i)].width : header.sectionSize(i));
  }
  ini.WriteString(def.section, def.tree + QStringLiteral("Columns"), JoinList(visible));
  ini.WriteString(def.section, def.tree + QStringLiteral("ColumnWidths"), JoinList(widths));
  // Without a shown sort indicator both keys are deleted, so the next read finds the default of -1
  // and sets no sort.
  if (header.sortIndicatorSection() >= 0 && header.isSortIndicatorShown()) {
    ini.WriteInteger(def.section, def.tree + QStringLiteral("SortColumn"), header.sortIndicatorSection());
    ini.WriteInteger(def.section, def.tree + QStringLiteral("SortDirection"),
                     header.sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0);
  } else {
    ini.DeleteKey(def.section, def.tree + QStringLiteral("SortColumn"));
    ini.DeleteKey(def.section, def.tree + QStringLiteral("SortDirection"));
  }
}

void ShowColumnMenu(QHeaderView& header, const QPoint& at) {
  QMenu menu(&header);
  const QAbstractItemModel* model = header.model();
  // Starting at 1 leaves the first column out of the menu, so it cannot be hidden; without a model
  // the menu has no items.
  for (int i = 1; model && i < header.count(); ++i) {
    QAction* item = menu.addAction(model->headerData(i, Qt::Horizontal).toString());
    item->setCheckable(true);
    item->setChecked(!header.isSectionHidden(i));
    // The header is captured by reference, which holds because the menu and its actions are
    // destroyed when this function returns.
    QObject::connect(item, &QAction::toggled, &header, [&header, i](bool on) {
      header.setSectionHidden(i, !on);
      // A shown column narrower than 8 pixels is set to 60 so it does not stay invisible.
      if (on && header.sectionSize(i) < kMinWidth) header.resizeSection(i, 60);
    });
  }
  menu.exec(header.mapToGlobal(at));
}

QVariant ColumnHeader(const TColumnCaption* captions, int count, int section, Qt::Orientation orientation, int role) {
  // Only display text of a horizontal section within captions[0..count) is given; anything else
  // gets an empty QVariant.
  if (orientation != Qt::Horizontal || section < 0 || section >= count || role != Qt::DisplayRole) return {};
  // The English caption is passed to GetLangString together with the id in Captions.
  return GetLangString(TLangSection::Captions, captions[section].id, QString::fromUtf16(captions[section].caption));
}

QString ItemStyleSheet(bool grid, int minHeight, bool columnLines) {
  QString rules;
  // For example grid, minHeight 20 and columnLines give "QTreeView::item { min-height: 20px;
  // border-right: 1px solid palette(midlight); border-bottom: 1px solid palette(midlight); }";
  // each rule ends in a space, which is why the format has none before the closing brace.
  if (minHeight > 0) rules += QStringLiteral("min-height: %1px; ").arg(minHeight);
  if (grid && columnLines) rules += QStringLiteral("border-right: 1px solid palette(midlight); ");
  if (grid) rules += QStringLiteral("border-bottom: 1px solid palette(midlight); ");
  // With no rules at all the result is an empty string, not an empty item rule.
  return rules.isEmpty() ? QString() : QStringLiteral("QTreeView::item { %1}").arg(rules);
}

QString MomentText(TDateTime value, const QDate& today) {
  // Zero stands for never and shows as an empty cell.
  if (value == 0) return {};
  const QDateTime moment = DateTimeToQt(value);
  // On today's date only the time shows, with no leading zero on the hour, such as "9:05:07".
  if (moment.date() == today) return moment.time().toString(QStringLiteral("h:mm:ss"));
  return QLocale().toString(moment.date(), QLocale::ShortFormat);
}

} // namespace gs
