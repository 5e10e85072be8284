/*
 * Makes database inputs by running real SQL through keyed SQLite connections and then reading the
 * resulting files back from disk. Each block opens a Writer on its own scratch file, fills it, and
 * wraps the raw bytes with seedInput(), whose first byte says which key the reader will use. The
 * page codec must be registered before the first Writer opens. Formats that are only read, not
 * written, are made by encodeFile() from an unencoded database. Failures are recorded in the
 * folder, and the remaining steps still run unless the registration itself failed.
 */
#include "tests/fuzz/seeds/KeyedDatabaseSeeds.h"

#include "tests/fuzz/seeds/SeedFolder.h"
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "KivoCommon/files/CodecVfsFile.h"
#include "KivoCommon/files/PageCodec.h"
#include "KivoCommon/files/PageCodecKeying.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <vector>

namespace KivoFuzzSeeds {

namespace {

// A file that is missing or can't be opened gives the same empty result as an empty one; the
// journal check below relies on that.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Layout: one key choice byte, the database length as four bytes with the low byte first, the
// database, then the journal up to the end. A database of 6144 bytes (0x1800) gets the length 00
// 18 00 00. The length is what separates the database from the journal.
QByteArray seedInput(int keyChoice, const QByteArray& database, const QByteArray& journal = QByteArray())
{
    QByteArray input(1, char(keyChoice));
    const uint32_t length = uint32_t(database.size());
    for (int shift = 0; shift < 32; shift += 8)
        input.append(char(length >> shift & 0xFF));
    return input + database + journal;
}

// One keyed connection on a fresh file of the scratch folder.
class Writer
{
public:
    Writer(SeedFolder& folder, const QString& name, int keyChoice)
        : Writer(folder, name, KivoFuzz::databaseKey(keyChoice))
    {
    }
    // The empty key passes pages through but reserves 4 bytes in a new file.
    Writer(SeedFolder& folder, const QString& name, const QByteArray& key)
        : m_folder(folder)
        , m_path(KivoFuzz::scratchFolder() + QLatin1Char('/') + name)
    {
        // Without this, a database left under the same name would be reopened with its old page
        // size and tables, and SQLite could roll an old journal back into the new file.
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
        // The key is set directly after opening, before any statement can touch a page. If the
        // open fails, the key call is skipped and the failure is recorded once.
        if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr)
                != SQLITE_OK
            || sqlite3_key(m_db, key.constData(), key.size()) != SQLITE_OK)
            m_folder.fail(QStringLiteral("cannot open ") + name);
    }
    // Closing a null handle does nothing, so this also holds when the open produced no connection.
    ~Writer() { sqlite3_close_v2(m_db); }
    // A copy would close the same connection a second time.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Runs one or more statements separated by semicolons. An error is recorded together with its
    // SQL, and the caller carries on with the next step.
    void exec(const QString& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            m_folder.fail(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(message ? message : "")));
        // The message is allocated by SQLite and must be released by it; freeing null is allowed,
        // so success needs no branch.
        sqlite3_free(message);
    }

    // A table of modules with an index: a few pages of every kind.
    void fill(int pageSize, int rows)
    {
        exec(QStringLiteral("PRAGMA page_size = %1").arg(pageSize));
        exec(QStringLiteral("CREATE TABLE module(id INTEGER PRIMARY KEY, name TEXT NOT NULL, data BLOB)"));
        exec(QStringLiteral("CREATE INDEX module_name ON module(name)"));
        // One transaction for all rows, otherwise each insert would commit and sync by itself.
        exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < rows; ++i) {
            // Row i = 30 gets the letter E (30 % 26 = 4) and a blob of 60 bytes (30 % 7 = 2, 40 +
            // 20). Names repeat after 26 rows, which the index allows because it is not unique.
            exec(QStringLiteral("INSERT INTO module(name, data) VALUES('Power module %1', zeroblob(%2))")
                     .arg(QChar(QLatin1Char('A' + i % 26)))
                     .arg(40 + i % 7 * 10));
        }
        exec(QStringLiteral("COMMIT"));
    }

    // Reads past the connection, so the bytes are those stored on disk. Changes still held in
    // SQLite's page cache are not in them, hence the commit at the end of fill().
    QByteArray file() const { return readFile(m_path); }
    QByteArray journal() const { return readFile(m_path + QStringLiteral("-journal")); }

private:
    SeedFolder& m_folder;
    QString m_path;
    sqlite3* m_db = nullptr;
};

// The file that the codec's transform makes of a plain one, page by page,
// with a nonce of the given pages' reserved bytes: the files of older
// versions (RC4, AES with 4-byte nonces) that this program reads but no
// longer writes.
QByteArray encodeFile(const QByteArray& plain, int keyChoice)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(plain.constData());
    // The page size at offset 16 and the reserved byte count at offset 20 must exist before they
    // are read.
    if (plain.size() < 24)
        return QByteArray();
    const uint32_t pageSize = CodecVfs::headerPageSize(bytes + 16);
    const int reserved = bytes[20];
    PageCodec codec;
    const QByteArray key = KivoFuzz::databaseKey(keyChoice);
    codec.setKey(key.constData(), key.size());
    codec.setGeometry(pageSize, reserved);
    QByteArray file(plain.size(), '\0');
    auto* out = reinterpret_cast<uint8_t*>(file.data());
    std::vector<uint8_t> nonce(static_cast<size_t>(reserved));
    // A page size of 0 would never advance, so it ends the loop at once. Only whole pages are
    // encoded; a shorter tail would stay zero in the output.
    for (uint32_t at = 0; pageSize && at + pageSize <= uint32_t(plain.size()); at += pageSize) {
        const uint32_t pageNumber = at / pageSize + 1;
        // The nonce depends only on the page number, so repeated runs give identical bytes. Page 2
        // with 4 reserved bytes gets 62, 63, 64, 65; page 9 starts at 23, since 279 wraps at 256.
        for (size_t i = 0; i < nonce.size(); ++i)
            nonce[i] = uint8_t(pageNumber * 31 + i);
        codec.encodeWithNonce(codec.writeKey(), bytes + at, pageNumber, nonce.data(), out + at);
    }
    return file;
}

} // namespace

void writeKeyedDatabaseSeeds(SeedFolder& folder)
{
    if (PageCodecKeying::registerPageCodec() != SQLITE_OK) {
        folder.fail(QStringLiteral("the page codec does not register"));
        return;
    }
    {
        Writer db(folder, QStringLiteral("aes256.db"), 0);
        db.fill(512, 12);
        const QByteArray small = db.file();
        folder.write(QStringLiteral("aes256_512_byte_pages"), seedInput(0, small));
        // The same file read with a key it was not written with.
        folder.write(QStringLiteral("aes256_read_with_another_key"), seedInput(3, small));
    }
    {
        Writer db(folder, QStringLiteral("aes128.db"), 1);
        db.fill(1024, 12);
        folder.write(QStringLiteral("aes128_1024_byte_pages"), seedInput(1, db.file()));
    }
    {
        Writer db(folder, QStringLiteral("large.db"), 0);
        db.fill(4096, 40);
        folder.write(QStringLiteral("aes256_4096_byte_pages"), seedInput(0, db.file()));
    }
    {
        Writer db(folder, QStringLiteral("empty.db"), 0);
        // The page size alone writes nothing; setting the user version forces the first page out,
        // so the file is not zero bytes long.
        db.exec(QStringLiteral("PRAGMA page_size = 512; PRAGMA user_version = 7"));
        folder.write(QStringLiteral("aes256_no_tables"), seedInput(0, db.file()));
    }
    {
        Writer db(folder, QStringLiteral("crash.db"), 0);
        db.fill(512, 40);
        // What a crash leaves: changed pages spilled into the file and the
        // journal that rolls them back.
        db.exec(QStringLiteral("PRAGMA cache_size = 2"));
        db.exec(QStringLiteral("BEGIN"));
        db.exec(QStringLiteral("UPDATE module SET name = 'Remote A ' || id, data = zeroblob(90)"));
        // Both files must be read while the transaction is open: a rollback restores the pages
        // and, in SQLite's default journal mode, deletes the journal.
        const QByteArray journal = db.journal();
        if (journal.isEmpty())
            folder.fail(QStringLiteral("the interrupted transaction left no journal"));
        folder.write(QStringLiteral("aes256_hot_journal"), seedInput(0, db.file(), journal));
        folder.write(QStringLiteral("aes256_hot_journal_read_with_another_key"), seedInput(3, db.file(), journal));
        db.exec(QStringLiteral("ROLLBACK"));
    }
    {
        Writer db(folder, QStringLiteral("legacy.db"), QByteArray(""));
        db.fill(512, 12);
        const QByteArray plain = db.file();
        // The size test comes first so that byte 20 exists. Another reserved count would change
        // the nonce length that encodeFile() takes from this byte.
        if (plain.size() < 24 || plain.at(20) != 4)
            folder.fail(QStringLiteral("the empty key did not reserve 4 bytes"));
        // The two key choices in each call must agree, as the first input byte selects the key for
        // reading.
        folder.write(QStringLiteral("rc4_read_only"), seedInput(2, encodeFile(plain, 2)));
        folder.write(QStringLiteral("aes256_4_byte_nonces_read_only"), seedInput(0, encodeFile(plain, 0)));
    }
}

} // namespace KivoFuzzSeeds
