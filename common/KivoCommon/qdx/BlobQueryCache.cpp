#include "KivoCommon/qdx/BlobQueryCache.h"

#include <QMutexLocker>

#include <algorithm>

bool BlobQueryCache::sameBlobs(const std::vector<QByteArray>& a, const std::vector<QByteArray>& b)
{
    // A null blob binds as NULL, an empty one as a zero-length blob: not the same.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const QByteArray& x, const QByteArray& y) {
        return x.isNull() == y.isNull() && x == y;
    });
}

bool BlobQueryCache::find(const char* sql, const std::vector<QByteArray>& blobs, Rows& rows) const
{
    const QByteArray text = QByteArray::fromRawData(sql, int(qstrlen(sql)));
    QMutexLocker locker(&m_lock);
    const auto entry = std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry& kept) {
        return kept.sql == text && sameBlobs(kept.blobs, blobs);
    });
    if (entry == m_entries.rend())
        return false;
    rows.append(entry->rows);
    return true;
}

void BlobQueryCache::keep(const char* sql, const std::vector<QByteArray>& blobs, const Rows& rows)
{
    Entry entry{QByteArray(sql), blobs, rows};
    QMutexLocker locker(&m_lock);
    if (m_entries.size() >= Capacity)
        m_entries.pop_front();
    m_entries.push_back(std::move(entry));
}
