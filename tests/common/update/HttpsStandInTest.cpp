/*
 * Keeps one static server per suite; each SetUp checks that it is ready before handing its CA file
 * to HttpsGetter, and TearDown empties that path.
 */
#include "tests/common/update/HttpsStandInTest.h"

#include "KivoCommon/update/HttpsGetter.h"

std::unique_ptr<HttpsStandIn> HttpsStandInTest::s_server;

void HttpsStandInTest::SetUpTestSuite()
{
    s_server = std::make_unique<HttpsStandIn>();
}

void HttpsStandInTest::TearDownTestSuite()
{
    s_server.reset();
}

void HttpsStandInTest::SetUp()
{
    ASSERT_TRUE(s_server->isReady());
    HttpsGetter::setExtraCaFile(s_server->caFile());
}

void HttpsStandInTest::TearDown()
{
    HttpsGetter::setExtraCaFile(QString());
}
