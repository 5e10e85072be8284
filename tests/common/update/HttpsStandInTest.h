#pragma once

#include "tests/common/update/UpdateStandIns.h"

#include <gtest/gtest.h>

#include <memory>

// A fixture for tests against the HTTPS update service: one stand-in for the
// whole suite, its CA trusted by HttpsGetter while each test runs. Runs on
// the test thread.
class HttpsStandInTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    void SetUp() override;
    void TearDown() override;

    static std::unique_ptr<HttpsStandIn> s_server;
};
