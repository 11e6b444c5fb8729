// One of the report's tables (tools/results/export/reporttables.h) for a table view: the
// cells as the exports print them, the values themselves for sorting.
#pragma once

#include "tools/results/export/reporttables.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace dlt::results {

class ReportTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The role that gives a cell's value (a number as a number) rather than its text.
    static constexpr int ValueRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setTable(const ReportTable &table);
    const ReportTable &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ReportTable m_table;
};

// Sorts a report table by its values, with the missing ones (an interrupted attempt's
// percentage, a question nobody saw) last in either order, as a spreadsheet does.
class ReportSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ReportSortModel(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace dlt::results
