/*
 * Compares the complete redacted text with the expected one, so a case fails when a key value
 * survives and also when another character changes.
 */
#include "KivoCommon/files/KeyRedaction.h"

#include <gtest/gtest.h>

TEST(KeyRedaction, HidesKeyValuesAndNothingElse)
{
    struct Case
    {
        const char* sql;
        const char* redacted;
    };
    const Case cases[] = {
        {"PRAGMA key = 'aes256:secret'", "PRAGMA key = ***"},
        {"pragma main.REKEY='it''s'; SELECT 1", "pragma main.REKEY=***; SELECT 1"},
        {"PRAGMA \"aux\".hexkey(\"00ff\")", "PRAGMA \"aux\".hexkey(***)"},
        {"PRAGMA textrekey = words", "PRAGMA textrekey = ***"},
        {"PRAGMA hexrekey = x'0a'", "PRAGMA hexrekey = ***"},
        {"ATTACH 'b.db' AS b KEY 'secret'", "ATTACH 'b.db' AS b KEY ***"},
        {"ATTACH 'file:b.db?mode=ro&hexkey=00ff&cache=private' AS b",
         "ATTACH 'file:b.db?mode=ro&hexkey=***&cache=private' AS b"},
        {"VACUUM INTO 'file:/x.db?key=aes256:abc'", "VACUUM INTO 'file:/x.db?key=***'"},
        // Left alone:
        {"CREATE TABLE t(id INTEGER PRIMARY KEY, k TEXT)", "CREATE TABLE t(id INTEGER PRIMARY KEY, k TEXT)"},
        {"SELECT key, value FROM meta", "SELECT key, value FROM meta"},
        {"PRAGMA foreign_keys = ON", "PRAGMA foreign_keys = ON"},
        {"PRAGMA monkey = 1", "PRAGMA monkey = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(KeyRedaction::redact(QString::fromUtf8(c.sql)).toStdString(), std::string(c.redacted));
    }
}
