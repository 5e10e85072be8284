#pragma once

#include "gui/models/QmlTypeBase.h"

#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

class QAbstractItemModel;
class ParameterEnumModel;
class ParameterListModel;
class ParameterRuleTermsModel;
class TreeNodeSink;
class TreeSink;

namespace Kivo {
class TreeSource;
struct RuleTermAction;
}

// What one document window's parameter views ask for (QML id
// parameterController): the GUI-side mirror of the document's parameter
// tree, list models of its levels, wrappers of single nodes, enum and rule
// term models, the add-function data, navigation sequences and the checks
// that grey the add and delete buttons.
//
// Edits are handed to the current parameter set, which applies them on its
// own thread and refuses what the user may not change (a read-only
// parameter, one above the user's level); their effect comes back only
// through the mirror. Uids 0 (none) and 1 (the root) are never edited.
//
// Returned proxies, wrappers and NewFunctionData objects have no parent (QML
// takes them over); enum and rule-term models are children of the
// controller, one per uid until the mirror is rebuilt.
// Thread affinity: GUI thread. The set's queries it makes directly take the
// set's lock; navigation sequences are prepared on the set's thread.
class ParameterModelController : public QmlTypeBase
{
    Q_OBJECT

public:
    using UID = Kivo::TreeNodeSource::UID;

    explicit ParameterModelController(QObject* parent = nullptr);
    ~ParameterModelController() override;

    using QObject::parent;
    std::shared_ptr<TreeSink> mirror() const { return m_mirror; }

    Q_INVOKABLE QVariant data(uint uid, const QString& rolename, const QVariant& defaultValue) const;
    Q_INVOKABLE uint parent(QObject* model, uint uid) const;

    // Value edits (ignored for uids 0 and 1).
    Q_INVOKABLE void setValue(uint uid, const QVariant& value);
    Q_INVOKABLE void setToMin(uint uid);
    Q_INVOKABLE void setToDefault(uint uid);
    Q_INVOKABLE void setToMax(uint uid);
    Q_INVOKABLE void decrement(uint uid);
    Q_INVOKABLE void increment(uint uid);

    // Rule-cell edits; whichList is an Enums::RuleCellList value.
    Q_INVOKABLE void setRuleTermListValue(uint uid, int whichList, int whichRuleTermIndex, int selectedValueIndex);
    Q_INVOKABLE void setNewRuleTermListValue(uint uid, int whichList, int selectedValueIndex);
    Q_INVOKABLE void deleteRuleTerm(uint uid, int whichRuleTermIndex);
    Q_INVOKABLE void addRuleTerm(uint uid);
    Q_INVOKABLE void setAddRuleVisibility(uint uid, bool visible);

    Q_INVOKABLE void setCurrentSelection(QObject* model, uint uid);
    Q_INVOKABLE QObject* enumModel(uint uid);
    Q_INVOKABLE QAbstractItemModel* ruleTermsModel(uint uid);
    // purpose is an Enums::Purpose value.
    Q_INVOKABLE QObject* getNewFunctionDataObject(int purpose, uint UID);
    Q_INVOKABLE bool isPartOfAttendantProfile(uint UID) const;

    Q_INVOKABLE QObject* getSystemName() const;
    Q_INVOKABLE QObject* getProgramName() const;
    Q_INVOKABLE QObject* wrapper(uint baseId, uint prefix) const;
    Q_INVOKABLE QObject* wrapper(uint uid, const QString& rolename) const;

    Q_INVOKABLE QAbstractItemModel* getMenuModel() const;
    Q_INVOKABLE QAbstractItemModel* getSubmenuModel(uint parent) const;
    Q_INVOKABLE QAbstractItemModel* getParameterModel(uint parent) const;
    Q_INVOKABLE uint firstSelectableUID(QObject* model) const;
    Q_INVOKABLE void setFilter(const QString& text);

    // Navigation sequences (Kivo::NavTransactionSequence, owned by the
    // caller); null when the set offers no transaction for the request.
    Q_INVOKABLE QObject* createMoveFunction(uint functionUID, uint positionUID);
    Q_INVOKABLE QObject* createDeleteFunctionOrProfile(uint UID);
    Q_INVOKABLE QObject* createDuplicateFunction(uint functionUID);
    Q_INVOKABLE QObject* createAddFunction(uint positionUID, int purpose);
    Q_INVOKABLE QObject* createAddProfile(uint positionUID);
    Q_INVOKABLE QObject* createFunctionFromTemplate(uint positionUID);
    Q_INVOKABLE bool hasForceToFunctionRuleForThisFunction(uint uid) const;

    // CommonDefs::AddRemoveIssues and UpdatePositionIssues bits; section is
    // a TreeNodeDisplayType, accesslevel an Enums::Parameter_AccessLevel.
    Q_INVOKABLE uint canAddChannel(uint section, uint accesslevel, bool hasAddableModules) const;
    Q_INVOKABLE uint canAddChannel(uint section, uint accesslevel) const;
    Q_INVOKABLE uint canDeleteChannel(int section, uint UID, uint accesslevel, uint sortOrderID) const;
    Q_INVOKABLE uint canDeleteChannel(int section, uint UID, uint accesslevel) const;
    Q_INVOKABLE uint canUpdatePosition(uint UID) const;

signals:
    // The mirror was reset (its root arrived or was replaced): views rebuild
    // their models and wrappers.
    void controllerRefreshed();

protected:
    void onParameterSetChanged() override;
    // The tree the mirror follows: the held system's.
    virtual std::shared_ptr<Kivo::TreeSource> currentTreeSource() const;
    // Whether the engine holds a live-diagnostics session.
    virtual bool liveDiagnosticsSessionActive() const;

private:
    // A proxy over a new list model of parent's accepted descendants; null
    // without a mirror, and when keepEmpty is false and it has no rows.
    QAbstractItemModel* listModel(UID parent, std::vector<int> acceptedTypes, bool keepEmpty) const;
    // The list model behind a proxy made by listModel; null for anything else.
    static ParameterListModel* listModelOf(QObject* model);
    void sendRuleTermAction(uint uid, const Kivo::RuleTermAction& action);
    std::shared_ptr<TreeNodeSink> nodeOf(UID uid) const;
    // Every reset of the mirror makes new nodes: the choice lists and
    // rule-term rows of the old ones are dropped.
    void forgetNodeModels();
    void onMirrorReset();

    std::shared_ptr<TreeSink> m_mirror;
    std::map<UID, QPointer<ParameterEnumModel>> m_enumModels;
    std::map<UID, QPointer<ParameterRuleTermsModel>> m_ruleTermsModels;
};
