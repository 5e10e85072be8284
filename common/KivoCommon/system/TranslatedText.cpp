#include "KivoCommon/system/TranslatedText.h"

#include <QtGlobal>

namespace Kivo {

QString translatedText(const char* id, const QStringList& args, int n)
{
    QString text = qtTrId(id, n);
    if (args.isEmpty())
        return text;
    if (!text.contains(QLatin1String("%1")))
        return text + QLatin1Char(' ') + args.join(QLatin1Char(' '));
    // One multi-argument pass, so a value holding "%2" is not filled again.
    if (args.size() == 1)
        return text.arg(args[0]);
    if (args.size() == 2)
        return text.arg(args[0], args[1]);
    for (const QString& arg : args)
        text = text.arg(arg);
    return text;
}

} // namespace Kivo
