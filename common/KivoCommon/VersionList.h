#pragma once

#include <QList>
#include <QString>

#include <vector>

// A software or firmware version as a list of numbers (major, minor, revision,
// build; any length). Comparisons look only at the common prefix: when one list
// is a prefix of the other, neither is less nor greater, and only equality
// also asks for the same length. Free functions over a value type, reentrant.
using VersionList = QList<int>;

VersionList makeVersionList(int major, int minor, int revision, int build);
VersionList toVersionList(const std::vector<int>& values);
// {0, 0, 0, 0}
VersionList zeroVersionList();

// Splits at every "." (empty parts kept); a part that is not a decimal number
// gives 0, so "" is {0} and "7..1" is {7, 0, 1}.
VersionList parseVersionList(const QString& text);

// At the first index below the shorter length where the two differ, a's
// element is the larger (smaller); false when the common prefix is equal.
bool versionListGreater(const VersionList& a, const VersionList& b);
bool versionListLess(const VersionList& a, const VersionList& b);
bool versionListLessOrEqual(const VersionList& a, const VersionList& b);
bool versionListGreaterOrEqual(const VersionList& a, const VersionList& b);
// Same length and the same elements.
bool versionListEqual(const VersionList& a, const VersionList& b);
// No element above 0 (so true for the empty list).
bool versionListIsZero(const VersionList& version);

// The first min(n, length) elements as unsigned decimals joined with ".";
// "" when n <= 0.
QString versionListToString(const VersionList& version, int n);
