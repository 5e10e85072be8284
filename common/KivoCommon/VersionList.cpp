/*
 * Builds, parses, prints and compares versions held as plain integer lists. The four ordering
 * functions all rest on firstDifference(): greater and less look at the elements it finds, and the
 * "or equal" forms negate them, so lists that tie on their common prefix satisfy both.
 */
#include "KivoCommon/VersionList.h"

#include <QStringList>

#include <algorithm>

namespace {

// Index of the first difference below the common length, or -1.
int firstDifference(const VersionList& a, const VersionList& b)
{
    const int common = std::min(a.size(), b.size());
    for (int i = 0; i < common; ++i)
        if (a.at(i) != b.at(i))
            return i;
    return -1;
}

} // namespace

VersionList makeVersionList(int major, int minor, int revision, int build)
{
    return VersionList{major, minor, revision, build};
}

VersionList toVersionList(const std::vector<int>& values)
{
    VersionList version;
    version.reserve(int(values.size()));
    for (int value : values)
        version.append(value);
    return version;
}

VersionList zeroVersionList()
{
    return makeVersionList(0, 0, 0, 0);
}

VersionList parseVersionList(const QString& text)
{
    VersionList version;
    // A part with any other character counts as 0 as a whole: "2.5b.1" gives {2, 0, 1}.
    for (const QString& part : text.split(QLatin1Char('.'), Qt::KeepEmptyParts))
        version.append(part.toInt(nullptr, 10)); // 0 when not a number
    return version;
}

bool versionListGreater(const VersionList& a, const VersionList& b)
{
    // Ties are not transitive: {1} ties with {1, 2} and {1, 3}, yet those two differ, so this is
    // no ordering for sorting lists of mixed length.
    const int i = firstDifference(a, b);
    return i >= 0 && a.at(i) > b.at(i);
}

bool versionListLess(const VersionList& a, const VersionList& b)
{
    const int i = firstDifference(a, b);
    return i >= 0 && a.at(i) < b.at(i);
}

bool versionListLessOrEqual(const VersionList& a, const VersionList& b)
{
    return !versionListGreater(a, b);
}

bool versionListGreaterOrEqual(const VersionList& a, const VersionList& b)
{
    return !versionListLess(a, b);
}

bool versionListEqual(const VersionList& a, const VersionList& b)
{
    return a == b;
}

bool versionListIsZero(const VersionList& version)
{
    // Negative elements count as zero here.
    return std::none_of(version.cbegin(), version.cend(), [](int element) { return element > 0; });
}

QString versionListToString(const VersionList& version, int n)
{
    QStringList parts;
    const int count = std::min(n, version.size());
    // The cast prints a negative element as a large number: -1 becomes 4294967295.
    for (int i = 0; i < count; ++i)
        parts.append(QString::number(static_cast<unsigned int>(version.at(i))));
    return parts.join(QLatin1Char('.'));
}
