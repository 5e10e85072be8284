/*
 * Gives QML its access to the parameter tree: it looks up nodes, makes list, enum, rule-term and
 * wrapper objects for them, and passes edits on. Reads go to m_mirror, a TreeSink rebuilt in
 * onParameterSetChanged from the System's tree source; edits go to m_parameterSet and do not touch
 * the mirror here. Enum and rule-term models are cached per uid and dropped by forgetNodeModels
 * when the mirror resets or the parameter set changes. Without a mirror, lookups fall back to
 * null, zero, a default or a blank wrapper.
 */
#include "gui/controller/ParameterModelController.h"

#include "gui/controller/ChannelEditChecks.h"
#include "gui/controller/NewFunctionData.h"
#include "gui/controller/NewFunctionModels.h"
#include "gui/controller/NodeProfile.h"
#include "gui/controller/ParameterEnumModel.h"
#include "gui/controller/ParameterRuleTermsModel.h"
#include "gui/tree/HiddenAndAccessLevelFilterProxy.h"
#include "gui/tree/ParameterListModel.h"
#include "gui/tree/SinglePropertyTreeNodeSinkWrapper.h"
#include "gui/tree/TreeNodeSink.h"
#include "gui/tree/TreeNodeSinkWrapper.h"
#include "gui/tree/TreeRoles.h"
#include "gui/tree/TreeSink.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/ParameterTreeRoles.h"
#include "KivoCommon/kivoparams/rules/RuleTermAction.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QStandardItemModel>

namespace {

using Role = Kivo::ParameterPropertyRole;

// Uids 0 (none) and 1 (a name of the root) never name an editable node.
constexpr uint FirstEditableUid = 2;

// The prefix sits above the low 24 bits, so baseId must fit into those: 0x800001 with prefix 1
// gives 0x1800001.
constexpr uint32_t qualifiedId(uint32_t baseId, uint32_t prefix)
{
    return baseId | (prefix << 24);
}

// The system name lives in one of two blobs, the program name in one.
constexpr uint32_t SystemNameId = 0x800001;
constexpr uint32_t OlderSystemNameId = 0x3FF080;
constexpr uint32_t ProgramNameId = 0x800004;

int ruleTermActionMetaType()
{
    static const int id = qRegisterMetaType<Kivo::RuleTermAction>("Kivo::RuleTermAction");
    return id;
}

// The accepted display types of a menu node's second menu, by its identifier.
std::vector<int> submenuTypes(int identifier, bool& hasSubmenu)
{
    // The flag, not the empty list, tells the caller that there is no submenu; only the default
    // case clears it.
    hasSubmenu = true;
    switch (identifier) {
    case CommonDefs::MetaProfileId_Custom_Functions:
        return {CommonDefs::TreeNodeDisplayType_Menu, CommonDefs::TreeNodeDisplayType_Profile,
                CommonDefs::TreeNodeDisplayType_Function};
    case CommonDefs::MetaProfileId_Custom_Modules: return {CommonDefs::TreeNodeDisplayType_Module};
    case CommonDefs::MetaProfileId_Seating_Motion: return {CommonDefs::TreeNodeDisplayType_Motion};
    case CommonDefs::MetaProfileId_Trigger_Angle: return {CommonDefs::TreeNodeDisplayType_TriggerAngle};
    case CommonDefs::MetaProfileId_Actuator_Positions: return {CommonDefs::TreeNodeDisplayType_Position};
    case CommonDefs::MetaProfileId_Chair_Angle: return {CommonDefs::TreeNodeDisplayType_ChairAngle};
    default: hasSubmenu = false; return {};
    }
}

} // namespace

ParameterModelController::ParameterModelController(QObject* parent)
    : QmlTypeBase(parent)
{
    ruleTermActionMetaType();
}

ParameterModelController::~ParameterModelController() = default;

std::shared_ptr<Kivo::TreeSource> ParameterModelController::currentTreeSource() const
{
    return m_system ? m_system->treeSource() : nullptr;
}

bool ParameterModelController::liveDiagnosticsSessionActive() const
{
    return m_kivoEngine && m_kivoEngine->isLiveDiagnosticsSessionActive();
}

void ParameterModelController::forgetNodeModels()
{
    // Models made for the old nodes are not handed out again; the views got
    // them, so they go on the next turn of the event loop.
    for (const auto& [uid, model] : m_enumModels)
        if (model)
            model->deleteLater();
    // The map entries are weak pointers, so a model that is already gone reads null and is
    // skipped.
    for (const auto& [uid, model] : m_ruleTermsModels)
        if (model)
            model->deleteLater();
    // With the maps empty, the next enumModel or ruleTermsModel call builds a model on the current
    // node.
    m_enumModels.clear();
    m_ruleTermsModels.clear();
}

void ParameterModelController::onMirrorReset()
{
    // Clear first: a view that asks again on controllerRefreshed must not get a model of an old
    // node.
    forgetNodeModels();
    emit controllerRefreshed();
}

void ParameterModelController::onParameterSetChanged()
{
    forgetNodeModels();
    // List models keep the old mirror alive; its resets are no longer the views' business.
    if (m_mirror)
        disconnect(m_mirror.get(), nullptr, this, nullptr);
    const std::shared_ptr<Kivo::TreeSource> source = currentTreeSource();
    // Without a source the mirror goes too, and node lookups return null until a later change
    // brings one.
    if (!source) {
        m_mirror.reset();
        return;
    }
    // The text is read from the old mirror before that is replaced, so a typed filter survives a
    // change of the set; after a time without a mirror it starts empty.
    const QString filter = m_mirror ? m_mirror->filterText() : QString();
    m_mirror = std::make_shared<TreeSink>(source.get(), filter);
    connect(m_mirror.get(), &TreeSink::reset, this, &ParameterModelController::onMirrorReset);
}

std::shared_ptr<TreeNodeSink> ParameterModelController::nodeOf(UID uid) const
{
    return m_mirror ? m_mirror->node(uid) : nullptr;
}

QVariant ParameterModelController::data(uint uid, const QString& rolename, const QVariant& defaultValue) const
{
    const std::shared_ptr<TreeNodeSink> node = nodeOf(uid);
    if (!node)
        return defaultValue;
    const QByteArray name = rolename.toUtf8();
    const QHash<int, QByteArray>& names = parameterTreeRoleNames();
    // The table maps role numbers to names, so finding a number by its name means scanning until
    // one matches.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() != name)
            continue;
        // Roles below FirstProperty are not mapped to a parameter property and give the default,
        // as do unknown names and properties without a valid value.
        if (it.key() < TreeRoles::FirstProperty)
            return defaultValue;
        const QVariant value = node->property(TreeRoles::roleToParameterProperty(it.key()));
        return value.isValid() ? value : defaultValue;
    }
    return defaultValue;
}

ParameterListModel* ParameterModelController::listModelOf(QObject* model)
{
    // Views hold the filter proxy, as listModel returns it, so the list has to be reached through
    // its source; any other object gives null.
    const auto* proxy = qobject_cast<HiddenAndAccessLevelFilterProxy*>(model);
    return proxy ? qobject_cast<ParameterListModel*>(proxy->sourceModel()) : nullptr;
}

uint ParameterModelController::parent(QObject* model, uint uid) const
{
    // The model only has to be a proxy over a parameter list; the answer itself comes from the
    // mirror, and 0 stands for no parent.
    if (!listModelOf(model))
        return 0;
    const std::shared_ptr<TreeNodeSink> node = nodeOf(uid);
    return node && node->parent() ? node->parent()->uid() : 0;
}

void ParameterModelController::setValue(uint uid, const QVariant& value)
{
    // The guard drops uids 0 and 1 and edits made while no set is held, without any notice to the
    // caller; the methods for minimum, default, maximum and single steps do the same.
    if (uid >= FirstEditableUid && m_parameterSet)
        m_parameterSet->setParameterValue(uid, value);
}

void ParameterModelController::setToMin(uint uid)
{
    if (uid >= FirstEditableUid && m_parameterSet)
        m_parameterSet->setToMin(uid);
}

void ParameterModelController::setToDefault(uint uid)
{
    if (uid >= FirstEditableUid && m_parameterSet)
        m_parameterSet->setToDefault(uid);
}

void ParameterModelController::setToMax(uint uid)
{
    if (uid >= FirstEditableUid && m_parameterSet)
        m_parameterSet->setToMax(uid);
}

void ParameterModelController::decrement(uint uid)
{
    if (uid >= FirstEditableUid && m_parameterSet)
        m_parameterSet->decrement(uid);
}

void ParameterModelController::increment(uint uid)
{
    if (uid >= FirstEditableUid && m_parameterSet)
        m_parameterSet->increment(uid);
}

// A rule edit travels as a parameter value: the set receives a RuleTermAction where other edits
// send a plain value.
void ParameterModelController::sendRuleTermAction(uint uid, const Kivo::RuleTermAction& action)
{
    // QVariant copies the action by its type id, so the caller's temporary may end after the call.
    setValue(uid, QVariant(ruleTermActionMetaType(), &action));
}

void ParameterModelController::setRuleTermListValue(uint uid, int whichList, int whichRuleTermIndex,
                                                    int selectedValueIndex)
{
    sendRuleTermAction(uid, {Kivo::RuleTermAction::ChooseTermEntry, whichRuleTermIndex, whichList, selectedValueIndex});
}

void ParameterModelController::setNewRuleTermListValue(uint uid, int whichList, int selectedValueIndex)
{
    sendRuleTermAction(uid, {Kivo::RuleTermAction::ChooseNewTermEntry, 0, whichList, selectedValueIndex});
}

void ParameterModelController::deleteRuleTerm(uint uid, int whichRuleTermIndex)
{
    sendRuleTermAction(uid, {Kivo::RuleTermAction::DeleteTerm, whichRuleTermIndex, 0, 0});
}

void ParameterModelController::addRuleTerm(uint uid)
{
    sendRuleTermAction(uid, {Kivo::RuleTermAction::AddNewTerm, 0, 0, 0});
}

void ParameterModelController::setAddRuleVisibility(uint uid, bool visible)
{
    sendRuleTermAction(uid,
                       {visible ? Kivo::RuleTermAction::ShowNewTerm : Kivo::RuleTermAction::HideNewTerm, 0, 0, 0});
}

void ParameterModelController::setCurrentSelection(QObject* model, uint uid)
{
    if (ParameterListModel* list = listModelOf(model))
        list->setCurrentSelection(uid);
}

QObject* ParameterModelController::enumModel(uint uid)
{
    const std::shared_ptr<TreeNodeSink> node = nodeOf(uid);
    if (!node)
        return nullptr;
    // Indexing creates an empty entry for a new uid. The same model is then returned on each call
    // until it is deleted or forgotten, after which the null pointer leads to a new one.
    QPointer<ParameterEnumModel>& slot = m_enumModels[uid];
    if (!slot)
        slot = new ParameterEnumModel(node.get(), this);
    return slot;
}

QAbstractItemModel* ParameterModelController::ruleTermsModel(uint uid)
{
    const std::shared_ptr<TreeNodeSink> node = nodeOf(uid);
    if (!node)
        return nullptr;
    QPointer<ParameterRuleTermsModel>& slot = m_ruleTermsModels[uid];
    if (!slot)
        slot = new ParameterRuleTermsModel(node.get(), this);
    return slot;
}

QObject* ParameterModelController::getNewFunctionDataObject(int purpose, uint UID)
{
    const std::shared_ptr<TreeNodeSink> node = nodeOf(UID);
    const std::optional<NodeProfile> profile = node ? NodeProfile::of(*node) : std::nullopt;
    const auto kind = Kivo::Purpose(purpose);
    // The set is passed on only while a System is held; without one there is no user input model.
    QStandardItemModel* userInputs
        = NewFunctionModels::userInputModel(m_system ? m_parameterSet : nullptr, profile, kind);
    if (m_parameterSet && Kivo::Napis::isFlexibleNavigationSystem(m_parameterSet->napiTable())) {
        QStandardItemModel* templates = node ? NewFunctionModels::templateModel(*node, kind) : nullptr;
        // With flexible navigation the new function needs a receiving profile. The two models have
        // no owner yet, so they are deleted here; either may be null.
        if (!profile) {
            delete userInputs;
            delete templates;
            return nullptr;
        }
        return new NewFunctionData(userInputs, templates, profile->name);
    }
    // Without flexible navigation a missing profile is no obstacle: the object then carries the
    // inputs alone.
    return new NewFunctionData(userInputs, nullptr, QString());
}

bool ParameterModelController::isPartOfAttendantProfile(uint UID) const
{
    const std::shared_ptr<TreeNodeSink> node = nodeOf(UID);
    const std::optional<NodeProfile> profile = node ? NodeProfile::of(*node) : std::nullopt;
    return profile && profile->prefix == NodeProfile::AttendantPrefix;
}

QObject* ParameterModelController::getSystemName() const
{
    // The result is never null: while there is no mirror the caller gets a blank wrapper.
    auto* wrapper = new TreeNodeSinkWrapper;
    if (!m_mirror)
        return wrapper;
    std::shared_ptr<TreeNodeSink> node = m_mirror->nodeByQualifiedId(qualifiedId(SystemNameId, 1));
    // The older id is tried only when the first is not in the tree.
    if (!node)
        node = m_mirror->nodeByQualifiedId(qualifiedId(OlderSystemNameId, 1));
    if (node) {
        wrapper->setNode(node);
    } else {
        // With no node to read from, a fixed name stands in, so the wrapper still carries a label.
        wrapper->setName(QStringLiteral("System Name"));
        wrapper->setDisplayvalue(QString());
        wrapper->setPlaceholdervalue(QString());
    }
    return wrapper;
}

QObject* ParameterModelController::getProgramName() const
{
    auto* wrapper = new TreeNodeSinkWrapper;
    if (!m_mirror)
        return wrapper;
    if (const std::shared_ptr<TreeNodeSink> node = m_mirror->nodeByQualifiedId(qualifiedId(ProgramNameId, 1))) {
        wrapper->setNode(node);
    } else {
        wrapper->setName(QStringLiteral("Program Name"));
        wrapper->setDisplayvalue(QString());
        wrapper->setPlaceholdervalue(QString());
    }
    return wrapper;
}

QObject* ParameterModelController::wrapper(uint baseId, uint prefix) const
{
    // There are two different empty results: a blank wrapper while no mirror is held, null when
    // the mirror does not know the id.
    if (!m_mirror)
        return new TreeNodeSinkWrapper;
    const std::shared_ptr<TreeNodeSink> node = m_mirror->nodeByQualifiedId(qualifiedId(baseId, prefix));
    if (!node)
        return nullptr;
    auto* wrapper = new TreeNodeSinkWrapper;
    wrapper->setNode(node);
    return wrapper;
}

QObject* ParameterModelController::wrapper(uint uid, const QString& rolename) const
{
    // Uid 0 names no node and gets a blank wrapper, while an unknown uid gives null.
    if (!m_mirror || uid == 0)
        return new SinglePropertyTreeNodeSinkWrapper;
    const std::shared_ptr<TreeNodeSink> node = m_mirror->node(uid);
    if (!node)
        return nullptr;
    auto* wrapper = new SinglePropertyTreeNodeSinkWrapper;
    wrapper->setNode(node, rolename.toUtf8());
    return wrapper;
}

QAbstractItemModel* ParameterModelController::listModel(UID parent, std::vector<int> acceptedTypes,
                                                        bool keepEmpty) const
{
    if (!m_mirror)
        return nullptr;
    // The proxy comes first because the list takes it as a constructor argument. It has no parent
    // and is handed out that way.
    auto* proxy = new HiddenAndAccessLevelFilterProxy;
    auto* list = new ParameterListModel(m_mirror, proxy);
    list->fill(parent, std::move(acceptedTypes));
    // The count is that of the list before the proxy filters it: a list whose rows the proxy would
    // all hide still counts as not empty.
    if (!keepEmpty && list->rowCount() == 0) {
        delete proxy;
        return nullptr;
    }
    // Attached after filling, so the proxy takes up a complete list.
    proxy->setSourceModel(list);
    return proxy;
}

QAbstractItemModel* ParameterModelController::getMenuModel() const
{
    // The last argument keeps an empty menu as a model rather than null.
    return listModel(ParameterListModel::rootAlias,
                     {CommonDefs::TreeNodeDisplayType_Menu, CommonDefs::TreeNodeDisplayType_CustomType}, true);
}

QAbstractItemModel* ParameterModelController::getSubmenuModel(uint parent) const
{
    const std::shared_ptr<TreeNodeSink> node = nodeOf(parent);
    if (!node)
        return nullptr;
    bool hasSubmenu = false;
    std::vector<int> types = submenuTypes(node->property(Role::Identifier).toInt(), hasSubmenu);
    return hasSubmenu ? listModel(parent, std::move(types), true) : nullptr;
}

QAbstractItemModel* ParameterModelController::getParameterModel(uint parent) const
{
    const std::shared_ptr<TreeNodeSink> node = nodeOf(parent);
    if (!node)
        return nullptr;
    // Stays empty for nodes other than the profiles node, which leaves the treatment to
    // ParameterListModel::fill.
    std::vector<int> types;
    if (node->property(Role::Identifier).toInt() == CommonDefs::MetaProfileId_Profiles)
        types = {CommonDefs::TreeNodeDisplayType_Profile, CommonDefs::TreeNodeDisplayType_Parameter};
    return listModel(parent, std::move(types), false);
}

uint ParameterModelController::firstSelectableUID(QObject* model) const
{
    const ParameterListModel* list = listModelOf(model);
    return list ? list->firstSelectableUid() : 0;
}

void ParameterModelController::setFilter(const QString& text)
{
    if (m_mirror)
        m_mirror->setFilter(text);
}

QObject* ParameterModelController::createMoveFunction(uint functionUID, uint positionUID)
{
    // This and the other create methods leave the work to the set; without one they return null.
    return m_parameterSet ? m_parameterSet->createMoveFunctionSequence(functionUID, positionUID) : nullptr;
}

QObject* ParameterModelController::createDeleteFunctionOrProfile(uint UID)
{
    return m_parameterSet ? m_parameterSet->createDeleteFunctionOrProfileSequence(UID) : nullptr;
}

QObject* ParameterModelController::createDuplicateFunction(uint functionUID)
{
    return m_parameterSet ? m_parameterSet->createDuplicateFunctionSequence(functionUID) : nullptr;
}

QObject* ParameterModelController::createAddFunction(uint positionUID, int purpose)
{
    return m_parameterSet ? m_parameterSet->createAddFunctionSequence(positionUID, Kivo::Purpose(purpose)) : nullptr;
}

QObject* ParameterModelController::createAddProfile(uint positionUID)
{
    return m_parameterSet ? m_parameterSet->createAddProfileSequence(positionUID) : nullptr;
}

QObject* ParameterModelController::createFunctionFromTemplate(uint positionUID)
{
    return m_parameterSet ? m_parameterSet->createFunctionFromTemplateSequence(positionUID) : nullptr;
}

bool ParameterModelController::hasForceToFunctionRuleForThisFunction(uint uid) const
{
    return m_parameterSet && m_parameterSet->hasForceToFunctionRuleForThisFunction(uid);
}

uint ParameterModelController::canAddChannel(uint section, uint accesslevel, bool hasAddableModules) const
{
    return ChannelEditChecks::addIssues(m_parameterSet.get(), section, accesslevel, hasAddableModules);
}

uint ParameterModelController::canAddChannel(uint section, uint accesslevel) const
{
    // With false for the modules flag, an OEM user asking about modules gets NO_MODULES_TO_ADD.
    return canAddChannel(section, accesslevel, false);
}

uint ParameterModelController::canDeleteChannel(int section, uint UID, uint accesslevel, uint sortOrderID) const
{
    return ChannelEditChecks::deleteIssues(m_parameterSet.get(), section, UID, accesslevel, sortOrderID);
}

uint ParameterModelController::canDeleteChannel(int section, uint UID, uint accesslevel) const
{
    // The filler value matches only a module whose sort order is -1. Asking about a module without
    // its sort order therefore ends in MODULE_DELETE_NOT_SUPPORTED for an OEM user, unless such a
    // module exists.
    return canDeleteChannel(section, UID, accesslevel, 0xFFFFFFFFu);
}

uint ParameterModelController::canUpdatePosition(uint UID) const
{
    // Checked before the set, so a running session is reported even when no set is held.
    if (liveDiagnosticsSessionActive())
        return CommonDefs::UpdatePositionIssues_LIVE_DIAGNOSTICS_SESSION_ACTIVE;
    return m_parameterSet ? uint(m_parameterSet->canUpdatePosition(UID)) : uint(CommonDefs::UpdatePositionIssues_NOT_SUPPORTED);
}
