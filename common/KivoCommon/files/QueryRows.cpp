#include "KivoCommon/files/QueryRows.h"

#include "KivoCommon/files/DocumentValues.h"

#include <algorithm>
#include <utility>

QueryRows::QueryRows(QVariantHash names, int columnCount)
    : m_names(std::move(names))
    , m_columnCount(std::max(columnCount, 0))
{
}

int QueryRows::column(const QString& name) const
{
    const auto found = m_names.constFind(name);
    return found == m_names.cend() ? -1 : found.value().toInt();
}

int QueryRows::column(QLatin1String name) const
{
    // A query has a few dozen columns at most: a walk over them costs less than a new string.
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it) {
        if (it.key() == name)
            return it.value().toInt();
    }
    return -1;
}

const QVariant& QueryRows::value(int row, int column) const
{
    static const QVariant none;
    if (column < 0 || column >= m_columnCount || row < 0 || row >= rowCount())
        return none;
    return m_values[size_t(row) * size_t(m_columnCount) + size_t(column)];
}

void QueryRows::appendRow(const Statement& statement)
{
    // Room for a few rows at once: the small tables then grow in one step.
    if (m_values.empty())
        m_values.reserve(size_t(m_columnCount) * 8);
    ++m_rowCount;
    for (int c = 0; c < m_columnCount; ++c)
        m_values.push_back(DocumentValues::read(statement, c));
}

void QueryRows::removeRowsWhere(int column, bool (*test)(const QVariant& value))
{
    if (column < 0 || column >= m_columnCount)
        return;
    std::vector<QVariant> kept;
    kept.reserve(m_values.size());
    int rows = 0;
    for (int row = 0; row < m_rowCount; ++row) {
        if (test(value(row, column)))
            continue;
        const auto first = m_values.begin() + std::ptrdiff_t(row) * m_columnCount;
        kept.insert(kept.end(), first, first + m_columnCount);
        ++rows;
    }
    m_values = std::move(kept);
    m_rowCount = rows;
}

QVariantList QueryRows::toVariantList() const
{
    QVariantList rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        // The copy shares the names and the hash layout; only the values are new.
        QVariantHash hash = m_names;
        for (auto it = hash.begin(); it != hash.end(); ++it)
            it.value() = value(row, it.value().toInt());
        rows.append(hash);
    }
    return rows;
}
