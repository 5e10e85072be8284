#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/TimeStamp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace KivoChairSim {

// Reads the fields of a chair profile from JSON, keeping the first refusal
// with the path of its field ("nodes[1].variant: 300 is outside 0..255").
// A field that is absent leaves its target alone. Numbers may be JSON
// numbers or texts ("0x01800006"); times are ISO 8601 texts.
// Value type; one per document.
class ProfileJsonReader
{
public:
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    void fail(const QString& path, const QString& what);

    std::optional<int64_t> integer(const QJsonValue& value, const QString& path, int64_t min, int64_t max);

    template <typename T>
    void read(const QJsonObject& object, const char* key, const QString& path, T& target,
              int64_t min = std::numeric_limits<T>::min(), int64_t max = std::numeric_limits<T>::max())
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return;
        if (std::optional<int64_t> number = integer(value, path + QLatin1Char('.') + QLatin1String(key), min, max))
            target = static_cast<T>(*number);
    }

    void readBool(const QJsonObject& object, const char* key, const QString& path, bool& target);
    void readText(const QJsonObject& object, const char* key, const QString& path, std::string& target);
    void readBytes(const QJsonValue& value, const QString& path, KivoComms::ByteVector& target);
    void readTime(const QJsonObject& object, const char* key, const QString& path, KivoComms::TimeStamp& target);
    QJsonArray array(const QJsonObject& object, const char* key, const QString& path);
    QJsonObject object(const QJsonValue& value, const QString& path);
    // A list of fixed-size number lists, e.g. [[1, 3], [5, 3]].
    std::vector<std::vector<int64_t>> tuples(const QJsonArray& list, const QString& path, std::size_t size,
                                             int64_t max);
    // A field holding one fixed-size number list, e.g. "version": [1, 2, 3, 4];
    // nothing when it is absent or refused.
    std::optional<std::vector<int64_t>> tuple(const QJsonObject& object, const char* key, const QString& path,
                                              std::size_t size, int64_t max);

private:
    QString m_error;
};

} // namespace KivoChairSim
