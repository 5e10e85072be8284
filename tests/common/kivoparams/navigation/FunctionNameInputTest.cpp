#include "KivoCommon/kivoparams/navigation/FunctionNameInput.h"
#include "KivoCommon/qdx/ParameterDefinition.h"

#include <gtest/gtest.h>

TEST(FunctionNameInput, TheDefinitionsMaximumOrTheChairsLimit)
{
    Kivo::ParameterDefinition definition;
    EXPECT_EQ(Kivo::functionNameByteLimit(definition), 56);
    definition.maximum = Kivo::ScalarValue::fromDouble(10);
    EXPECT_EQ(Kivo::functionNameByteLimit(definition), 10);
    EXPECT_TRUE(Kivo::isAcceptableFunctionName(QByteArray(10, 'a'), definition));
    EXPECT_FALSE(Kivo::isAcceptableFunctionName(QByteArray(11, 'a'), definition));
    definition.maximum = Kivo::ScalarValue::fromDouble(200); // never above what the chair takes
    EXPECT_EQ(Kivo::functionNameByteLimit(definition), 56);
    definition.maximum = Kivo::ScalarValue::fromDouble(0);
    EXPECT_EQ(Kivo::functionNameByteLimit(definition), 56);
    EXPECT_TRUE(Kivo::isAcceptableFunctionName(QByteArray(), definition));
}
