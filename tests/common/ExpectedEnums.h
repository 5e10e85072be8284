#pragma once

#include <QMetaObject>

#include <vector>

// Expected enumerations of the enum holders, written out by hand, and a check
// of a holder's meta-object against them. Lists that both holders publish are
// kept here once.

struct ExpectedKey
{
    const char* key;
    int value;
};

struct ExpectedEnum
{
    const char* name; // the QMetaEnum's name (the flags type for a flag)
    bool isFlag;
    std::vector<ExpectedKey> keys;
};

// Every enum of the holder is expected, every key maps to its value, and no
// enum or key is left over.
void expectHolderMatches(const QMetaObject& holder, const std::vector<ExpectedEnum>& expected);

// Concatenation, for lists that continue one another.
std::vector<ExpectedKey> joined(std::vector<ExpectedKey> a, const std::vector<ExpectedKey>& b);

namespace expected {
const std::vector<ExpectedKey>& metaProfileIds();
const std::vector<ExpectedKey>& paramDisplayTypes();
const std::vector<ExpectedKey>& treeNodeDisplayTypes();
const std::vector<ExpectedKey>& addRemoveChannelTypes();
const std::vector<ExpectedKey>& dialogTypes();
const std::vector<ExpectedKey>& ldScreens();
const std::vector<ExpectedKey>& ldDataTypes();
const std::vector<ExpectedKey>& systemKinds();
} // namespace expected
