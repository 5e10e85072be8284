#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <deque>
#include <vector>

// The rows of the last blob queries that ran to their end: a statement over
// the metadata database and blobs (rules, user navigation, NAPI table) gives
// the same rows for the same blobs, and a parameter set validates one rules
// blob several times while it populates itself. Holds at most Capacity
// answers; the oldest goes first. Blobs are kept as shared copies, never
// deep-copied.
//
// Thread affinity: any thread; takes a lock of its own, so it may be used
// with or without the reader's metadata lock held.
class BlobQueryCache
{
public:
    using Rows = QList<QVariantHash>;

    static constexpr std::size_t Capacity = 48;

    // True (and rows appended) when the statement of this text ran on
    // these blobs before.
    bool find(const char* sql, const std::vector<QByteArray>& blobs, Rows& rows) const;
    void keep(const char* sql, const std::vector<QByteArray>& blobs, const Rows& rows);

private:
    struct Entry
    {
        QByteArray sql;
        std::vector<QByteArray> blobs;
        Rows rows;
    };

    static bool sameBlobs(const std::vector<QByteArray>& a, const std::vector<QByteArray>& b);

    mutable QMutex m_lock;
    std::deque<Entry> m_entries; // oldest first
};
