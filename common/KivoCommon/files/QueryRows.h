#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVariantList>

#include <vector>

class Statement;

// The rows of one query, read by column index: every value in one array,
// and the result columns' camelCase names ("node_id" -> "nodeId", a later
// column of the same name winning) resolved to indexes once per table. A
// reader of many rows takes its columns' indexes first and then reads no
// name per field and builds no hash per row. Values follow DocumentValues.
//
// Value type, reentrant.
class QueryRows
{
public:
    QueryRows() = default;
    // No rows yet; names maps each camelCase name to its column's index.
    QueryRows(QVariantHash names, int columnCount);

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    // The index of the column of that name; -1 when the query has none.
    int column(const QString& name) const;
    // The same without making a QString of the name (a reader asks for a
    // dozen columns of every table it reads).
    int column(QLatin1String name) const;
    // The value at (row, column); invalid for a column of -1.
    const QVariant& value(int row, int column) const;

    // The statement's current row, one value per column.
    void appendRow(const Statement& statement);
    // Leaves out the rows whose value in the column passes the test.
    void removeRowsWhere(int column, bool (*test)(const QVariant& value));

    // As table-dictionary rows: one QVariantHash per row under the names.
    QVariantList toVariantList() const;

private:
    QVariantHash m_names;
    int m_columnCount = 0;
    int m_rowCount = 0;
    std::vector<QVariant> m_values;
};

// Table name -> its rows.
using QueryTables = QHash<QString, QueryRows>;
