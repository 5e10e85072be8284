#pragma once

// Helpers of the metadata-database tests: statement counting on a reader's
// connection, NAPI table blobs and readers of small databases.
#include "KivoCommon/NapiTableData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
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

// A reader of a database made of the schema and the given rows, in a
// folder of its own that goes with it.
class SmallQdx
{
public:
    explicit SmallQdx(const QString& rows);
    ~SmallQdx();
    SmallQdx(const SmallQdx&) = delete;
    SmallQdx& operator=(const SmallQdx&) = delete;

    std::unique_ptr<KivoQDX> qdx;

private:
    QTemporaryDir m_folder;
};

} // namespace KivoTest
