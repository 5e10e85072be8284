/*
 * Converts JSON values to C++ types with type and range checks. Refusals go through fail, which
 * keeps the first message while reading can carry on, so a caller may read many fields and ask
 * failed() once at the end. The readers that fill a target leave it unchanged when they refuse a
 * value.
 */
#include "simulator/ProfileJsonReader.h"

#include <QByteArray>
#include <QDateTime>

#include <cmath>

namespace KivoChairSim {

using KivoComms::ByteVector;
using KivoComms::TimeStamp;

// The stored message always contains at least the colon, so an empty m_error reliably means that
// nothing was refused.
void ProfileJsonReader::fail(const QString& path, const QString& what)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1: %2").arg(path, what);
}

std::optional<int64_t> ProfileJsonReader::integer(const QJsonValue& value, const QString& path, int64_t min,
                                                  int64_t max)
{
    std::optional<int64_t> number;
    if (value.isDouble()) {
        // Whole numbers only, and only where int64_t reaches.
        const double d = value.toDouble();
        // The size test comes before the cast, since converting a double beyond the range of
        // int64_t is undefined; 9.0e18 lies just below 2^63. The round trip rejects fractions: 2.5
        // becomes 2 and no longer compares equal.
        if (std::isfinite(d) && std::fabs(d) < 9.0e18 && d == double(int64_t(d)))
            number = int64_t(d);
    } else if (value.isString()) {
        bool ok = false;
        // Base 0 picks the base from the text: "0x10" is 16, and a leading zero means octal, so
        // "010" is 8. Texts also keep every digit of numbers above 2^53, which a double may round.
        const qlonglong parsed = value.toString().trimmed().toLongLong(&ok, 0);
        if (ok)
            number = parsed;
    }
    if (!number) {
        fail(path, QStringLiteral("expected a whole number"));
        return std::nullopt;
    }
    if (*number < min || *number > max) {
        fail(path, QStringLiteral("%1 is outside %2..%3").arg(*number).arg(min).arg(max));
        return std::nullopt;
    }
    return number;
}

void ProfileJsonReader::readBool(const QJsonObject& object, const char* key, const QString& path, bool& target)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Undefined means the key is absent. A JSON null is present and is refused as a wrong type.
    if (value.isUndefined())
        return;
    if (!value.isBool())
        fail(path + QLatin1Char('.') + QLatin1String(key), QStringLiteral("expected true or false"));
    else
        target = value.toBool();
}

void ProfileJsonReader::readText(const QJsonObject& object, const char* key, const QString& path, std::string& target)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return;
    if (!value.isString())
        fail(path + QLatin1Char('.') + QLatin1String(key), QStringLiteral("expected a text"));
    else
        target = value.toString().toStdString();
}

void ProfileJsonReader::readBytes(const QJsonValue& value, const QString& path, ByteVector& target)
{
    QString digits = value.toString();
    // Spaces may separate the bytes: "01 80" gives 0x01 and 0x80. An empty text gives an empty
    // target.
    digits.remove(QLatin1Char(' '));
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    // fromHex skips what is not a hex digit; a count that differs tells.
    if (!value.isString() || digits.size() % 2 != 0 || bytes.size() * 2 != digits.size())
        fail(path, QStringLiteral("expected hex digits"));
    else
        target.assign(bytes.begin(), bytes.end());
}

void ProfileJsonReader::readTime(const QJsonObject& object, const char* key, const QString& path, TimeStamp& target)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return;
    // A value that is not a text converts to an empty string, which is no valid time, so it is
    // refused below without a type check of its own.
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!time.isValid())
        fail(path + QLatin1Char('.') + QLatin1String(key), QStringLiteral("expected an ISO 8601 time"));
    else
        target = TimeStamp::fromDateTime(time);
}

// An absent field and one of the wrong type both give an empty list; only the latter is recorded
// as a refusal.
QJsonArray ProfileJsonReader::array(const QJsonObject& object, const char* key, const QString& path)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isUndefined() && !value.isArray())
        fail(path + QLatin1Char('.') + QLatin1String(key), QStringLiteral("expected a list"));
    return value.toArray();
}

QJsonObject ProfileJsonReader::object(const QJsonValue& value, const QString& path)
{
    if (!value.isUndefined() && !value.isObject())
        fail(path, QStringLiteral("expected an object"));
    return value.toObject();
}

// An item of the wrong shape ends the reading and the items before it are returned: with size 2,
// [[1, 3], [5]] gives one tuple and a refusal at index 1. A refused number is entered as 0
// instead, so each returned tuple has exactly size entries.
std::vector<std::vector<int64_t>> ProfileJsonReader::tuples(const QJsonArray& list, const QString& path,
                                                            std::size_t size, int64_t max)
{
    std::vector<std::vector<int64_t>> result;
    for (int i = 0; i < list.size(); ++i) {
        const QString itemPath = QStringLiteral("%1[%2]").arg(path).arg(i);
        const QJsonArray item = list.at(i).toArray();
        if (!list.at(i).isArray() || std::size_t(item.size()) != size) {
            fail(itemPath, QStringLiteral("expected a list of %1 numbers").arg(size));
            return result;
        }
        std::vector<int64_t> numbers;
        for (int k = 0; k < item.size(); ++k)
            numbers.push_back(integer(item.at(k), QStringLiteral("%1[%2]").arg(itemPath).arg(k), 0, max).value_or(0));
        result.push_back(numbers);
    }
    return result;
}

std::optional<std::vector<int64_t>> ProfileJsonReader::tuple(const QJsonObject& object, const char* key,
                                                             const QString& path, std::size_t size, int64_t max)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return std::nullopt;
    // Wrapped in a list of one to reuse tuples, hence refusals name the field with an extra [0].
    const auto read = tuples(QJsonArray{value}, path + QLatin1Char('.') + QLatin1String(key), size, max);
    if (read.empty())
        return std::nullopt;
    return read.front();
}

} // namespace KivoChairSim
