/*
 * Builds inputs for the firmware file target as flat byte strings and hands each to the folder
 * under a seed name. A Rows object starts with the layout byte; its chained calls then append a
 * table byte for each row and a kind byte plus payload for each value. Nothing marks the end of a
 * row, so the number and order of the values carry the structure. The seeds range from complete
 * files of the different layouts to rows whose values have unexpected kinds.
 */
#include "tests/fuzz/seeds/FirmwareFileSeeds.h"

#include "tests/fuzz/seeds/SeedFolder.h"

#include <cstdint>
#include <cstring>

namespace KivoFuzzSeeds {

namespace {

// One input of the target: the layout byte, then rows of kind-tagged values.
class Rows
{
public:
    explicit Rows(uint8_t layout)
        : m_bytes(1, char(layout))
    {
    }
    Rows& firmware() { return table(0); }
    Rows& requirement() { return table(1); }
    Rows& null() { return kind(0); }
    Rows& integer(int64_t value)
    {
        kind(1);
        // Low byte first, always eight bytes: 0x08004000 becomes 00 40 00 08 00 00 00 00. The
        // unsigned cast makes negative values shift as their two's complement bits, so -2 gives FE
        // and then seven FF.
        for (int i = 0; i < 8; ++i)
            m_bytes.append(char(uint64_t(value) >> (8 * i)));
        return *this;
    }
    Rows& real(double value)
    {
        uint64_t bits = 0;
        // Copies the bit pattern rather than converting the number, so fractions and huge values
        // survive: 2.0 is written as seven 00 bytes and then 40.
        std::memcpy(&bits, &value, sizeof bits);
        return integerBits(2, bits);
    }
    Rows& text(const QByteArray& value) { return sized(3, value); }
    Rows& blob(const QByteArray& value) { return sized(4, value); }
    // Stored compressed, as images are.
    Rows& image(const QByteArray& value) { return sized(5, value); }
    // An image row of the current layout: id, app, major, minor, rev,
    // build, start address, type, upgrade type, engineering sample, image.
    Rows& imageRow(int id, int type, const QByteArray& bytes)
    {
        firmware().integer(id).integer(7).integer(7).integer(3).integer(0).integer(1).integer(0x08004000);
        return integer(type).integer(0).integer(0).image(bytes);
    }
    Rows& requirementRow(int variant, int low, int high)
    {
        return requirement().integer(0).integer(variant).integer(low).integer(high).integer(0).integer(0).integer(0);
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    // Same single byte as kind() appends; only its position tells a table number from a value
    // kind, so a row must begin here before its values.
    Rows& table(uint8_t which)
    {
        m_bytes.append(char(which));
        return *this;
    }
    Rows& kind(uint8_t which)
    {
        m_bytes.append(char(which));
        return *this;
    }
    Rows& integerBits(uint8_t which, uint64_t bits)
    {
        kind(which);
        for (int i = 0; i < 8; ++i)
            m_bytes.append(char(bits >> (8 * i)));
        return *this;
    }
    Rows& sized(uint8_t which, const QByteArray& value)
    {
        // The length has to fit in one byte: a size of 256 would be stored as 0 and the content
        // would then be read as further values.
        const QByteArray part = value.left(255);
        kind(which);
        m_bytes.append(char(part.size()));
        m_bytes.append(part);
        return *this;
    }

    QByteArray m_bytes;
};

} // namespace

void writeFirmwareFileSeeds(SeedFolder& folder)
{
    folder.write(QStringLiteral("programmer_and_application"),
                 Rows(0).imageRow(1, 2, "application image").imageRow(2, 1, "programmer").requirementRow(108, 2, 2)
                     .bytes());
    // The older layouts: the absent columns' values are still in the input.
    folder.write(QStringLiteral("without_eng_sample"), Rows(1).imageRow(0, 2, "older file").requirementRow(108, 1, 3).bytes());
    folder.write(QStringLiteral("without_upgrade_type"), Rows(2).imageRow(0, 2, "no upgrade type").requirementRow(60, 1, 1).bytes());
    // 256 needs the second byte of the integer (00 01 and six zeros), so a reader that kept only
    // the low byte would see type 0.
    folder.write(QStringLiteral("without_requirements"), Rows(3).imageRow(0, 256, "asset").bytes());
    // The shortest input here: 1 layout byte, 1 table byte and seven integers of 9 bytes each, 65
    // bytes in all.
    folder.write(QStringLiteral("no_images"), Rows(0).requirementRow(108, 2, 2).bytes());
    // Spelled out instead of using imageRow(), because that would store the bytes with the image
    // kind; the blob kind is what puts the text in the image column uncompressed.
    folder.write(QStringLiteral("image_not_inflating"),
                 Rows(0).firmware().integer(0).integer(7).integer(1).integer(0).integer(0).integer(0).integer(0)
                     .integer(2).integer(0).integer(0).blob("not a zlib stream").requirementRow(1, 0, 9).bytes());
    folder.write(QStringLiteral("empty_image"), Rows(0).imageRow(0, 2, QByteArray()).requirementRow(1, 0, 9).bytes());
    // Texts, reals and NULLs where numbers belong; a text row id.
    folder.write(QStringLiteral("odd_kinds"),
                 Rows(0).firmware().text("7").text("seven").real(7.5).null().integer(-1).real(1e300).text("")
                     .null().integer(-2).text("yes").image("odd")
                     .requirement().null().text("108").real(2.0).integer(INT64_MIN).null().null().null()
                     .bytes());
}

} // namespace KivoFuzzSeeds
