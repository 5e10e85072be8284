/*
 * Gathers plain text lines, encrypts them in batches and spreads them over a rotating set of
 * files. Lines wait in m_pending until a flush, a file change or close(), then pass through one
 * cipher whose state follows the bytes of the current file. That cipher's existence is what counts
 * as open, so start() must succeed before append() accepts a line. When a write or start fails,
 * the writer closes itself and lines collect in m_unwritten.
 */
#include "KivoCommon/logging/LogFileWriter.h"

#include "KivoCommon/OwnFiles.h"
#include "KivoCommon/logging/LogCipher.h"
#include "KivoCommon/logging/LogFileFormat.h"

#include <QDir>

namespace Kivo {

LogFileWriter::LogFileWriter(const LogFileSet& files, const QByteArray& key)
    : m_files(files)
    , m_key(key)
{
}

LogFileWriter::~LogFileWriter()
{
    close();
}

void LogFileWriter::setFileStartedHandler(std::function<void(const QString&)> handler)
{
    m_fileStarted = std::move(handler);
}

QString LogFileWriter::currentPath() const
{
    return m_index < 0 ? QString() : m_files.filePath(m_index);
}

bool LogFileWriter::start(int index)
{
    // Lines gathered for the old file go there first, or the start fails.
    if (isOpen() && !writePending())
        return false;
    close();
    m_index = index;
    if (!OwnFiles::makeFolder(m_files.folder()))
        return fail(QStringLiteral("cannot create the folder %1").arg(m_files.folder()));
    m_file.setFileName(m_files.filePath(index));
    // Unbuffered: every write reaches the operating system at once.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || !OwnFiles::makePrivate(m_file))
        return fail(QStringLiteral("cannot open %1: %2").arg(m_file.fileName(), m_file.errorString()));
    // Every file shares m_key, so a fresh nonce is what keeps two files from being encrypted with
    // the same keystream.
    const QByteArray nonce = LogCipher::randomBytes(LogCipher::kNonceSize);
    const QByteArray header = LogFileFormat::encodeHeader(m_key, nonce);
    if (m_file.write(header) != header.size())
        return fail(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
    m_cipher = std::make_unique<LogCipher>(m_key, nonce);
    m_size = header.size();
    if (m_fileStarted)
        m_fileStarted(m_files.fileName(index));
    return true;
}

bool LogFileWriter::append(const QByteArray& line)
{
    if (!isOpen()) {
        m_unwritten += line;
        return false;
    }
    const bool holdsALine = m_size > LogFileFormat::kHeaderSize;
    // m_size already counts gathered lines, so the limit holds before they are written. With a
    // limit of 65536, a file at 65500 and a line of 100 bytes give 65600, so the next file is
    // started; after index 4 of 5 files comes 0.
    if (holdsALine && m_size + line.size() > m_files.maxBytes()) {
        if (!start((m_index + 1) % m_files.numFiles())) {
            m_unwritten += line;
            return false;
        }
    }
    m_pending += line;
    m_size += line.size();
    return true;
}

bool LogFileWriter::flush()
{
    return isOpen() ? writePending() : m_pending.isEmpty();
}

QByteArray LogFileWriter::takeUnwritten()
{
    QByteArray lines = m_unwritten + m_pending;
    m_unwritten.clear();
    m_pending.clear();
    return lines;
}

void LogFileWriter::close()
{
    if (isOpen())
        (void)writePending();
    m_cipher.reset();
    if (m_file.isOpen())
        m_file.close();
}

bool LogFileWriter::writePending()
{
    if (m_pending.isEmpty())
        return true;
    const QByteArray encrypted = m_cipher->processed(m_pending);
    if (m_file.write(encrypted) != encrypted.size())
        return fail(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
    // Cleared only after a complete write, because fail() still needs the text to move it to
    // m_unwritten.
    m_pending.clear();
    return true;
}

bool LogFileWriter::fail(const QString& what)
{
    m_error = what;
    // Appended behind what is already there, so the lines stay in the order they were logged.
    m_unwritten += m_pending;
    m_pending.clear();
    m_cipher.reset();
    if (m_file.isOpen())
        m_file.close();
    return false;
}

} // namespace Kivo
