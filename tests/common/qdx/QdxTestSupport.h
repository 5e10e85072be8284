#pragma once

// Helpers of the metadata-database tests: statement counting on a reader's
// connection and NAPI table blobs.
#include "KivoCommon/NapiTableData.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

class KivoQDX;
struct sqlite3;

namespace KivoTest {

// Counts the statements the reader's connection starts while it exists and
// keeps their SQL as prepared (parameters unexpanded).
class StatementCounter
{
public:
    explicit StatementCounter(KivoQDX& qdx);
    ~StatementCounter();
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int count() const { return m_count; }
    const QStringList& texts() const { return m_texts; }

private:
    static int onTrace(unsigned, void* context, void*, void*);

    sqlite3* m_db;
    int m_count = 0;
    QStringList m_texts;
};

KivoComms::Blobs::NapiData napi(uint32_t name, uint8_t version);

// A one-module table blob.
QByteArray napiTable(const std::vector<KivoComms::Blobs::NapiData>& napis);

} // namespace KivoTest
