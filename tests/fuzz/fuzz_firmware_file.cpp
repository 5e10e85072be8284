// Fuzzes the firmware image file reader as the import and the file upgrade
// use it (KivoKFI::openChecked, then readFirmware): the rows of its two
// tables with values of any kind (texts or reals where numbers belong,
// streams that do not inflate or inflate to nothing, more images than a file
// may hold), in the current layout or an older one, written into a firmware
// image file by the fixture writer's schema. Nothing may crash, hang or read
// out of bounds; a read gives whole images or none, and says why when none.
// Input: byte 0 the layout (mod 4: current, without eng_sample, without
// upgrade_type, without the requirement table); then rows: a byte picking
// the table (bit 0: firmware or requirement), then per column a kind byte
// (mod 6: NULL, 64-bit integer, real, text, blob, the blob compressed as
// images are stored) and its bytes (8 for numbers, little-endian; a length
// byte and the bytes otherwise). A row cut short keeps NULL.
#include "tests/fuzz/support/FuzzEnvironment.h"
#include "tests/fuzz/support/FuzzInput.h"

#include "tests/fixtures/documents/KeyedDocumentWriter.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include "KivoCommon/files/ImageCompression.h"
#include "KivoCommon/firmware/KivoKFI.h"

#include <QFile>
#include <QVariantHash>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using KivoTest::FirmwareImageWriter;

struct Table
{
    const char* name;
    std::vector<const char*> columns;
};

const Table tables[] = {
    {"firmware",
     {"id", "app", "major", "minor", "rev", "build", "start_addr", "type", "upgrade_type", "eng_sample", "image"}},
    {"requirement", {"id", "hw_variant", "hw_version_min", "hw_version_max", "sw_major_min", "sw_minor_min",
                     "sw_rev_min"}},
};
// More than a file may hold, so that the count's limit is reached.
constexpr int kMaxRows = Kivo::ImageCompression::maxImagesPerFile + 8;
const FirmwareImageWriter::Layout layouts[] = {
    FirmwareImageWriter::Layout::Current,
    FirmwareImageWriter::Layout::WithoutEngSample,
    FirmwareImageWriter::Layout::WithoutUpgradeType,
    FirmwareImageWriter::Layout::WithoutRequirements,
};

using Input = KivoFuzz::FuzzInput;

QVariant takeValue(Input& in)
{
    switch (in.byte() % 6) {
    case 1:
        return qint64(in.word());
    case 2: {
        const uint64_t bits = in.word();
        double real = 0;
        std::memcpy(&real, &bits, sizeof real);
        return real;
    }
    case 3:
        return QString::fromUtf8(in.bytes());
    case 4:
        return in.bytes();
    case 5:
        return Kivo::ImageCompression::compress(in.bytes());
    default:
        return QVariant();
    }
}

// The layout's columns of a table: the older layouts lack some.
bool inLayout(FirmwareImageWriter::Layout layout, const char* column)
{
    if (std::strcmp(column, "eng_sample") == 0)
        return layout == FirmwareImageWriter::Layout::Current || layout == FirmwareImageWriter::Layout::WithoutUpgradeType;
    if (std::strcmp(column, "upgrade_type") == 0)
        return layout != FirmwareImageWriter::Layout::WithoutUpgradeType;
    return true;
}

// The input's rows into the document, each on its own: a value the schema
// refuses (a text as the row id) leaves only its row out.
void writeRows(KivoTest::KeyedDocumentWriter& document, FirmwareImageWriter::Layout layout, Input& in)
{
    for (int rows = 0; rows < kMaxRows && !in.atEnd(); ++rows) {
        const Table& table = tables[in.byte() % 2];
        QVariantHash row;
        for (const char* column : table.columns)
            row.insert(QString::fromLatin1(column), takeValue(in));
        if (&table == &tables[1] && layout == FirmwareImageWriter::Layout::WithoutRequirements)
            continue;
        for (auto it = row.begin(); it != row.end();)
            it = inLayout(layout, it.key().toLatin1().constData()) ? std::next(it) : row.erase(it);
        document.insertRows(QString::fromLatin1(table.name), {row});
    }
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KivoFuzz::prepareProcess();
    static const QString path = KivoFuzz::scratchFolder() + QStringLiteral("/firmware.kfiz");
    Input in{data, size};
    const FirmwareImageWriter::Layout layout = layouts[in.byte() % 4];
    {
        KivoTest::KeyedDocumentWriter document;
        require(document.isValid() && document.execute(FirmwareImageWriter::schema(layout)));
        writeRows(document, layout, in);
        require(document.saveAs(path));
    }
    QString refusal;
    const std::unique_ptr<KivoKFI> file = KivoKFI::openChecked(path, &refusal);
    require(file != nullptr); // a small regular file is always opened
    const Kivo::FirmwareSet set = file->readFirmware();
    require(set.empty() != file->errorText().isEmpty());
    require(set.size() <= size_t(Kivo::ImageCompression::maxImagesPerFile));
    int type = INT32_MIN;
    for (const auto& image : set) {
        require(image != nullptr);
        const QByteArray bytes = image->imageData();
        require(!bytes.isEmpty() && bytes.size() <= Kivo::ImageCompression::maxImageSize);
        require(image->sourceFile() == path && image->isSourceUnchanged());
        // Ascending by image type.
        require(image->data().type >= type);
        type = image->data().type;
    }
    QFile::remove(path);
    return 0;
}
