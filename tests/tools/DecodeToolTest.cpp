#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {
QStringList decodeArgs(const QString& typeAndPayload)
{
    return QStringList{QStringLiteral("decode")} + typeAndPayload.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

TEST(DecodeTool, PrintsTheKindStatusAndEveryField)
{
    const ToolResult r = runKivoTool(decodeArgs("3F 00 00 00 01 00 01 10 00 05 FF FF 80 00"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"type: 3F LDReplyStreams", "status: 0 Decoded", "time: 1", "count: 1",
                                      "values count: 1", "values[0].address: 16", "values[0].streamId: 5",
                                      "values[0].value: -0.5"}));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(DecodeTool, DecodesEachReplyAsItsRequestWouldHaveIt)
{
    struct Case {
        const char* args;
        int exitCode;
        QStringList someLines;
    };
    const Case cases[] = {
        {"11 07 01 02 03", 0, {"type: 11 HeartbeatReply", "power: 1", "gyroState: -1", "state.driveActive: 0"}},
        {"04 05 00 12 34 6B 3F FF FF F4", 0, {"entries[0].serial: 1048575", "entries[0].nameManagementSupported: 1"}},
        // Node and type of the version request come from bytes 0 and 1.
        {"06 05 04 01 00 00 00 2A FF FF FF FE", 0,
         {"requestType: 4", "hardwareParameters.parameters[0].id: 42", "hardwareParameters.parameters[0].value: -2"}},
        {"06 05", 1, {"status: 3 PayloadUnusable"}},
        // The tuning instance comes from the head bytes.
        {"3A 01 01 07 01", 0, {"tuningType: \"GyroTuning\"", "command: \"Start\"", "result: \"CannotStart\""}},
        {"3C 02 00 FF FE 80 00 04", 0, {"tuningType: \"SipAndPuff\"", "pressurePercentage: -1"}},
        {"3A 00 02 00", 1, {"status: 3 PayloadUnusable", "no tuning instance answers with these head bytes"}},
        {"0E 21 01", 1, {"status: 5 Refused", "acknowledge: 1"}},
        {"32 48 D1 59 E3 FF", 0, {"time: 305419896s 1023ms (2019-09-05T22:51:37.023Z)"}},
        {"2A 41 42 0A 1B 5C", 0, {"name: \"AB\\x0A\\x1B\\x5C\""}},
        {"54 02 05 02 07", 1, {"status: none (the payload's length rule yields no reply)"}},
        {"1B", 1, {"type: 1B ELUpload", "status: 3 PayloadUnusable"}},
        {"17 31 02", 0, {"requestType: 49", "statusCode: 2"}},
        {"06", 0, {"empty: 1"}},
        {"3F 00 00 00 01 00 01 10 00 05 7F FF FF FF", 0, {"values[0].value: 32767.99998"}},
        // Parameter store replies.
        {"21 01 00 01 00 00 05 00 00 00 2A", 0, {"type: 21 ReadParamsReply", "entries[0].id: 0x01000005", "entries[0].value: 42"}},
        {"21 01 31 01 80 00 01 00 02 41 42", 0, {"retryRequired: 1", "blobId: 0x01800001", "blobData: 41 42"}},
        {"21 02", 1, {"status: 3 PayloadUnusable"}},
        {"23 05 02", 0, {"type: 23 WriteParamsReply", "processed: 5", "statusCode: 2"}},
        {"4D 00 01", 0, {"type: 4D ParameterSearchReply", "moreToCome: 1", "parameters count: 0"}},
        {"4D 02 00 00 00 00 01 00 00 00 02", 1, {"status: none (the payload's length rule yields no reply)"}},
        // The bulk reads go through the SQL engine.
        {"56 00 01 00 00 05 00 00 00 2A 01 01 80 00 01 00 02 41 42 02 07 01 00 00 09 03 05 17 02", 0,
         {"scalars[0].value: 42", "blobs[0].data: 41 42", "failedObjects[0].key: 0x01000009",
          "failedNapiGroups[0].napiName: 23"}},
        {"61 00 01", 1, {"type: 61 QvkReadRegistersResponse", "status: 3 PayloadUnusable", "scalars count: 0"}},
        {"63 FA 01", 0, {"type: 63 QvkWriteRegistersResponse", "processed: 250", "statusCode: 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolResult r = runKivoTool(decodeArgs(QLatin1String(c.args)));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        for (const QString& line : c.someLines)
            EXPECT_TRUE(r.lines().contains(line)) << line.toStdString() << "\n" << r.out.toStdString();
        // A reply that does not decode also says so in one line on stderr.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), c.exitCode == 0 ? 0 : 1) << r.err.toStdString();
    }
}

TEST(DecodeTool, NeverPrintsCertificateBytes)
{
    const QString certificate = QStringLiteral("C3 ").repeated(112).trimmed();
    const ToolResult r = runKivoTool(decodeArgs(QStringLiteral("35 A1 B2 ") + certificate));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines(), (QStringList{"type: 35 ReadAccessCertificateReply", "status: 0 Decoded", "headerA: 161",
                                      "headerB: 178", "certificate size: 112"}));
    EXPECT_FALSE(r.out.contains(QLatin1String("C3")));
}

TEST(DecodeTool, BadArgumentsAreOneLineUsageErrors)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"decode"}, "missing reply type"},
        {{"decode", "11 12", "00"}, "reply type must be one byte"},
        {{"decode", "10", "00"}, "no reply of type 10"},
        {{"decode", "0x", "00"}, "reply type must be one byte"},
        {{"decode", "11", "0G"}, "payload is not hex bytes"},
        {{"decode", "11", "0"}, "payload is not hex bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectUsageError(runKivoTool(c.args), QLatin1String(c.message));
    }
}
