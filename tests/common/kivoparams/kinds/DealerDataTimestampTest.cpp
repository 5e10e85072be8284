#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/kivoparams/kinds/CertificateIdentity.h"
#include "KivoCommon/kivoparams/kinds/DealerDataTimestamp.h"
#include "KivoCommon/kivoparams/kinds/SerialNumber.h"

#include <QLocale>

#include <gtest/gtest.h>

using Kivo::CertificateIdentity;
using Kivo::stampText;

namespace {

const QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);

QString shownTime(const QDateTime& time)
{
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

// Year 12, month 2 (March), serial 4711, description "Dealer Joe".
QByteArray identityBytes()
{
    QByteArray bytes = QByteArray::fromHex("0C201267") + QByteArray("Dealer Joe");
    return bytes + QByteArray(20 - bytes.size(), '\0');
}

} // namespace

TEST(CertificateIdentity, DecodesTheTwentyByteIdentity)
{
    EXPECT_FALSE(CertificateIdentity::decode(identityBytes().left(19)).has_value());
    EXPECT_FALSE(CertificateIdentity::decode(QByteArray(20, '\0')).has_value()); // written without a certificate
    QByteArray bytes = identityBytes();
    bytes[0] = char(0xEC); // the top three bits are not part of the year
    const auto identity = CertificateIdentity::decode(bytes + QByteArray("more"));
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->year, 12);
    EXPECT_EQ(identity->month, 2);
    EXPECT_EQ(identity->serial, 4711u);
    EXPECT_EQ(identity->descriptionText(), QStringLiteral("Dealer Joe"));
    EXPECT_EQ(identity->encode(), identityBytes());
}

TEST(SerialNumber, TextOfMonthYearAndSerial)
{
    EXPECT_EQ(Kivo::formatSerialNumber(2, 12, 4711), QStringLiteral("C23004711"));
    EXPECT_EQ(Kivo::formatSerialNumber(0, 0, 0), QStringLiteral("A11000000"));
    EXPECT_EQ(Kivo::formatSerialNumber(11, 31, 999999), QStringLiteral("L42999999"));
    const QString invalid = QStringLiteral("KivoCommon.module.serial_number.invalid");
    EXPECT_EQ(Kivo::formatSerialNumber(12, 0, 0), invalid);
    EXPECT_EQ(Kivo::formatSerialNumber(0, 32, 0), invalid);
    EXPECT_EQ(Kivo::formatSerialNumber(0, 0, 1000000), invalid);
}

TEST(DealerDataTimestamp, StampOfTheTimeAndTheCertificate)
{
    EXPECT_EQ(Kivo::makeDealerDataTimestamp(nullptr, now), toPackedTimestamp(now));
    const CertificateIdentity identity = *CertificateIdentity::decode(identityBytes());
    const QByteArray stamp = Kivo::makeDealerDataTimestamp(&identity, now);
    ASSERT_EQ(stamp.size(), 25);
    EXPECT_EQ(stamp.mid(5), identityBytes());
    EXPECT_EQ(Kivo::makeDealerDataTimestamp(nullptr).size(), 5);
}

TEST(DealerDataTimestamp, TextNamesTimeAndWriter)
{
    const QDateTime written = now.addDays(-3);
    const QByteArray time = toPackedTimestamp(written);
    const QString shown = shownTime(written);
    EXPECT_EQ(stampText(time + identityBytes(), now), shown + QStringLiteral(" (Dealer Joe C23004711)"));
    // Written without a certificate: the time is known, the writer is not.
    EXPECT_EQ(stampText(time, now), shown);
    EXPECT_EQ(stampText(time + QByteArray(20, '\0'), now), shown);
    // A blank description still names the serial.
    QByteArray blank = identityBytes();
    blank.replace(4, 16, QByteArray(16, ' '));
    EXPECT_EQ(stampText(time + blank, now), shown + QStringLiteral(" ( C23004711)"));
}

TEST(DealerDataTimestamp, TheDateFollowsTheChosenLanguageNotTheSystem)
{
    const QLocale before;
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    const QDateTime written = now.addDays(-3);
    const QString text = stampText(toPackedTimestamp(written), now);
    QLocale::setDefault(before);
    EXPECT_EQ(text, german.toString(written.toLocalTime(), QLocale::ShortFormat));
}

TEST(DealerDataTimestamp, UnknownForBadSizesAndFarFutureTimes)
{
    const QString unknown = QStringLiteral("gui.general.unknown");
    for (int size : {0, 4, 6, 24, 26}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(stampText(QByteArray(size, '\x01'), now), unknown);
    }
    const QByteArray late = toPackedTimestamp(now.addDays(366));
    EXPECT_EQ(stampText(late + identityBytes(), now), unknown);
    const QByteArray nearly = toPackedTimestamp(now.addDays(364));
    EXPECT_NE(stampText(nearly + identityBytes(), now), unknown);
}
