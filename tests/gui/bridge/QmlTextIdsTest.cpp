/*
 * Scans the QML and script sources for text ids and checks that both translation files have a text
 * for each one found. One helper maps ids to a file that uses them, the other maps ids to
 * translated texts, and the test looks up every id found in both languages. No part of the user
 * interface is loaded; the files are read from the source folders.
 */
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The ids with a non-empty translation in a translation file.
QMap<QString, QString> translations(const QString& path)
{
    QMap<QString, QString> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString id;
    // The loop also ends on malformed XML, with the texts read so far. The size checks in the test
    // are there to notice a result that is far too short.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("message"))
            id = xml.attributes().value(QLatin1String("id")).toString();
        else if (xml.name() == QLatin1String("translation") && !id.isEmpty())
            // Plural forms are child elements: their texts together.
            texts.insert(id, xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return texts;
}

// Every id the QML and its scripts pass to qsTrId, with the file that uses it.
QMap<QString, QString> idsUsedByTheViews()
{
    QMap<QString, QString> ids;
    // Matches a call with one double-quoted literal; an id put together at run time is not found.
    const QRegularExpression call(QStringLiteral("qsTrId\\(\\s*\"([^\"]+)\"\\s*\\)"));
    QDirIterator it(KivoTest::fixturePath(QStringLiteral("../../gui")),
                    {QStringLiteral("*.qml"), QStringLiteral("*.js")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = call.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            ids.insert(matches.next().captured(1), QFileInfo(file).fileName());
    }
    return ids;
}

} // namespace

TEST(QmlTextIds, EveryIdTheViewsUseHasAnEnglishAndAGermanText)
{
    const QMap<QString, QString> used = idsUsedByTheViews();
    // A scan that found nothing would let the loop below pass without a single check.
    ASSERT_GE(used.size(), 10);
    const QString i18n = KivoTest::fixturePath(QStringLiteral("../../i18n"));
    const QMap<QString, QString> english = translations(QDir(i18n).filePath(QStringLiteral("kivostudiopc-en_NZ.ts")));
    const QMap<QString, QString> german = translations(QDir(i18n).filePath(QStringLiteral("kivostudiopc-de.ts")));
    ASSERT_GT(english.size(), 200) << "the whole file was read";
    ASSERT_GT(german.size(), 50);
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString() + " in " + it.value().toStdString());
        // value gives an empty string for an unknown id, so a missing and an empty translation
        // fail alike.
        EXPECT_FALSE(english.value(it.key()).isEmpty());
        EXPECT_FALSE(german.value(it.key()).isEmpty());
        // A text with an argument keeps it in every language.
        if (english.value(it.key()).contains(QLatin1String("%1"))) {
            EXPECT_TRUE(german.value(it.key()).contains(QLatin1String("%1")));
        }
    }
}
