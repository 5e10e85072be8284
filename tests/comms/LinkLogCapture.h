#pragma once

#include "tests/support/LogCapture.h"

// The chair link logs under two categories; its tests record both.
class LinkLogCapture : public LogCapture
{
public:
    LinkLogCapture()
        : LogCapture(QStringList{QStringLiteral("log.comms"), QStringLiteral("log.transport")})
    {
    }
    explicit LinkLogCapture(QStringList categories)
        : LogCapture(std::move(categories))
    {
    }
};
