#include "KivoCommon/update/UpdateFileTarget.h"

#include "tests/common/update/UpdateTestCore.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

TEST(UpdateFileTarget, NameIsTheDecodedLastSegment)
{
    const struct
    {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://127.0.0.1/KIVO/qdx.db", "qdx.db"},
        {"https://127.0.0.1/KIVO/Power%20module%20A%201.2.kfiz", "Power module A 1.2.kfiz"},
        {"https://127.0.0.1/KIVO/..%2Fqdx.db", "../qdx.db"},
        {"https://127.0.0.1/KIVO/..%252Fqdx.db", "..%2Fqdx.db"},
        {"https://127.0.0.1/KIVO/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UpdateFileTarget::fileNameFromUrl(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.name));
    }
}

TEST(UpdateFileTarget, AcceptsOnlyPlainNamesWithKnownSuffixes)
{
    const struct
    {
        const char* name;
        bool accepted;
    } cases[] = {
        {"qdx.db", true},
        {"restrictions.oem", true},
        {"Setup (2025.3.0.0)+x.msi", true},
        {"Power module A_1-2.kfiz", true},
        {"../qdx.db", false},
        {"..%2Fqdx.db", false},
        {"sub/qdx.db", false},
        {"..", false},
        {".", false},
        {"", false},
        {".db", false},
        {"qdx.DB", false},
        {"qdx.db.sh", false},
        {"setup.exe", false},
        {"q\xc3\xa4.db", false},
        {"qdx\n.db", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateFileTarget::isAcceptedName(QString::fromUtf8(c.name)), c.accepted);
    }
}

TEST(UpdateFileTarget, FolderFollowsTheSuffix)
{
    UpdateTestCore core;
    const UpdateFileTarget target(core);
    QString folder;
    ASSERT_TRUE(target.folderFor(QStringLiteral("a.kfiz"), folder));
    EXPECT_EQ(folder, core.firmwareDirectory());
    ASSERT_TRUE(target.folderFor(QStringLiteral("qdx.db"), folder));
    EXPECT_EQ(folder, core.dataDirectory());
    ASSERT_TRUE(target.folderFor(QStringLiteral("restrictions.oem"), folder));
    EXPECT_EQ(folder, core.dataDirectory());
    ASSERT_TRUE(target.folderFor(QStringLiteral("setup.msi"), folder));
    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_FALSE(target.folderFor(QStringLiteral("notes.txt"), folder));

    EXPECT_EQ(target.localPathFor(QStringLiteral("qdx.db")), QDir(core.dataDirectory()).canonicalPath() + "/qdx.db");
    EXPECT_TRUE(target.localPathFor(QStringLiteral("../qdx.db")).isEmpty());
}

} // namespace
