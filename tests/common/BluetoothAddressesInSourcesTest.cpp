// Test and sample data use locally administered Bluetooth addresses only
// (first byte: bit 1 set, bit 0 clear), never one a maker was assigned: a
// sample that reaches a real radio then names no real device. The sources
// are read, so an address copied in from a real chair fails here.
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Six bytes with ':' or '-' between them; the last may be a placeholder
// ("%1") that a test fills.
const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![0-9A-Fa-f:-])([0-9A-Fa-f]{2})([:-])(?:[0-9A-Fa-f]{2}\\2){4}(?:[0-9A-Fa-f]{2}|%\\d)"
                       "(?![0-9A-Fa-f:-])"));
    return pattern;
}

bool locallyAdministered(const QString& firstByte)
{
    const uint value = firstByte.toUInt(nullptr, 16);
    return (value & 0x3u) == 0x2u;
}

// "line: address" for each address in text that is not locally administered.
QStringList foreignAddresses(const QString& text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = addressPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!locallyAdministered(match.captured(1))) {
            const int line = text.leftRef(match.capturedStart()).count(QLatin1Char('\n')) + 1;
            found << QStringLiteral("%1: %2").arg(line).arg(match.captured());
        }
    }
    return found;
}

bool isText(const QString& name)
{
    static const QStringList suffixes{QStringLiteral(".cpp"), QStringLiteral(".h"), QStringLiteral(".qml"),
                                      QStringLiteral(".js"), QStringLiteral(".py"), QStringLiteral(".json"),
                                      QStringLiteral(".sql"), QStringLiteral(".sh"), QStringLiteral(".txt"),
                                      QStringLiteral(".md")};
    for (const QString& suffix : suffixes)
        if (name.endsWith(suffix))
            return true;
    return false;
}

} // namespace

TEST(BluetoothAddressesInSources, OnlyLocallyAdministeredAddressesAreFound)
{
    // The assigned ones are split so that this file passes its own scan.
    const struct
    {
        QString text;
        int foreign;
    } cases[] = {
        {QStringLiteral("02:1A:7D:DA:71:13"), 0},
        {QStringLiteral("\"06-11-22-33-44-55\""), 0},
        {QStringLiteral("02:11:22:33:44:%1"), 0},
        {QStringLiteral("00" ":1A:7D:DA:71:13"), 1},
        {QStringLiteral("01" ":00:5E:00:00:01"), 1},  // a group address
        {QStringLiteral("03" ":11:22:33:44:55"), 1},  // local, but a group
        {QStringLiteral("00" ":11:22:33:44:%1"), 1},
        {QStringLiteral("a" "c-de-48-00-11-22 and 02:00:00:00:00:01"), 1},
        {QStringLiteral("12:34:56 and 00:1A:7D:DA:71"), 0}, // a time and five bytes are no address
    };
    for (const auto& c : cases)
        EXPECT_EQ(foreignAddresses(c.text).size(), c.foreign) << c.text.toStdString();
    EXPECT_EQ(foreignAddresses(QStringLiteral("x\n\ny = \"00" ":1A:7D:DA:71:13\"")),
              QStringList{QStringLiteral("3: 00" ":1A:7D:DA:71:13")});
}

TEST(BluetoothAddressesInSources, TestsSimulatorToolsAndTheReadmeUseLocallyAdministeredAddresses)
{
    const QDir source(QStringLiteral(KIVO_SOURCE_DIR));
    QStringList files{source.filePath(QStringLiteral("README.md"))};
    for (const char* folder : {"tests", "simulator", "tools"}) {
        QDirIterator it(source.filePath(QLatin1String(folder)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isText(path) || it.fileName() == QLatin1String("CMakeLists.txt"))
                files << path;
        }
    }
    ASSERT_GT(files.size(), 100);
    QStringList problems;
    for (const QString& path : files) {
        for (const QString& found : foreignAddresses(QString::fromUtf8(KivoTest::readFile(path))))
            problems << source.relativeFilePath(path) + QLatin1Char(':') + found;
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
