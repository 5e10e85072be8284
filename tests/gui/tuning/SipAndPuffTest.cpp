// The sip-and-puff view type: thresholds loaded from the document's program
// (rounded halves away from zero), the defaults without one, the setters
// writing into the program, and the live records from the engine's signal.
#include "tests/gui/window/TuningDocuments.h"

#include "gui/tuning/SipAndPuff.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Record = KivoComms::ChairTuning::SipAndPuffStatusData;

// Lists minimum, value, maximum. The documents' rows below use minimum, maximum, value, so the
// numbers cannot be copied across in the same order.
struct Thresholds
{
    int min;
    int value;
    int max;
};

Thresholds softPuff(const SipAndPuff& s)
{
    return {s.softPuffMinPercentage(), s.softPuffPercentage(), s.softPuffMaxPercentage()};
}
Thresholds hardPuff(const SipAndPuff& s)
{
    return {s.hardPuffMinPercentage(), s.hardPuffPercentage(), s.hardPuffMaxPercentage()};
}
Thresholds softSip(const SipAndPuff& s)
{
    return {s.softSipMinPercentage(), s.softSipPercentage(), s.softSipMaxPercentage()};
}
Thresholds hardSip(const SipAndPuff& s)
{
    return {s.hardSipMinPercentage(), s.hardSipPercentage(), s.hardSipMaxPercentage()};
}

// The checks are not fatal, so one wrong threshold does not hide the other two.
void expectThresholds(const Thresholds& actual, const Thresholds& expected)
{
    EXPECT_EQ(actual.min, expected.min);
    EXPECT_EQ(actual.value, expected.value);
    EXPECT_EQ(actual.max, expected.max);
}

// Reads the parameter from the document itself and bypasses the view, so it shows what a setter
// really wrote. A missing parameter gives -1.0, which matches none of the expected percentages.
double programValue(const Kivo::System& document, uint32_t baseId)
{
    const std::shared_ptr<Kivo::Parameter> parameter = tuningParameter(document, baseId, SipAndPuff::ThresholdPrefix);
    return parameter ? Kivo::Parameter::toDisplayDouble(parameter.get(), parameter->wordValue()) : -1.0;
}

} // namespace

TEST(SipAndPuff, WithoutAProgramTheBuiltInThresholdsStayAndTheSettersDoNothing)
{
    SipAndPuff view;
    expectThresholds(softPuff(view), {5, 30, 95});
    expectThresholds(hardPuff(view), {5, 70, 95});
    expectThresholds(softSip(view), {5, 30, 95});
    expectThresholds(hardSip(view), {5, 90, 95});
    // There is neither an engine nor a handle, so these calls have no parameter to write to and
    // must leave the defaults in place.
    view.setSoftPuffPercentage(40);
    view.setHardSipPercentage(10);
    EXPECT_EQ(view.softPuffPercentage(), 30);
    EXPECT_EQ(view.hardSipPercentage(), 90);
    EXPECT_EQ(view.pressurePercentage(), 0);
    EXPECT_EQ(view.state(), 0);
}

TEST(SipAndPuff, ThresholdsComeFromTheProgramRoundedHalvesAwayFromZero)
{
    KivoEngine engine; // never started: its documents only
    // Minimum, maximum and value are each rounded: hard puff turns 40.5, 94.5 and 72.5 into 41, 95
    // and 73, where rounding ties to even would give 40, 94 and 72. Soft puff goes down from 4.4
    // to 4 and from 20.49 to 20.
    const std::shared_ptr<Kivo::System> document = tuningDocument({
        {SipAndPuff::HardPuffId, 9, 40.5, 94.5, 72.5, "Hard puff"},
        {SipAndPuff::SoftPuffId, 9, 4.4, 60.0, 20.49, "Soft puff"},
        {SipAndPuff::SoftSipId, 9, 10.0, 80.0, 25.0, "Soft sip"},
        // At another prefix: not a threshold, the default stays.
        {SipAndPuff::HardSipId, 1, 50.0, 60.0, 55.0, "Elsewhere"},
    });
    engine.addDocument(document);
    SipAndPuff view;
    view.set_kivoEngine(&engine);
    view.set_handle(int(document->handle()));
    expectThresholds(hardPuff(view), {41, 73, 95});
    expectThresholds(softPuff(view), {4, 20, 60});
    expectThresholds(softSip(view), {10, 25, 80});
    // The only hard sip row is at prefix 1, so its 50, 55 and 60 must not appear here.
    expectThresholds(hardSip(view), {5, 90, 95});
}

TEST(SipAndPuff, SettersWriteTheThresholdIntoTheProgramAndANewSetReloads)
{
    KivoEngine engine;
    const std::shared_ptr<Kivo::System> document = tuningDocument({
        {SipAndPuff::SoftSipId, 9, 5.0, 95.0, 30.0, "Soft sip"},
        {SipAndPuff::SoftPuffId, 9, 5.0, 95.0, 30.0, "Soft puff"},
        {SipAndPuff::HardPuffId, 9, 5.0, 95.0, 70.0, "Hard puff"},
        {SipAndPuff::HardSipId, 9, 5.0, 95.0, 90.0, "Hard sip"},
    });
    engine.addDocument(document);
    SipAndPuff view;
    // Handle first and engine second, the reverse of the test above: the view has to find its
    // document in either order.
    view.set_handle(int(document->handle()));
    view.set_kivoEngine(&engine);

    QSignalSpy softPuffChanged(&view, &SipAndPuff::softPuffPercentageChanged);
    view.setSoftPuffPercentage(35);
    view.setHardPuffPercentage(75);
    view.setSoftSipPercentage(20);
    view.setHardSipPercentage(85);
    // Gives any queued reaction the chance to run, so the unchanged 30 below is not just an update
    // that is still waiting.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(programValue(*document, SipAndPuff::SoftPuffId), 35.0);
    EXPECT_DOUBLE_EQ(programValue(*document, SipAndPuff::HardPuffId), 75.0);
    EXPECT_DOUBLE_EQ(programValue(*document, SipAndPuff::SoftSipId), 20.0);
    EXPECT_DOUBLE_EQ(programValue(*document, SipAndPuff::HardSipId), 85.0);
    EXPECT_EQ(view.softPuffPercentage(), 30) << "the setters leave the properties to a reload";
    EXPECT_EQ(softPuffChanged.count(), 0);

    // This signal makes the view read the program again, and only now do the written 35 and 85
    // reach its properties.
    emit document->parameterSetChanged(); // the set fetched again
    QCoreApplication::processEvents();
    EXPECT_EQ(view.softPuffPercentage(), 35);
    EXPECT_EQ(view.hardSipPercentage(), 85);
}

TEST(SipAndPuff, LiveRecordsFromTheEngineAnnounceOnlyChanges)
{
    KivoEngine engine;
    SipAndPuff view;
    view.set_kivoEngine(&engine);
    QSignalSpy pressure(&view, &SipAndPuff::pressurePercentageChanged);
    QSignalSpy state(&view, &SipAndPuff::stateChanged);
    // Each record is pressure, then state, and both start at 0. The pressure goes 0, 40, -30,
    // which is two changes; the state goes 0, 2, 1, 3, which is three. The repeated record
    // announces nothing, and the last one announces only the state.
    const Record records[] = {{40, 2}, {40, 2}, {-30, 1}, {-30, 3}};
    for (const Record& r : records)
        emit engine.sipAndPuffStatusDataChanged(r);
    // Same thread here: the unique connection is direct (queued across threads).
    EXPECT_EQ(view.pressurePercentage(), -30);
    EXPECT_EQ(view.state(), 3);
    EXPECT_EQ(pressure.count(), 2);
    EXPECT_EQ(state.count(), 3);
}
