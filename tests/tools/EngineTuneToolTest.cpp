// kivo-tool engine tune on the shipped chair fitted for tuning
// (simulator/profiles/oem-chair.json: the key offers the interface, the power
// module carries NAPI 6, a gyro module on the bus, an OEM key): what each
// procedure prints and how it exits.
#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");

// The shipped chair fitted for tuning.
const QString TuningChair = QStringLiteral(KIVO_OEM_CHAIR_PROFILE);

} // namespace

TEST(EngineTuneTool, EachProcedurePrintsItsStatusAndResultsAndExitsAsItEnded)
{
    struct Case {
        QStringList args;
        int exitCode;
        QStringList out;
        QStringList err;
    };
    const Case cases[] = {
        {{"alc", "--for", "1"}, 0, {"m1Status InProgress", "m2Status InProgress"}, {"ALC M1 InProgress"}},
        // The stick goes round once every 2 s, polled every 100 ms: the
        // widest sample lies near full deflection (a loaded machine may
        // space the polls out, so not always at 100).
        {{"joystick", "--node", "2", "--for", "2", "--commit"}, 0, {"prefix 1", "forward >=80", "left >=80"},
         {"joystick X", "shaping values committed"}},
        // The sample metadata has no gyro result parameters: the calibration
        // runs to its end, then its results cannot be set.
        {{"gyro"}, 1, {"state CalibrationFinished", "turnDemandPerDps 1.5", "rotationalOffsetY -0.25"},
         {"gyro WaitingForUserInput", "gyro Decelerating", "(38)"}},
        {{"sip-and-puff"}, 1, {}, {"(47)"}},
        {{"joystick", "--node", "1"}, 1, {}, {"node 1 has no single joystick-shaping channel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(QStringList{"engine", "tune", Chair} + c.args + QStringList{"--profile", TuningChair},
                                         120000);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        for (const QString& line : c.out) {
            const int atLeast = line.indexOf(QLatin1String(" >="));
            if (atLeast < 0) {
                EXPECT_TRUE(r.lines().contains(line)) << line.toStdString() << "\n" << r.out.toStdString();
                continue;
            }
            // "name >=n": a "name <value>" line with value at least n.
            const QString name = line.left(atLeast);
            const double least = line.mid(atLeast + 3).toDouble();
            bool found = false;
            for (const QString& shown : r.lines()) {
                if (shown.startsWith(name + QLatin1Char(' '))) {
                    found = true;
                    EXPECT_GE(shown.mid(name.size() + 1).toDouble(), least) << shown.toStdString();
                }
            }
            EXPECT_TRUE(found) << name.toStdString() << "\n" << r.out.toStdString();
        }
        for (const QString& text : c.err)
            EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << "\n" << r.err.toStdString();
    }
}
