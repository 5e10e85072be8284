// Bundle file input and output at the size of a full bundle: 8 configurations
// of 5,000 scalars and 50 blobs of 1 KB each, and 10 firmware images of 1 MB
// (firmware-like bytes) in two sets.
//   BM_BundleWrite: the firmware tables as Kivo::Bundle::toDict makes them
//     (images compressed), the configuration rows beside them, KivoKCB's
//     check and write in one transaction, and the copy to the target.
//   BM_BundleReadWithoutPopulate: the private copy, readTables, and the
//     firmware sets rebuilt by Kivo::Bundle::fromDict (inflate, each image
//     into its temporary file); the configurations' parameter sets are left
//     out (that is the parameter set's own cost).
// Goals: write < 2 s, read < 1 s.
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/files/KivoKCB.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int configurations = 8;
constexpr int scalarsPerConfiguration = 5000;
constexpr int blobsPerConfiguration = 50;
constexpr int images = 10;

QByteArray firmwareImage(quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes;
    while (bytes.size() < 1024 * 1024) {
        QByteArray code(4096, '\0');
        for (char& c : code)
            c = char(generator.bounded(generator.bounded(2) ? 256 : 16));
        bytes += code + QByteArray(1024, char(0xFF));
    }
    bytes.truncate(1024 * 1024);
    return bytes;
}

Kivo::Bundle firmwareBundle()
{
    Kivo::Bundle bundle;
    for (int s = 0; s < 2; ++s) {
        Kivo::FirmwareSet set;
        for (int i = 0; i < images / 2; ++i) {
            auto record = std::make_unique<Kivo::FirmwareRecord>();
            record->app = 7;
            record->major = 6;
            record->type = i;
            (void)record->setImageData(firmwareImage(quint32(s * 10 + i)));
            auto image = std::make_shared<Kivo::Firmware>(std::move(record));
            image->addRequirement(std::make_shared<Kivo::FirmwareReq>(1, 0, 9, 0, 0, 0, s));
            set.push_back(image);
        }
        bundle.addFirmwareSet(set);
    }
    return bundle;
}

QVariantHash configurationRows()
{
    QVariantList config;
    QVariantList scalars;
    QVariantList blobs;
    const QByteArray blob(1024, 'b');
    for (int c = 0; c < configurations; ++c) {
        config.append(QVariantHash{{QStringLiteral("id"), c}, {QStringLiteral("slot"), c + 1},
                                   {QStringLiteral("name"), QStringLiteral("Configuration %1").arg(c)}});
        for (int i = 0; i < scalarsPerConfiguration; ++i)
            scalars.append(QVariantHash{{QStringLiteral("id"), 0x01000000u + uint32_t(i)},
                                        {QStringLiteral("config_id"), c},
                                        {QStringLiteral("value"), i * 65536}});
        for (int i = 0; i < blobsPerConfiguration; ++i)
            blobs.append(QVariantHash{{QStringLiteral("id"), 0x01800100u + uint32_t(i)},
                                      {QStringLiteral("config_id"), c},
                                      {QStringLiteral("value"), blob}});
    }
    return {{QStringLiteral("config"), config}, {QStringLiteral("scalar"), scalars}, {QStringLiteral("blob"), blobs}};
}

QVariantHash fullTables(const Kivo::Bundle& bundle)
{
    QVariantHash tables = bundle.toDict();
    const QVariantHash rows = configurationRows();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        tables.insert(it.key(), it.value());
    return tables;
}

bool write(const QVariantHash& tables, const QString& path)
{
    KivoKCB file;
    return file.isValid() && file.writeTables(tables) && file.saveAs(path);
}

void BM_BundleWrite(benchmark::State& state)
{
    const Kivo::Bundle bundle = firmwareBundle();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.kcb"));
    for (auto _ : state) {
        if (!write(fullTables(bundle), path))
            state.SkipWithError("the bundle was not written");
    }
}
BENCHMARK(BM_BundleWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BundleReadWithoutPopulate(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.kcb"));
    if (!write(fullTables(firmwareBundle()), path)) {
        state.SkipWithError("the bundle was not written");
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        KivoKCB file(path);
        QVariantHash tables;
        if (!file.readTables(tables).ok()) {
            state.SkipWithError("the bundle was not read");
            break;
        }
        rows = size_t(tables.value(QStringLiteral("scalar")).toList().size());
        tables.remove(QStringLiteral("config"));
        Kivo::Bundle bundle;
        if (!bundle.fromDict(tables).ok() || bundle.firmwareSets().size() != 2)
            state.SkipWithError("the firmware sets were not rebuilt");
    }
    state.counters["scalar_rows"] = double(rows);
}
BENCHMARK(BM_BundleReadWithoutPopulate)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
