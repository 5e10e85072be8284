#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Gives an empty string when the program does not start, needs more than 30 s or ends with a
// non-zero code, so callers read empty as "no answer". Standard error is not returned.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The package that ships a library file (merged /usr: some are known by
// their /lib path).
QString packageOf(const QString& path)
{
    // Symlinks are resolved first, so that the question is about the real file. A path that does
    // not exist gives an empty string here.
    const QString real = QFileInfo(path).canonicalFilePath();
    QString unmerged = real;
    unmerged.replace(QRegularExpression(QStringLiteral("^/usr/lib/")), QStringLiteral("/lib/"));
    for (const QString& candidate : {real, unmerged}) {
        const QString owner = run(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), candidate});
        // Output such as "zlib1g:amd64: /lib/libz.so.1" is cut at the first colon and gives
        // "zlib1g".
        if (!owner.isEmpty())
            return owner.section(QLatin1Char(':'), 0, 0).trimmed();
    }
    return QString();
}

// The libraries the program itself names (ELF NEEDED), by their files.
QMap<QString, QString> linkedLibraries(const QString& program)
{
    QMap<QString, QString> files;
    const QString dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    const QString resolved = run(QStringLiteral("ldd"), {program});
    // Takes the name in brackets: "(NEEDED) Shared library: [libz.so.1]" gives "libz.so.1".
    const QRegularExpression needed(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
    for (auto it = needed.globalMatch(dynamic); it.hasNext();) {
        const QString soname = it.next().captured(1);
        // The soname is escaped because the dots and plus signs in a name like libstdc++.so.6 have
        // a meaning in a pattern.
        const QRegularExpression line(QStringLiteral("^\\s*") + QRegularExpression::escape(soname) +
                                          QStringLiteral(" => (\\S+)"),
                                      QRegularExpression::MultilineOption);
        // A library ldd could not find has no matching path, so it stays in the map with an empty
        // value, which the test reports as not resolved.
        files.insert(soname, line.match(resolved).captured(1));
    }
    return files;
}

// The C and C++ runtimes and, in a sanitizer build, the sanitizers' own.
bool isCompilerRuntime(const QString& soname)
{
    // The "\.so" after the group keeps the short names exact: "libc.so.6" matches, "libcurl.so.4"
    // does not.
    static const QRegularExpression runtime(
        QStringLiteral("^(libc|libm|libstdc\\+\\+|libgcc_s|ld-linux.*|libpthread|libdl|librt|libasan|libubsan|libtsan)\\.so"));
    return runtime.match(soname).hasMatch();
}

} // namespace

TEST(AcknowledgementsList, NamesEveryLibraryTheProgramLinksWithItsPackagesLicenceNotice)
{
    const QByteArray json =
        KivoTest::readFile(QStringLiteral(KIVO_BUILD_DIR "/acknowledgements/acknowledgements.json"));
    QJsonParseError error{};
    // A document that is valid JSON but no array gives an empty array, which the second assertion
    // below catches.
    const QJsonArray entries = QJsonDocument::fromJson(json, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_FALSE(entries.isEmpty());

    // Each entry: a title, its libraries, and the notice of each package.
    QMap<QString, QString> licenceOfPackage;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        SCOPED_TRACE(entry.value(QStringLiteral("title")).toString().toStdString());
        EXPECT_FALSE(entry.value(QStringLiteral("title")).toString().isEmpty());
        EXPECT_FALSE(entry.value(QStringLiteral("libraries")).toString().isEmpty());
        const QString licence = entry.value(QStringLiteral("license")).toString();
        for (const QString& package : entry.value(QStringLiteral("packages")).toString().split(QStringLiteral(", "))) {
            const QByteArray notice = KivoTest::readFile(QStringLiteral("/usr/share/doc/%1/copyright").arg(package));
            ASSERT_FALSE(notice.isEmpty()) << package.toStdString();
            EXPECT_EQ(licence, QString::fromUtf8(notice)) << package.toStdString();
            licenceOfPackage.insert(package, licence);
        }
    }

    const QMap<QString, QString> linked = linkedLibraries(QStringLiteral(KIVO_STUDIO_PROGRAM));
    // If readelf is missing or fails, the map is empty and the loop below would pass without
    // checking anything.
    ASSERT_GT(linked.size(), 5);
    int thirdParty = 0;
    for (auto it = linked.cbegin(); it != linked.cend(); ++it) {
        if (isCompilerRuntime(it.key()))
            continue;
        SCOPED_TRACE(it.key().toStdString());
        ++thirdParty;
        ASSERT_FALSE(it.value().isEmpty()) << "not resolved";
        const QString package = packageOf(it.value());
        ASSERT_FALSE(package.isEmpty());
        EXPECT_TRUE(licenceOfPackage.contains(package)) << "no acknowledgement for " << package.toStdString();
    }
    EXPECT_GT(thirdParty, 10) << "Qt, SQLite, zlib, curl and the others";
}
