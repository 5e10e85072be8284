#pragma once

#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace Kivo {

// The texts number parameters show, made once per thread and shared: the
// parameters of a fresh set (a read, a clone) mostly show numbers other
// parameters showed before, and a text costs far more to format than to
// look up. The texts of another locale are made afresh.
//
// Thread affinity: any thread; each thread keeps texts of its own.
class Parameter_Q1516Texts
{
public:
    // The number scaled / 10^places, fixed, with the places, in the locale.
    static QString number(double scaled, int32_t places, const QLocale& locale);
    // "<raw word> (<written raw word>)", "---" for no written word.
    static QString rawWords(ScalarValue value, ScalarValue written);
};

} // namespace Kivo
