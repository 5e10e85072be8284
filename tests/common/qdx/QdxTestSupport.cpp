/*
 * Gives the database tests a statement counter, NAPI blobs and readers on small databases. The
 * counter registers itself as the trace callback of the reader's SQLite connection and deregisters
 * when it is destroyed.
 */
#include "tests/common/qdx/QdxTestSupport.h"

#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace KivoTest {

StatementCounter::StatementCounter(KivoQDX& qdx)
    : m_db(qdx.connection())
{
    // A connection holds one trace callback, so a second counter on the same reader would replace
    // this one.
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::onTrace, this);
}

StatementCounter::~StatementCounter()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int StatementCounter::onTrace(unsigned, void* context, void*, void* sql)
{
    auto* counter = static_cast<StatementCounter*>(context);
    ++counter->m_count;
    counter->m_texts.append(QString::fromUtf8(static_cast<const char*>(sql)));
    return 0;
}

KivoComms::Blobs::NapiData napi(uint32_t name, uint8_t version)
{
    KivoComms::Blobs::NapiData data;
    data.name = KivoComms::Blobs::NapiName(name);
    data.version = version;
    return data;
}

QByteArray napiTable(const std::vector<KivoComms::Blobs::NapiData>& napis)
{
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    table.vectors.push_back(napis);
    return table.encode();
}

SmallQdx::SmallQdx(const QString& rows)
{
    const QString path = m_folder.filePath(QStringLiteral("qdx.db"));
    QString error;
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed write is recorded
    // and the reader is still made.
    EXPECT_TRUE(writeDatabase(path, qdxSchemaSql() + rows, &error)) << error.toStdString();
    qdx = std::make_unique<KivoQDX>(path);
}

SmallQdx::~SmallQdx() = default;

} // namespace KivoTest
