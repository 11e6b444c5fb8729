#include "tools/results/gui/reporttablemodel.h"

namespace dlt::results {

void ReportTableModel::setTable(const ReportTable &table)
{
    beginResetModel();
    m_table = table;
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.rows.size() || index.column() >= m_table.columns.size())
        return QVariant();
    const QVariantList &row = m_table.rows[index.row()];
    const QVariant value = index.column() < row.size() ? row[index.column()] : QVariant();
    const TableColumn &column = m_table.columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return FormatCell(value, column);
    case Qt::ToolTipRole:
        return column.wide && value.isValid() ? QVariant(FormatCell(value, column)) : QVariant();
    case Qt::TextAlignmentRole:
        if (column.kind == CellKind::Text || column.kind == CellKind::DateTime)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case ValueRole:
        return value;
    default:
        return QVariant();
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_table.columns.size())
        return m_table.columns[section].title;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QVariant();
}

ReportSortModel::ReportSortModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(ReportTableModel::ValueRole);
    setSortLocaleAware(true);
}

bool ReportSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const bool leftMissing = left.data(sortRole()).isNull();
    const bool rightMissing = right.data(sortRole()).isNull();
    if (leftMissing || rightMissing) {
        if (leftMissing == rightMissing)
            return false;
        return leftMissing == (sortOrder() == Qt::DescendingOrder);
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace dlt::results
