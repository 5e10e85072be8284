#include "KivoCommon/kivoparams/kinds/DealerDataTimestamp.h"

#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/kivoparams/kinds/SerialNumber.h"

#include <QLocale>

namespace Kivo {

namespace {

constexpr int stampWithCertificateSize = kPackedTimestampSize + CertificateIdentity::size;
constexpr qint64 latestFutureMs = 31536000000; // 365 days

QString unknownText()
{
    return qtTrId("gui.general.unknown");
}

} // namespace

QByteArray makeDealerDataTimestamp(const CertificateIdentity* certificate)
{
    return makeDealerDataTimestamp(certificate, QDateTime::currentDateTime());
}

QByteArray makeDealerDataTimestamp(const CertificateIdentity* certificate, const QDateTime& now)
{
    QByteArray stamp = toPackedTimestamp(now);
    if (certificate)
        stamp.append(certificate->encode());
    return stamp;
}

QString stampText(const QByteArray& blob)
{
    return stampText(blob, QDateTime::currentDateTimeUtc());
}

QString stampText(const QByteArray& blob, const QDateTime& now)
{
    if (blob.size() != kPackedTimestampSize && blob.size() != stampWithCertificateSize)
        return unknownText();
    QDateTime time = makeUtcDateTime();
    fromPackedTimestamp(time, blob.left(kPackedTimestampSize));
    if (!time.isValid() || time.toMSecsSinceEpoch() - now.toMSecsSinceEpoch() > latestFutureMs)
        return unknownText();
    // In the chosen language's format (the default locale), as the window's other texts.
    QString text = QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
    const std::optional<CertificateIdentity> certificate =
        blob.size() == stampWithCertificateSize ? CertificateIdentity::decode(blob.mid(kPackedTimestampSize))
                                                : std::nullopt;
    // Written without a certificate: the time alone, nothing that reads as a missing value.
    if (!certificate)
        return text;
    text = QStringLiteral("%1 (%2").arg(text, certificate->descriptionText()).trimmed();
    return text + QStringLiteral(" %1)").arg(formatSerialNumber(certificate->month, certificate->year, certificate->serial));
}

} // namespace Kivo
