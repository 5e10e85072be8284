/*
 * Keeps one shaping value for each of four stick directions, loaded from the parameter set and
 * changed by records or by the user's nudges. The first record only triggers loading and sets
 * ready; later ones pass their deflections to recordDeflection, after a reload if the prefix has
 * changed. A quadrant's initialValue flag decides whether a deflection replaces its value or has
 * to exceed it. The list model is told of changes through emitRowsChanged.
 */
#include "gui/tuning/JoystickShaping.h"

#include "gui/tuning/JoystickShapingParameterListModel.h"
#include "gui/tuning/TuningValues.h"

#include "engine/core/KivoEngine.h"
#include "engine/core/QueueItem.h"
#include "engine/core/QueueOptions.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <QQmlEngine>

namespace {

// What a record can alter. Name, id and minimum are left out because only loadQuadrant writes
// them.
const QVector<int> RecordRoles{JoystickShaping::ValueRole, JoystickShaping::InitialValueRole,
                               JoystickShaping::ActiveDeflectionRole, JoystickShaping::IncreaseEnabledRole,
                               JoystickShaping::DecreaseEnabledRole};
// A nudge leaves activeDeflection alone, so that role is missing here.
const QVector<int> OffsetRoles{JoystickShaping::ValueRole, JoystickShaping::InitialValueRole,
                               JoystickShaping::IncreaseEnabledRole, JoystickShaping::DecreaseEnabledRole};

} // namespace

// The model gets a pointer back to this object. m_model is the last member, so the quadrants exist
// before it is made and outlive it.
JoystickShaping::JoystickShaping(QObject* parent)
    : QmlTypeBase(parent)
    , m_model(std::make_unique<JoystickShapingParameterListModel>(this))
{
    KivoComms::ChairTuning::registerStatusMetaTypes();
}

// Defined here because the unique_ptr needs the model's complete type to delete it, and the class
// header only forward-declares it.
JoystickShaping::~JoystickShaping() = default;

const JoystickShaping::ShapingQuadrant* JoystickShaping::quadrantOfRow(int row) const
{
    switch (row) {
    case Forward:
        return &m_forwardQuadrant;
    case Backward:
        return &m_reverseQuadrant;
    case Left:
        return &m_leftQuadrant;
    case Right:
        return &m_rightQuadrant;
    default:
        return nullptr;
    }
}

JoystickShaping::ShapingQuadrant* JoystickShaping::quadrantOfId(int id)
{
    switch (id) {
    case int(ForwardId):
        return &m_forwardQuadrant;
    case int(ReverseId):
        return &m_reverseQuadrant;
    case int(LeftId):
        return &m_leftQuadrant;
    case int(RightId):
        return &m_rightQuadrant;
    default:
        return nullptr;
    }
}

void JoystickShaping::onEngineChanged()
{
    // UniqueConnection makes Qt refuse a second identical connection, so a repeated call does not
    // double the records.
    if (m_kivoEngine)
        connect(m_kivoEngine, &KivoEngine::joystickShapingStatusDataChanged, this,
                &JoystickShaping::onJoystickShapingStatusDataChanged, Qt::UniqueConnection);
}

void JoystickShaping::loadQuadrant(ShapingQuadrant& quadrant, uint32_t baseId)
{
    // The prefix is part of the id, so the same base id can find another parameter once the prefix
    // changes. If none is found, the quadrant keeps what it held.
    const std::shared_ptr<Kivo::Parameter> parameter = m_parameterSet->findParameter(Kivo::PId(baseId, m_prefix, false));
    if (!parameter)
        return;
    quadrant.activeDeflection = false;
    // The displayed value as a number: its display text follows the user's
    // locale and does not convert back.
    quadrant.value = Kivo::Parameter::toDisplayDouble(parameter.get(), parameter->wordValue());
    // The limit from the definition: the property cache is the engine's to
    // rewrite while this runs on the GUI thread.
    quadrant.minValue = Kivo::Parameter::toDisplayDouble(parameter.get(), parameter->metaData().minimum);
    quadrant.initialValue = true;
    quadrant.name = parameter->name();
    quadrant.pid = baseId;
}

void JoystickShaping::reset()
{
    if (!m_parameterSet)
        return;
    setParametersChanged(false);
    loadQuadrant(m_leftQuadrant, LeftId);
    loadQuadrant(m_rightQuadrant, RightId);
    loadQuadrant(m_forwardQuadrant, ForwardId);
    loadQuadrant(m_reverseQuadrant, ReverseId);
    setCalLeft(m_leftQuadrant.value);
    setCalRight(m_rightQuadrant.value);
    setCalForward(m_forwardQuadrant.value);
    setCalReverse(m_reverseQuadrant.value);
    // No roles are named, since a load can alter name, id and minimum as well as the values.
    emitRowsChanged({});
}

void JoystickShaping::commit()
{
    qCDebug(logMain()).noquote() << kivoTag("JoystickShaping::commit", __LINE__);
    if (!m_kivoEngine)
        return;
    const uint8_t prefix = m_prefix;
    // The values are positional after the prefix: left, right, forward, reverse, which is not the
    // order of Rows.
    m_kivoEngine->enqueue(QueueItem::make(QStringLiteral("commitJoystickShapingResults"), QueuePriority::DEFAULT,
                                          QueueNotify::MUTE, prefix, m_leftQuadrant.value, m_rightQuadrant.value,
                                          m_forwardQuadrant.value, m_reverseQuadrant.value),
                          false);
}

QObject* JoystickShaping::parameterListModel()
{
    // QML may take ownership of a QObject returned from an invokable, and its garbage collector
    // would then delete what m_model also deletes.
    QQmlEngine::setObjectOwnership(m_model.get(), QQmlEngine::CppOwnership);
    return m_model.get();
}

// d is a magnitude, so callers negate left and reverse. With a minimum of 20 and a loaded value of
// 80, 15 changes nothing, 50 replaces the 80, 40 then keeps 50 but marks the direction active, and
// 60 raises it to 60.
double JoystickShaping::recordDeflection(ShapingQuadrant& quadrant, double d)
{
    if (d < quadrant.minValue)
        return quadrant.value;
    quadrant.activeDeflection = true;
    if (quadrant.initialValue) {
        // The first deflection past the minimum replaces the loaded value.
        quadrant.initialValue = false;
        quadrant.value = d;
    } else if (d > quadrant.value) {
        quadrant.value = d;
    }
    return quadrant.value;
}

void JoystickShaping::onJoystickShapingStatusDataChanged(KivoComms::ChairTuning::JoystickShapingStatusData data)
{
    setJoystickX(data.joystickX);
    setJoystickY(data.joystickY);
    // The new prefix must be stored before reset, because loadQuadrant looks parameters up by it.
    if (data.prefix != m_prefix) {
        qCDebug(logMain()).noquote() << kivoTag("JoystickShaping::onJoystickShapingStatusDataChanged", __LINE__)
                                     << "updated joystick shaping prefix to" << data.prefix;
        m_prefix = data.prefix;
        reset();
    }
    // Returning early keeps the first record's stick position out of the values just loaded.
    if (!m_firstRecordSeen) {
        m_firstRecordSeen = true;
        reset();
        setReady(true);
        return;
    }
    // Cleared for all four first, so only directions this record deflects end up active, at most
    // one per axis.
    for (ShapingQuadrant* quadrant : {&m_leftQuadrant, &m_rightQuadrant, &m_forwardQuadrant, &m_reverseQuadrant})
        quadrant->activeDeflection = false;
    if (m_joystickX < 0)
        setCalLeft(recordDeflection(m_leftQuadrant, -m_joystickX));
    else if (m_joystickX > 0)
        setCalRight(recordDeflection(m_rightQuadrant, m_joystickX));
    if (m_joystickY < 0)
        setCalReverse(recordDeflection(m_reverseQuadrant, -m_joystickY));
    else if (m_joystickY > 0)
        setCalForward(recordDeflection(m_forwardQuadrant, m_joystickY));
    setParametersChanged(!allInitial());
    emitRowsChanged(RecordRoles);
}

void JoystickShaping::offsetParameter(int id, double amount)
{
    if (ShapingQuadrant* quadrant = quadrantOfId(id)) {
        double next = quadrant->value + amount;
        if (next > MaximumValue)
            next = MaximumValue;
        else if (next < quadrant->minValue)
            next = quadrant->minValue;
        // A nudge against a limit already reached leaves initialValue set: 100 plus 5 is held at
        // 100. After a real change, a deflection has to exceed the nudged value to replace it.
        if (next != quadrant->value)
            quadrant->initialValue = false;
        quadrant->value = next;
    }
    setParametersChanged(true);
    emitRowsChanged(OffsetRoles);
}

bool JoystickShaping::allInitial() const
{
    return m_leftQuadrant.initialValue && m_rightQuadrant.initialValue && m_forwardQuadrant.initialValue
           && m_reverseQuadrant.initialValue;
}

void JoystickShaping::emitRowsChanged(const QVector<int>& roles)
{
    m_model->announceRowsChanged(roles);
}

#define SHAPING_DOUBLE_SETTER(setter, member, signal)                                                               \
    void JoystickShaping::setter(double value)                                                                      \
    {                                                                                                               \
        if (!TuningValues::doubleChanges(member, value))                                                            \
            return;                                                                                                 \
        member = value;                                                                                             \
        emit signal(value);                                                                                         \
    }
SHAPING_DOUBLE_SETTER(setJoystickX, m_joystickX, joystickXChanged)
SHAPING_DOUBLE_SETTER(setJoystickY, m_joystickY, joystickYChanged)
SHAPING_DOUBLE_SETTER(setCalLeft, m_calLeft, joystickCalLeftChanged)
SHAPING_DOUBLE_SETTER(setCalRight, m_calRight, joystickCalRightChanged)
SHAPING_DOUBLE_SETTER(setCalForward, m_calForward, joystickCalForwardChanged)
SHAPING_DOUBLE_SETTER(setCalReverse, m_calReverse, joystickCalReverseChanged)
#undef SHAPING_DOUBLE_SETTER

void JoystickShaping::setReady(bool value)
{
    // The only call passes true, at the first record, so readyChanged fires at most once per
    // object.
    if (value == m_ready)
        return;
    m_ready = value;
    emit readyChanged(value);
}

void JoystickShaping::setParametersChanged(bool value)
{
    if (value == m_parametersChanged)
        return;
    m_parametersChanged = value;
    emit parametersChangedChanged(value);
}
