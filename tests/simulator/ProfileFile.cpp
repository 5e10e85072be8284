#include "tests/simulator/ProfileFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdio>

namespace KivoTest {

namespace {

QString hex32(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return QString::fromLatin1(text);
}

QString hexBytes(const KivoComms::ByteVector& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toHex().toUpper();
}

QJsonObject storeJson(const KivoChairSim::StoreProfile& store)
{
    QJsonArray objects;
    for (const KivoChairSim::StoreObject& object : store.objects) {
        QJsonArray ids;
        for (uint32_t id : object.baseIds)
            ids.append(int(id));
        QJsonArray functions;
        for (uint8_t function : object.functions)
            functions.append(int(function));
        objects.append(QJsonObject{{"napi", object.napiName},
                                   {"version", object.napiVersion},
                                   {"kind", object.kind},
                                   {"ids", ids},
                                   {"functions", functions}});
    }
    QJsonObject scalars;
    for (const auto& [id, value] : store.scalars)
        scalars.insert(hex32(id), hex32(value));
    QJsonObject blobs;
    for (const auto& [id, bytes] : store.blobs)
        blobs.insert(hex32(id), hexBytes(bytes));
    return QJsonObject{{"capacity", int(store.capacity)},
                       {"directoryVersion", QJsonArray{store.directoryVersionMajor, store.directoryVersionMinor}},
                       {"objects", objects},
                       {"scalars", scalars},
                       {"blobs", blobs}};
}

} // namespace

QString writeSampleProfileWithStore(const QTemporaryDir& folder, const KivoChairSim::StoreProfile& store)
{
    QFile sample(QStringLiteral(KIVO_SOURCE_DIR "/simulator/profiles/sample-chair.json"));
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
    QJsonObject document = QJsonDocument::fromJson(sample.readAll()).object();
    document.insert(QStringLiteral("store"), storeJson(store));
    const QString path = folder.filePath(QStringLiteral("chair.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(document).toJson());
    return path;
}

} // namespace KivoTest
