/*
 * Checks that a slot's setters signal real changes alone, and that its values can be reached by
 * property name, as views do.
 */
#include "KivoCommon/system/ChairConfigSlot.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Kivo::ChairConfigSlot;

TEST(ChairConfigSlot, SettersSignalOnlyAChange)
{
    // Starts with the very values set first below, so those two calls change nothing.
    ChairConfigSlot slot(3, true, QString());
    QSignalSpy empty(&slot, &ChairConfigSlot::isChairConfigSlotEmptyChanged);
    QSignalSpy name(&slot, &ChairConfigSlot::chairConfigSlotNameChanged);
    slot.setChairConfigSlotEmpty(true);
    slot.setChairConfigSlotName(QString());
    EXPECT_EQ(empty.count() + name.count(), 0);
    slot.setChairConfigSlotEmpty(false);
    slot.setChairConfigSlotName(QStringLiteral("Outdoor"));
    slot.setChairConfigSlotName(QStringLiteral("Outdoor"));
    ASSERT_EQ(empty.count(), 1);
    // The signal carries the new value as its first argument.
    EXPECT_FALSE(empty.first().first().toBool());
    ASSERT_EQ(name.count(), 1);
    EXPECT_EQ(name.first().first().toString(), QStringLiteral("Outdoor"));
}

TEST(ChairConfigSlot, PropertiesForTheViews)
{
    ChairConfigSlot slot(8, false, QStringLiteral("Indoor"));
    EXPECT_EQ(slot.property("chairConfigSlotID").toInt(), 8);
    EXPECT_FALSE(slot.property("isChairConfigSlotEmpty").toBool());
    EXPECT_EQ(slot.property("chairConfigSlotName").toString(), QStringLiteral("Indoor"));
    EXPECT_TRUE(slot.setProperty("chairConfigSlotName", QStringLiteral("Sport")));
    EXPECT_EQ(slot.chairConfigSlotName(), QStringLiteral("Sport"));
    // setProperty() returns false for a property that has no setter.
    EXPECT_FALSE(slot.setProperty("chairConfigSlotID", 2)); // constant
    EXPECT_TRUE(ChairConfigSlot::isValidSlot(1));
    // 0 and 9 lie just outside the range; slot 8, used above, is a real one.
    EXPECT_FALSE(ChairConfigSlot::isValidSlot(9));
    EXPECT_FALSE(ChairConfigSlot::isValidSlot(0));
}
