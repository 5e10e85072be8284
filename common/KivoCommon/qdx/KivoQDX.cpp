#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/qdx/SqlBinding.h"
#include "sqlext/PayloadStatements.h"

#include <QMutexLocker>
#include <QStringList>

#include <sqlite3.h>

namespace {

// "should_display_module_key" -> "shouldDisplayModuleKey"; a name that
// begins with "_" stays as it is.
QString camelCase(QString name)
{
    int pos;
    while ((pos = name.indexOf(QLatin1Char('_'))) > 0)
        name.replace(pos, 2, name.mid(pos + 1, 1).toUpper());
    return name;
}

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        // Read as 32 bits: larger values keep only their low word.
        return sqlite3_column_int(statement, column);
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        return QByteArray(data ? data : "", size);
    }
    default:
        return QVariant();
    }
}

QString dumpCell(const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
        return value.toString();
    case QMetaType::LongLong:
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 6);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QStringLiteral("<Blob>");
    default:
        return QString();
    }
}

} // namespace

KivoQDX& KivoQDX::instance()
{
    static KivoQDX qdx;
    return qdx;
}

KivoQDX::~KivoQDX()
{
    close();
}

int KivoQDX::fetchRows(sqlite3_stmt* statement, Rows& rows, StepErrors stepErrors)
{
    if (!statement)
        return OK;
    QStringList names;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (names.isEmpty()) {
            const int columns = sqlite3_column_count(statement);
            for (int column = 0; column < columns; ++column)
                names.append(camelCase(QString::fromLatin1(sqlite3_column_name(statement, column))));
        }
        QVariantHash row;
        for (int column = 0; column < names.size(); ++column)
            row.insert(names.at(column), columnValue(statement, column));
        rows.append(row);
    }
    const QString message = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_clear_bindings(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE)
        return OK;
    if (rc == SQLITE_CORRUPT_VTAB)
        return MALFORMED_INPUT_BLOB_ERROR;
    // A step error past the first rows must not pass for a complete answer:
    // the caller learns of it through the log, or the result with Fail.
    qCWarning(logKivoCommon()).noquote()
        << "KivoQDX::fetchRows step error" << rc << message << "after" << rows.size() << "rows";
    return stepErrors == StepErrors::Fail ? SQL_ERROR : OK;
}

int KivoQDX::preparedQuery(PreparedStatement which, const std::function<bool(sqlite3_stmt*)>& bind, Rows& rows)
{
    sqlite3_stmt* query = statement(which);
    if (!query)
        return OK;
    if (!bind(query)) {
        sqlite3_clear_bindings(query);
        sqlite3_reset(query);
        return SQL_ERROR;
    }
    return fetchRows(query, rows);
}

QString KivoQDX::preparedText(PreparedStatement which, int64_t key, const QString& column)
{
    const QString language = currentLanguage();
    QMutexLocker locker(&m_lock);
    m_texts.follow(language);
    const QPair<int, int64_t> cacheKey(int(which), key);
    const auto kept = m_texts.lookups.constFind(cacheKey);
    if (kept != m_texts.lookups.constEnd())
        return kept.value();
    Rows rows;
    if (preparedQuery(which, [key](sqlite3_stmt* s) { return KivoQdxSql::bindInts(s, 1, {key}); }, rows) != OK)
        return QString();
    const QString text = rows.isEmpty() ? QString() : rows.first().value(column).toString();
    m_texts.lookups.insert(cacheKey, text);
    return text;
}

int KivoQDX::sqlQuery(const QString& sql, Rows& rows, StepErrors stepErrors)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        qCWarning(logKivoCommon()).noquote() << kivoTag("KivoQDX::sqlQuery", 6269)
                                             << "sqlQuery Error:" << QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        return SQL_ERROR;
    }
    const int result = fetchRows(statement, rows, stepErrors);
    sqlite3_finalize(statement);
    return result;
}

QString KivoQDX::currentLanguage()
{
    const QLocale locale;
    return languageCode(locale.language(), locale.script());
}

QString KivoQDX::translate(const QString& key)
{
    const QString language = currentLanguage();
    QMutexLocker locker(&m_lock);
    m_texts.follow(language);
    const auto kept = m_texts.translations.constFind(key);
    if (kept != m_texts.translations.constEnd())
        return kept.value();
    Rows rows;
    if (preparedQuery(StmtTranslate, [&key](sqlite3_stmt* s) { return KivoQdxSql::bindText(s, 1, key); }, rows) != OK
        || rows.isEmpty())
        return QString();
    const QString text = rows.first().value(QStringLiteral("string")).toString();
    m_texts.translations.insert(key, text);
    return text;
}

bool KivoQDX::close()
{
    for (sqlite3_stmt*& slot : m_statements) {
        sqlite3_finalize(slot);
        slot = nullptr;
    }
    for (sqlite3_stmt*& slot : m_activationStatements) {
        sqlite3_finalize(slot);
        slot = nullptr;
    }
    m_payloads->clear();
    if (!m_db)
        return true;
    if (sqlite3_close(m_db) != SQLITE_OK)
        return false;
    m_db = nullptr;
    return true;
}

void KivoQDX::dumpQueryResults(const Rows& rows) const
{
    if (!logKivoCommon().isDebugEnabled())
        return;
    qCDebug(logKivoCommon()).noquote() << kivoTag("KivoQDX::dumpQueryResults", 6350) << "SQL OUTPUT, rows ="
                                       << rows.size();
    if (rows.isEmpty())
        return;
    QStringList header;
    for (auto it = rows.first().cbegin(); it != rows.first().cend(); ++it)
        header.append(it.key().left(8).leftJustified(6));
    qCDebug(logKivoCommon()).noquote() << kivoTag("KivoQDX::dumpQueryResults", 6359) << header.join(QStringLiteral(" | "));
    for (const QVariantHash& row : rows) {
        QStringList cells;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            cells.append(dumpCell(it.value()).left(8).leftJustified(8));
        qCDebug(logKivoCommon()).noquote() << kivoTag("KivoQDX::dumpQueryResults", 6398) << cells.join(QStringLiteral(" | "));
    }
}

QString KivoQDX::languageCode(QLocale::Language language, QLocale::Script script)
{
    switch (language) {
    case QLocale::Chinese:
        return script == QLocale::TraditionalHanScript ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
    case QLocale::Dutch:
        return QStringLiteral("nl");
    case QLocale::French:
        return QStringLiteral("fr");
    case QLocale::German:
        return QStringLiteral("de");
    case QLocale::Italian:
        return QStringLiteral("it");
    case QLocale::Spanish:
        return QStringLiteral("es");
    default:
        return QStringLiteral("en");
    }
}

int KivoQDX::accessLevelFromName(const QString& name)
{
    if (name == QLatin1String("HVR Engineering"))
        return Enums::AccessLevel_HVREngineering;
    if (name == QLatin1String("OEM"))
        return Enums::AccessLevel_OEM;
    if (name == QLatin1String("Dealer"))
        return Enums::AccessLevel_Dealer;
    if (name == QLatin1String("Factory"))
        return Enums::AccessLevel_Factory;
    return Enums::AccessLevel_Any;
}
