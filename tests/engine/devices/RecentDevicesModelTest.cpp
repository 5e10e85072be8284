// The recent-devices list and its stored form under "RecentDevices2".
#include "tests/comms/RadioRig.h"

#include "engine/devices/RecentDevicesModel.h"

#include "comms/link/KivoTransportManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

using KivoBluetooth::SimInquiryPlan;
using KivoComms::KivoWheelchair;

namespace {

// Builds an entry in the form the model keeps in the settings. An empty lastConnected becomes a
// JSON null rather than an empty string, and status is fixed at 1, the value of an entry that is
// kept.
QJsonObject stored(const QString& address, const QString& name, const QString& lastConnected, int auth,
                   const QString& serial = QString())
{
    return QJsonObject{{"address", address},
                       {"name", name},
                       {"lastConnected", lastConnected.isEmpty() ? QJsonValue() : QJsonValue(lastConnected)},
                       {"serial", serial},
                       {"auth", auth},
                       {"status", 1}};
}

// Takes a QVariant so that a test can write either a JSON array or the older binary bytes under
// the same key.
void store(const QVariant& value)
{
    QSettings settings;
    settings.setValue(QStringLiteral("RecentDevices2"), value);
}

// Opens the settings anew each time and so sees what the model has written. A missing key gives an
// empty array.
QJsonArray storedArray()
{
    return QSettings().value(QStringLiteral("RecentDevices2")).toJsonArray();
}

class RecentDevices : public ::testing::Test
{
protected:
    // QSettings outlives a single test. The key is removed before the test body can build a model,
    // which reads it on construction, and again afterwards so that nothing leaks into the next
    // test.
    RecentDevices() { QSettings().remove(QStringLiteral("RecentDevices2")); }
    ~RecentDevices() override { QSettings().remove(QStringLiteral("RecentDevices2")); }

    // Reduces the list to address and status, in list order, so that a whole model can be compared
    // in one expectation.
    static std::vector<std::pair<QString, int>> entries(const RecentDevicesModel& model)
    {
        std::vector<std::pair<QString, int>> list;
        for (const auto& device : model.devices()->items)
            list.emplace_back(device->macAddress(), device->status());
        return list;
    }
};

} // namespace

TEST_F(RecentDevices, StoredEntriesHaveExactlyTheirSixMembersAndOnlyRecentOnesPersist)
{
    RecentDevicesModel model(nullptr);
    // Status 2 marks a device that was only found by a search, status 1 one that has been
    // connected. save() writes just the latter, so the stored array is still empty after it.
    model.load({{"Chair A", "0A:0B:0C:0D:0E:01", 2, 0}, {"Chair B", "0A:0B:0C:0D:0E:02", 2, 0}});
    EXPECT_EQ(entries(model), (std::vector<std::pair<QString, int>>{{"0A:0B:0C:0D:0E:01", 2}, {"0A:0B:0C:0D:0E:02", 2}}));
    model.save();
    EXPECT_TRUE(storedArray().isEmpty());

    // The lower-case address finds Chair B. The update sets its level and time, turns its status
    // from 2 to 1 and stores the list without a call to save(). Chair A stays at 2 and is left
    // out, hence one entry.
    model.updateConnected(QStringLiteral("0a:0b:0c:0d:0e:02"), 32, QString());
    const QJsonArray array = storedArray();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject object = array.first().toObject();
    QStringList keys = object.keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"address", "auth", "lastConnected", "name", "serial", "status"}));
    EXPECT_EQ(object.value("address").toString(), QStringLiteral("0A:0B:0C:0D:0E:02"));
    EXPECT_EQ(object.value("name").toString(), QStringLiteral("Chair B"));
    EXPECT_EQ(object.value("auth").toInt(), 32);
    EXPECT_EQ(object.value("status").toInt(), 1);
    EXPECT_EQ(object.value("serial").toString(), QString());
    // The time is written with milliseconds and without a zone suffix.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                    .match(object.value("lastConnected").toString())
                    .hasMatch())
        << object.value("lastConnected").toString().toStdString();

    // A Recent entry that was never connected keeps a null time.
    store(QVariant(QJsonArray{stored("0A:0B:0C:0D:0E:03", "Chair C", QString(), 16)}));
    RecentDevicesModel again(nullptr);
    again.save();
    ASSERT_EQ(storedArray().size(), 1);
    EXPECT_TRUE(storedArray().first().toObject().value("lastConnected").isNull());
}

TEST_F(RecentDevices, AddressesAreFoundIgnoringCaseButMergedOnlyWhenExact)
{
    // Four entries become two devices. The second differs from the first only in case: it counts
    // as known and is dropped, so the level stays 16 and not 32. The last two match exactly and
    // are merged: name, serial and level 64 come from the later entry, while the newer time, in
    // May, is kept from the earlier one.
    store(QVariant(QJsonArray{
        stored("0a:0b:0c:0d:0e:01", "Old name", "2026-01-02T10:00:00.000", 16, "S-1"),
        stored("0A:0B:0C:0D:0E:01", "Other case", "2026-05-02T10:00:00.000", 32),
        stored("0A:0B:0C:0D:0E:02", "First", "2026-05-02T10:00:00.000", 0),
        stored("0A:0B:0C:0D:0E:02", "Second", "2026-01-02T10:00:00.000", 64, "S-2"),
    }));
    RecentDevicesModel model(nullptr);
    // The search result matches the stored device despite the different case. It renews the name
    // but leaves the stored spelling of the address, the level and status 1 as they were.
    model.load({{"Found name", "0A:0B:0C:0D:0E:01", 2, 0}});
    ASSERT_EQ(model.devices()->size(), 2u);

    const auto first = model.findByAddress(QStringLiteral("0A:0B:0C:0D:0E:01"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->macAddress(), QStringLiteral("0a:0b:0c:0d:0e:01"));
    EXPECT_EQ(first->name(), QStringLiteral("Found name"));
    EXPECT_EQ(first->auth(), 16);
    EXPECT_EQ(first->status(), 1);

    const auto second = model.findByAddress(QStringLiteral("0a:0b:0c:0d:0e:02"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name(), QStringLiteral("Second"));
    EXPECT_EQ(second->serial(), QStringLiteral("S-2"));
    EXPECT_EQ(second->auth(), 64);
    EXPECT_EQ(second->lastConnected(), QDateTime::fromString(QStringLiteral("2026-05-02T10:00:00.000"), Qt::ISODateWithMs));

    const KivoWheelchair chair = model.chairForAddress(QStringLiteral("0A:0B:0C:0D:0E:02"));
    EXPECT_EQ(chair.name, "Second");
    EXPECT_EQ(chair.transport, KivoWheelchair::Bluetooth);
    // An unknown address gives a chair with empty name and address, so callers have to check for
    // that; nothing is thrown.
    const KivoWheelchair none = model.chairForAddress(QStringLiteral("0A:0B:0C:0D:0E:09"));
    EXPECT_TRUE(none.name.empty());
    EXPECT_TRUE(none.address.empty());
}

TEST_F(RecentDevices, AnOldBinaryValueIsReadAndWrittenBackAsJson)
{
    const QJsonArray array{stored("0A:0B:0C:0D:0E:05", "Chair E", "2026-02-03T04:05:06.007", 16, "S-5")};
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    store(QJsonDocument(array).toBinaryData());
    QT_WARNING_POP
    RecentDevicesModel model(nullptr);
    ASSERT_EQ(model.devices()->size(), 1u);
    EXPECT_EQ(model.devices()->at(0)->serial(), QStringLiteral("S-5"));
    // No save() was called: constructing the model is enough to replace the binary value with the
    // JSON array, and the content is unchanged.
    EXPECT_EQ(storedArray(), array);
}

TEST_F(RecentDevices, AConnectionWithoutALevelRecordsOnlyTheSerial)
{
    RecentDevicesModel model(nullptr);
    model.load({{"Chair A", "0A:0B:0C:0D:0E:01", 2, 0}});
    // A level of -1 means that none is known. The serial is taken over, but the device does not
    // count as connected: status stays 2, the time stays null and the level stays 0.
    model.updateConnected(QStringLiteral("0A:0B:0C:0D:0E:01"), -1, QStringLiteral("S-9"));
    const auto device = model.devices()->at(0);
    EXPECT_EQ(device->serial(), QStringLiteral("S-9"));
    EXPECT_EQ(device->status(), 2);
    EXPECT_TRUE(device->lastConnected().isNull());
    EXPECT_EQ(device->auth(), 0);
    // Unknown addresses change nothing.
    model.updateConnected(QStringLiteral("0A:0B:0C:0D:0E:77"), 32, QStringLiteral("S-0"));
    EXPECT_EQ(model.devices()->size(), 1u);
}

TEST_F(RecentDevices, ASearchReportsSteppedProgressThen100AndIsBounded)
{
    RadioRig radio;
    const QBluetoothAddress key(QStringLiteral("0A:0B:0C:0D:0E:0A"));
    radio.addKey(key, QStringLiteral("Chair K"), true);
    // The start-up inquiry ends at once; the search never ends by itself.
    radio.kit->queueInquiry(SimInquiryPlan{{key}, 0, 0});
    // The inquiry's length is far beyond the search's bound, so only the bound can end the search.
    radio.kit->queueInquiry(SimInquiryPlan{{key}, 0, 1000000000});
    const auto manager = KivoComms::KivoTransportManager::create(radio.task(), radio.linkClock);
    RecentDevicesModel model(manager, radio.clock);
    // The model already knows the chair from the start-up inquiry, before any scan() call.
    ASSERT_TRUE(model.findByAddress(QStringLiteral("0a:0b:0c:0d:0e:0a")));
    model.setScanBoundMs(1500);
    // Only the reports move the search's clock, a step's time each: six
    // steps fill the bound, and a search that ran on would report more.
    std::vector<std::pair<int, bool>> reports;
    std::vector<qint64> reportedAt;
    // Times are taken relative to this, so the test does not depend on where the simulated clock
    // starts.
    const qint64 start = radio.clock->nowMs();
    model.scan([&](int percent, bool ok) {
        reports.emplace_back(percent, ok);
        reportedAt.push_back(radio.clock->nowMs() - start);
        // The final report must not move the clock, or the total of 1500 checked below would be
        // exceeded.
        if (percent < 100)
            radio.advance(250);
    });
    EXPECT_EQ(radio.clock->nowMs() - start, 1500);
    // The figures fit elapsed milliseconds divided by 200 and rounded down: 750 gives 3, 1000
    // gives 5, 1250 gives 6. Progress is thus not scaled to the bound of 1500 but jumps to 100
    // when the bound is reached. The false there says that the search was cut off.
    EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{
                           {0, true}, {1, true}, {2, true}, {3, true}, {5, true}, {6, true}, {100, false}}));
    EXPECT_EQ(reportedAt, (std::vector<qint64>{0, 250, 500, 750, 1000, 1250, 1500}));
    manager->shutdown();
}

TEST_F(RecentDevices, ASearchThatEndsReportsItsOutcomeAndItsFindsStayUnsaved)
{
    RadioRig radio;
    const QBluetoothAddress key(QStringLiteral("0A:0B:0C:0D:0E:0B"));
    radio.addKey(key, QStringLiteral("Chair L"), true);
    // The start-up inquiry finds nothing, so the chair can only come from the second one, which
    // the scan uses.
    radio.kit->queueInquiry(SimInquiryPlan{{}, 0, 0});
    radio.kit->queueInquiry(SimInquiryPlan{{key}, 0, 5000});
    const auto manager = KivoComms::KivoTransportManager::create(radio.task(), radio.linkClock);
    RecentDevicesModel model(manager, radio.clock);
    EXPECT_FALSE(model.findByAddress(QStringLiteral("0A:0B:0C:0D:0E:0B")));
    std::vector<std::pair<int, bool>> reports;
    // The inquiry's time passes while the progress is shown.
    model.scan([&](int percent, bool ok) {
        reports.emplace_back(percent, ok);
        // Three steps of 2000 pass the inquiry's 5000, so it ends by itself after a few reports.
        // The exact number is left open, between 2 and 6.
        if (percent < 100)
            radio.advance(2000);
    });
    ASSERT_GE(reports.size(), 2u);
    EXPECT_LE(reports.size(), 6u);
    // True here, in contrast to the bounded search, because the inquiry came to its own end.
    EXPECT_EQ(reports.back(), std::make_pair(100, true));
    const auto found = model.findByAddress(QStringLiteral("0a:0b:0c:0d:0e:0b"));
    ASSERT_TRUE(found);
    // The find joins the list with status 2, and entries of that status are not written, so the
    // settings remain empty.
    EXPECT_EQ(found->status(), 2);
    EXPECT_TRUE(storedArray().isEmpty());
    manager->shutdown();
}
