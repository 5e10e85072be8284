#pragma once

#include "KivoCommon/NapiData.h"
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"
#include "KivoCommon/qdx/RulePattern.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The remembered answers of the selection-tree, virtual-I/O and rule-pattern
// lookups of one KivoQDX reader. Filled on demand, never cleared: the
// metadata database does not change while it is open. Answers of failed
// queries are not kept (except by the one-entry pattern cache, which keeps
// whatever its blob gave). Per-role entries are indexed [0] inputs,
// [1] outputs.
//
// Thread affinity: none of its own; every read and write happens under the
// reader's metadata lock. Trees, once stored, are never replaced, so the
// pointers handed out stay valid for the life of the reader.
struct RulesCaches
{
    using Tree = std::unique_ptr<Kivo::VirtualIOSelectionNode>;

    Tree fullTree[2];
    // By the NAPI table's blob, compared as unsigned byte strings.
    std::map<QByteArray, Tree> napiTrees[2];
    // The childless root handed out (and not remembered as the answer) when
    // a tree cannot be read.
    Tree unreadableTree[2];

    std::map<uint16_t, bool> supportedActivation[2]; // true: event
    std::map<uint16_t, std::vector<KivoComms::Blobs::NapiData>> virtualIoNapis[2];
    std::map<uint16_t, std::optional<uint8_t>> virtualIoUserFunction[2];
    std::map<uint16_t, std::optional<Kivo::VirtualIOSelectionNodeData>> selectionNodeForVirtualIo[2]; // found ones only
    std::map<uint16_t, std::optional<KivoQdxRules::NapiChannel>> outputNodeNapiChannel; // by node id
    std::map<uint8_t, std::optional<uint16_t>> cioVirtualInputBaseId;                   // by prefix

    // rulePatterns keeps one entry: the last blob and its patterns. It starts
    // as the empty blob with no patterns.
    QByteArray lastPatternBlob;
    std::vector<KivoQdxRules::RulePattern> lastPatterns;

    // cioEventInputPrefixes keeps one entry too: the last blob whose query
    // ran and its prefixes (asked by every limit of a set while its rules
    // stay the same).
    bool hasCioEventInputPrefixes = false;
    QByteArray lastCioEventRules;
    std::vector<uint32_t> lastCioEventInputPrefixes;

    // ruleFunctionOutputUserFunctions keeps the user functions that the last
    // blob's force-function outputs name (asked by every navigation flag of a
    // set, one function at a time, while its rules stay the same).
    bool hasForcedUserFunctions = false;
    QByteArray lastForcedRules;
    std::vector<uint32_t> lastForcedUserFunctions;
};
