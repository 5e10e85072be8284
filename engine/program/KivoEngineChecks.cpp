// The judgements made before a program goes to a chair and when one
// arrives: whether a document can be written to the connected chair, how
// well a set fits the chair's modules, whether it fits the chair's store,
// and in which state a set came.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_CIORules.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"

#include <QJsonValue>

using Kivo::WriteCompatibility;

namespace {

// ParameterSet::state(): the set holds invalid parameters.
constexpr uint32_t SetInvalidFlag = 2;

const QString CorruptProgram = QStringLiteral("the program is corrupt and cannot be written to the chair");
const QString InvalidProgram
    = QStringLiteral("the program is invalid, please correct any invalid parameters and try again");

// Puts a document's set into the remote system for as long as it lives, so
// that the set is judged against the connected modules; then the remote
// system has its own set again and the document's set its own system, also
// when the judgement in between throws.
class RemoteSetSwap
{
public:
    // Construction changes neither system. It remembers the set the remote holds at this moment,
    // so it has to run before install(); afterwards the remembered set would be the document's and
    // the destructor would put that one back.
    RemoteSetSwap(Kivo::System& remote, Kivo::System& document, std::shared_ptr<Kivo::ParameterSet> set)
        : m_remote(remote)
        , m_remoteSet(remote.parameterSet())
        , m_document(document)
        , m_set(std::move(set))
    {
    }
    ~RemoteSetSwap()
    {
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // process through std::terminate. A failed restore is logged and dropped instead.
        try {
            m_remote.setParameterSet(m_remoteSet);
            // If the document was given another set in the meantime, this set is no longer the
            // document's and its owner is left alone.
            if (m_document.parameterSet() == m_set) {
                // The owner goes back before validity is asked again, so that the question is put
                // against the document's own system. The answer itself is not needed here.
                m_set->setSystem(m_document.setOwner());
                (void)m_set->allParametersValid();
            }
        } catch (const std::exception& failure) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::checkWritable", 3588)
                                             << "restoring the chair's program failed:" << failure.what();
        }
    }
    RemoteSetSwap(const RemoteSetSwap&) = delete;
    RemoteSetSwap& operator=(const RemoteSetSwap&) = delete;

    // Kept apart from the constructor because a destructor runs only for a fully built object: if
    // this call throws, the remote still gets its own set back.
    void install() { m_remote.setParameterSet(m_set); }

private:
    Kivo::System& m_remote;
    const std::shared_ptr<Kivo::ParameterSet> m_remoteSet;
    Kivo::System& m_document;
    const std::shared_ptr<Kivo::ParameterSet> m_set;
};

} // namespace

// The verdict travels as the task result, while the return value says whether the question could
// be answered. A set with invalid parameters, or no connected chair, is therefore a succeeded
// task; a missing document or set is a failed one.
bool KivoEngine::checkWritable(size_t handle)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::checkWritable", 3560) << "checkWritable";
    const std::shared_ptr<Kivo::System> document = getSystem(static_cast<uint>(handle));
    if (!document) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::checkWritable", 3564) << "no current system";
        setTaskFailed();
        return false;
    }
    // Without a chair there is nothing to ask it: the answer is unknown.
    const std::shared_ptr<Kivo::System> remote = remoteSystem();
    if (!remote) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::checkWritable", 3571) << "not connected";
        setTaskResult(int(WriteCompatibility::Unknown));
        return taskSucceeded();
    }
    // Fetched before any judgement, and a failure ends the check here without setting a verdict.
    getNapiInfo();
    if (taskFailed())
        return false;
    const std::shared_ptr<Kivo::ParameterSet> set = document->parameterSet();
    if (!set) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::checkWritable", 3580) << "no program to write";
        setTaskFailed();
        return false;
    }

    WriteCompatibility::Type answer = WriteCompatibility::Unknown;
    // Being well formed is tested before parameter validity, and both verdicts come out as
    // ParametersInvalid here. checkPsetWriteCompatibility tells the two apart.
    if (set->firstWellFormednessIssue() != Kivo::ParameterSet::WellFormed::Ok) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::checkWritable", 3592) << CorruptProgram;
        answer = WriteCompatibility::ParametersInvalid;
    } else if (!set->allParametersValid()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::checkWritable", 3595) << InvalidProgram;
        answer = WriteCompatibility::ParametersInvalid;
    } else if (document == remote) {
        // The set already belongs to the connected system, so no swap is needed to judge it
        // against the chair's modules.
        answer = remote->parameterSetWriteCompatibility();
    } else {
        answer = remote->bestWriteCompatibility(set->napiTable());
        // The module table alone can rule a set out. The costlier swap is made just for the two
        // answers it can still change.
        if (answer == WriteCompatibility::Ok || answer == WriteCompatibility::Partial) {
            RemoteSetSwap swap(*remote, *document, set);
            swap.install();
            // Read while the set is installed in the remote. The flag is one bit of several: state
            // 3 (2 + 1) counts as invalid, state 1 does not. The swap ends with this block, before
            // the result is reported.
            if ((set->state() & SetInvalidFlag) != 0)
                answer = WriteCompatibility::ParametersInvalid;
        }
    }
    setTaskResult(int(answer));
    return taskSucceeded();
}

// Runs from the cheapest local questions to the one that needs a chair, and the first problem
// found is the answer. Unlike checkWritable, it neither installs the set in the remote system nor
// touches the task result.
WriteCompatibility::Type KivoEngine::checkPsetWriteCompatibility(std::shared_ptr<Kivo::ParameterSet> set)
{
    if (!set)
        return WriteCompatibility::Unknown;
    if (set->firstWellFormednessIssue() != Kivo::ParameterSet::WellFormed::Ok) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::checkPsetWriteCompatibility", 3617) << CorruptProgram;
        return WriteCompatibility::NotWellFormed;
    }
    if (!set->allParametersValid()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::checkPsetWriteCompatibility", 3621) << InvalidProgram;
        return WriteCompatibility::ParametersInvalid;
    }
    // Asked before the remote system is looked up, so a direct caller learns of an oversized set
    // even without a chair.
    if (isConfigOverSized(set))
        return WriteCompatibility::OversizedConfig;
    const std::shared_ptr<Kivo::System> remote = remoteSystem();
    if (!remote)
        return WriteCompatibility::Unknown;
    return remote->bestWriteCompatibility(set->napiTable());
}

// Here the chair comes first: without one the answer is Unknown, even for a set that the checks
// behind it would reject.
WriteCompatibility::Type KivoEngine::checkWriteCompatibility(size_t handle)
{
    const std::shared_ptr<Kivo::System> document = getSystem(static_cast<uint>(handle));
    const std::shared_ptr<Kivo::ParameterSet> set = document ? document->parameterSet() : nullptr;
    if (!set || !remoteSystem())
        return WriteCompatibility::Unknown;
    return checkPsetWriteCompatibility(set);
}

// The message is emitted in both cases, so a listener gets an answer every time; a handle without
// a set reports false.
void KivoEngine::checkIfConfigOversized(uint handle)
{
    const std::shared_ptr<Kivo::ParameterSet> set = parameterSet(handle);
    const bool oversized = set && isConfigOverSized(set);
    if (oversized)
        showNotification(CommonDefs::DialogType_Info, qtTrId("gui.error.config_too_big.title"),
                         qtTrId("gui.error.config_too_big"));
    emit cliTaskMessage(oversized);
}

bool KivoEngine::isConfigOverSized(std::shared_ptr<Kivo::ParameterSet> set)
{
    if (!set)
        return false;
    return storeSizeOverLimits(KivoQDX::instance().storeSize(set->napiTable().encode(), set->parameters()));
}

// Works on the computed sizes alone, without a set. Incomplete figures count as fitting.
bool KivoEngine::storeSizeOverLimits(const QJsonObject& size)
{
    if (size.size() < 2)
        return false;
    const QJsonValue entries = size.value(QStringLiteral("centralDirectoryCount"));
    const QJsonValue blocks = size.value(QStringLiteral("storeBlockCount"));
    qCDebug(logKivoCommon()).noquote() << kivoTag("KivoEngine::isConfigOverSized", 3702) << "KivoEngine::isConfigOverSized"
                                       << "centralDirectoryCount: " << entries.toDouble()
                                       << ", storeBlockCount: " << blocks.toDouble();
    if (entries.isUndefined() || blocks.isUndefined())
        return false;
    // Either limit is enough, and both are inclusive: exactly MaxDirectoryEntries entries still
    // fit, one more does not.
    return entries.toDouble() > MaxDirectoryEntries || blocks.toDouble() > MaxStoreBlocks;
}

// Reduces the set to plain facts and leaves the verdict to classifyConfiguration, together with
// the user's current access level and the set's invalid flag. No set means Ok, so callers must
// catch a missing set themselves, as open does.
ConfigurationLoadStatus KivoEngine::checkConfigurationStatus(const std::shared_ptr<Kivo::ParameterSet>& set) const
{
    if (!set)
        return ConfigurationLoadStatus::Ok;
    std::vector<ConfigurationParameterFacts> facts;
    facts.reserve(set->parameters().size());
    for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters()) {
        if (!parameter)
            continue;
        // The last field, the rule issues, starts empty and stays so for parameters that are not
        // rule blobs.
        ConfigurationParameterFacts entry{parameter->pid().baseId(), parameter->accessLevel(), parameter->validity(), {}};
        // qobject_cast gives null for another kind of parameter, so this doubles as the kind test.
        if (const auto* rules = qobject_cast<const Kivo::Parameter_Blob_CIORules*>(parameter.get()))
            entry.ruleIssues = rules->issues();
        facts.push_back(std::move(entry));
    }
    return classifyConfiguration(facts, AccessLevels::instance()->currentAccessLevel(),
                                 (set->state() & SetInvalidFlag) != 0);
}
