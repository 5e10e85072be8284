#include "KivoCommon/CentralDirectory.h"

#include "KivoCommon/LogCategories.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <tuple>

namespace KivoComms::Blobs {

namespace {

enum TypeIndicator : uint32_t {
    IdObjectChairWide = 0x0101,
    IdObjectPerFunction = 0x0102,
    ValueObjectEntry = 0x0103,
    VersionEntry = 0x0110,
};

constexpr uint32_t BlobBit = 1u << 23;

uint32_t littleEndianWord(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void setOk(bool* ok, bool value)
{
    if (ok)
        *ok = value;
}

void sortLists(CentralDirectory& directory)
{
    std::sort(directory.blobs.begin(), directory.blobs.end());
    std::sort(directory.idObjects.begin(), directory.idObjects.end(), [](const IdObject& a, const IdObject& b) {
        if (a.napi < b.napi)
            return true;
        if (b.napi < a.napi)
            return false;
        return a.kind < b.kind;
    });
    std::sort(directory.valueObjects.begin(), directory.valueObjects.end(),
              [](const ValueObject& a, const ValueObject& b) {
                  return std::make_tuple(uint32_t(a.napiName) & 0xFF, a.function)
                      < std::make_tuple(uint32_t(b.napiName) & 0xFF, b.function);
              });
}

} // namespace

bool operator==(const IdObject& a, const IdObject& b)
{
    return a.napi == b.napi && a.kind == b.kind;
}

bool operator==(const ValueObject& a, const ValueObject& b)
{
    return a.napiName == b.napiName && a.function == b.function;
}

CentralDirectory CentralDirectory::decode(const uint8_t* bytes, std::size_t size, bool* ok)
{
    CentralDirectory directory;
    setOk(ok, false);
    if (!bytes || size < EntrySize || size % EntrySize != 0)
        return directory;
    for (std::size_t offset = 0; offset < size; offset += EntrySize) {
        const uint32_t word = littleEndianWord(bytes + offset);
        const uint32_t indicator = word >> 16;
        const uint8_t high = uint8_t(word >> 8);
        const uint8_t low = uint8_t(word);
        switch (indicator) {
        case IdObjectChairWide:
        case IdObjectPerFunction:
            directory.idObjects.push_back({NapiData{NapiName(high), low}, int32_t(indicator & 0xFF)});
            break;
        case ValueObjectEntry:
            directory.valueObjects.push_back({int32_t(high), low});
            break;
        case VersionEntry:
            directory.versionMajor = high;
            directory.versionMinor = low;
            break;
        default:
            if (!(word & BlobBit)) {
                qCWarning(logPacket()).noquote() << kivoTag("KivoComms::Blobs::CentralDirectory::decode", 266)
                                                 << "Failed to recognize a typeIndicator:" << word;
                return directory;
            }
            directory.blobs.push_back(word);
            break;
        }
    }
    sortLists(directory);
    setOk(ok, true);
    return directory;
}

CentralDirectory CentralDirectory::decode(const std::vector<uint8_t>& bytes, bool* ok)
{
    return decode(bytes.data(), bytes.size(), ok);
}

bool CentralDirectory::isEmpty() const
{
    return blobs.empty() && idObjects.empty() && valueObjects.empty();
}

void CentralDirectory::clear()
{
    blobs.clear();
    idObjects.clear();
    valueObjects.clear();
    versionMajor = 0;
    versionMinor = 0;
}

std::string CentralDirectory::toString(const CentralDirectory* directory)
{
    if (!directory)
        return {};
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "CentralDirectory:\nBlobs:\n";
    for (const uint32_t id : directory->blobs)
        out << " " << id << "\n";
    out << "ID objs:\n";
    for (const IdObject& object : directory->idObjects)
        out << " " << (object.kind == IdObject::PerFunction ? "F " : "C ") << int32_t(object.napi.name) << ":"
            << unsigned(object.napi.version) << "\n";
    out << "Val objs:\n";
    for (const ValueObject& object : directory->valueObjects)
        out << " " << object.napiName << ":" << unsigned(object.function) << "\n";
    out << "Version: " << unsigned(directory->versionMajor) << "." << unsigned(directory->versionMinor) << "\n";
    return out.str();
}

bool operator==(const CentralDirectory& a, const CentralDirectory& b)
{
    return a.blobs == b.blobs && a.idObjects == b.idObjects && a.valueObjects == b.valueObjects
        && a.versionMajor == b.versionMajor && a.versionMinor == b.versionMinor;
}

bool operator!=(const CentralDirectory& a, const CentralDirectory& b)
{
    return !(a == b);
}

} // namespace KivoComms::Blobs
