#pragma once

#include <QString>

// "True" or "False", for log lines.
inline QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
