#pragma once

#include "simulator/ChairProfile.h"
#include "simulator/FirmwareWindow.h"
#include "simulator/ParameterStore.h"
#include "simulator/RegisterBank.h"
#include "simulator/TuningState.h"

#include "KivoCommon/CertificateCipherKey.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace KivoChairSim {

// Everything the simulated chair knows and changes while it runs: the live
// copy of its profile (mode, power, nodes, store, configurations, logs,
// statistics), its firmware window and what a link has asked so far.
// Not thread-safe; the chair's lock guards it.
struct ChairState
{
    explicit ChairState(ChairProfile initial)
        : chair(std::move(initial))
        , store(chair.store)
    {
        if (chair.registers)
            registers.emplace(*chair.registers);
    }

    // The profile's store is where the live store started.
    ChairProfile chair;
    ParameterStore store;
    // A register-family controller's registers; none for a chair of our own.
    std::optional<RegisterBank> registers;
    FirmwareWindow firmware;
    // The key that seals the certificate; the settings' key when empty.
    std::optional<CertificateCipherKey> certificateKey;
    std::string friendlyName;
    // Nodes whose angle sensors already answered "busy" on this link.
    std::set<uint8_t> angleSensorsAsked;
    // The streams of the running live-diagnostics session.
    std::vector<std::pair<uint8_t, uint16_t>> liveStreams;
    uint32_t liveTime = 0;
    // Values of the running parameter search not sent yet.
    std::vector<KivoComms::ParameterSearchReply::Entry> searchLeft;
    // A chair-configuration copy in progress: polls answered so far.
    int copyPolls = -1;
    // The tuning procedures: how they behave, which run since when.
    TuningState tuning;
    // The computer's time as the chair's clock sees it; the system clock
    // when empty (tests pin it).
    std::function<QDateTime()> wallClock;
    // So many tool-version replies from now on report the programming lock.
    int lockedToolVersionReplies = 0;
    // What the chair refused, newest last (also written to the log).
    std::vector<std::string> refusals;

    QDateTime utcNow() const { return wallClock ? wallClock() : QDateTime::currentDateTimeUtc(); }
    // Logs and keeps a refusal.
    void refuse(const std::string& reason);
};

} // namespace KivoChairSim
