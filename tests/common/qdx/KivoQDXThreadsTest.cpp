#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/sqlext/RulesFixtures.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// The GUI and the engine thread share one reader: prepared statements under
// the metadata lock, private statements beside them.
TEST(QdxThreads, ConcurrentLookupsOnOneConnectionGiveConsistentAnswers)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    KivoQDX qdx(KivoTest::sampleQdxPath());
    ASSERT_TRUE(qdx.isOpen());
    // The answer of one thread alone, so the sample can grow without this test.
    KivoQDX::Rows alone;
    ASSERT_EQ(qdx.sqlQuery(QStringLiteral("SELECT count(*) AS n FROM napi"), alone), KivoQDX::OK);
    const int napis = alone.value(0).value(QStringLiteral("n")).toInt();
    ASSERT_GT(napis, 0);
    // Two rules blobs taken in turn, so the answers kept for one are looked
    // up while another thread keeps those of the other.
    using namespace RulesFixtures;
    const QByteArray forcesThree = blobOf(model({andRule(29955, {plain(261)})}));
    const QByteArray horn = blobOf(model({andRule(35, {plain(1024), plain(9999)})})); // 9999: no such input
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 150; ++i) {
                switch ((i + t) % 8) {
                case 4:
                    wrong += qdx.channelName(8, 1) != QLatin1String("Input/output 1")
                        || qdx.metaProfileName(461901) != QLatin1String("Home");
                    break;
                case 5:
                    wrong += !qdx.ruleFunctionOutputUserFunctions(forcesThree, 3)
                        || qdx.ruleFunctionOutputUserFunctions(horn, 3);
                    break;
                case 6:
                    wrong += qdx.runRulesValidationCheck_validInputIds(forcesThree) != KivoQDX::OK;
                    break;
                case 7:
                    wrong += qdx.runRulesValidationCheck_uniqueLinkOutputs(horn) != KivoQDX::OK;
                    break;
                case 0:
                    wrong += qdx.translate(QStringLiteral("qdx.test.greeting")) != QLatin1String("Hello");
                    break;
                case 1:
                    wrong += qdx.enumItems(209).size() != 7;
                    break;
                case 2: {
                    KivoQDX::Rows rows;
                    wrong += qdx.sqlQuery(QStringLiteral("SELECT count(*) AS n FROM napi"), rows) != KivoQDX::OK
                        || rows.value(0).value(QStringLiteral("n")).toInt() != napis;
                    break;
                }
                default:
                    wrong += qdx.parameterName(10) != QLatin1String("Forward speed");
                    break;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
