#pragma once

#include "KivoCommon/kivoparams/values/PId.h"

#include <QString>

#include <optional>

class KivoQDX;

// The blob parameter that records when a statistics group was last reset
// and by whom: one per group of the two the chair stamps, matched by the
// group's translated text. Reentrant; the metadata database translates.
namespace StatisticsResetStamp {

constexpr uint8_t Prefix = 1;

// The stamp of a group's text; none for any other group.
std::optional<Kivo::PId> parameterOf(const QString& group, KivoQDX& qdx);
std::optional<Kivo::PId> parameterOf(const QString& group);

} // namespace StatisticsResetStamp
