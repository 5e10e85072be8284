#pragma once

#include "gui/models/QmlTypeBase.h"

#include "comms/messages/ChairTuningMessages.h"

#include <QString>

#include <cstdint>
#include <memory>

class JoystickShapingParameterListModel;

// Joystick shaping of one joystick: the chair streams the stick's position,
// the largest deflection per direction past the parameter's minimum becomes
// that direction's shaping value (the first one replaces the value loaded
// from the program), the user may nudge each value, and commit hands the
// four values to the engine, which writes them into the chair's program.
// The quadrants are loaded from the program at the first record, at a new
// prefix and on reset, not when the document's parameter set changes.
//
// Thread affinity: GUI thread, with its list model. Records arrive queued
// from the link's worker through the engine's signal; commit only enqueues.
class JoystickShaping : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(double joystickX READ joystickX NOTIFY joystickXChanged)
    Q_PROPERTY(double joystickY READ joystickY NOTIFY joystickYChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool parametersChanged READ parametersChanged NOTIFY parametersChangedChanged)
    Q_PROPERTY(double joystickCalLeft READ joystickCalLeft NOTIFY joystickCalLeftChanged)
    Q_PROPERTY(double joystickCalRight READ joystickCalRight NOTIFY joystickCalRightChanged)
    Q_PROPERTY(double joystickCalForward READ joystickCalForward NOTIFY joystickCalForwardChanged)
    Q_PROPERTY(double joystickCalReverse READ joystickCalReverse NOTIFY joystickCalReverseChanged)

public:
    enum UserRoles {
        NameRole = 256,
        ValueRole = 257,
        PidRole = 258,
        InitialValueRole = 259,
        ActiveDeflectionRole = 260,
        IncreaseEnabledRole = 261,
        DecreaseEnabledRole = 262,
        MinValueRole = 263,
    };
    Q_ENUM(UserRoles)

    enum Rows {
        Forward = 0,
        Backward = 1,
        Left = 2,
        Right = 3,
        Count = 4,
    };
    Q_ENUM(Rows)

    // One direction's shaping value and the parameter it comes from.
    struct ShapingQuadrant
    {
        double value = 0.0;
        double minValue = 0.0;
        // The value is still the one loaded from the program.
        bool initialValue = true;
        // The last record deflected the stick this way beyond minValue.
        bool activeDeflection = false;
        QString name;
        uint32_t pid = 0;
    };

    // Parameter base ids of the directions.
    static constexpr uint32_t ForwardId = 228;
    static constexpr uint32_t ReverseId = 229;
    static constexpr uint32_t LeftId = 230;
    static constexpr uint32_t RightId = 231;
    static constexpr double MaximumValue = 100.0;

    explicit JoystickShaping(QObject* parent = nullptr);
    ~JoystickShaping() override;

    double joystickX() const { return m_joystickX; }
    double joystickY() const { return m_joystickY; }
    bool ready() const { return m_ready; }
    bool parametersChanged() const { return m_parametersChanged; }
    double joystickCalLeft() const { return m_calLeft; }
    double joystickCalRight() const { return m_calRight; }
    double joystickCalForward() const { return m_calForward; }
    double joystickCalReverse() const { return m_calReverse; }
    uint8_t prefix() const { return m_prefix; }
    // The quadrant of a list-model row (Rows); null outside 0..3.
    const ShapingQuadrant* quadrantOfRow(int row) const;

    Q_INVOKABLE void reset();
    Q_INVOKABLE void commit();
    // The list model stays this object's (not QML's).
    Q_INVOKABLE QObject* parameterListModel();
    // id: the quadrant's parameter base id (the row's PidRole).
    Q_INVOKABLE void offsetParameter(int id, double amount);

public slots:
    void onJoystickShapingStatusDataChanged(KivoComms::ChairTuning::JoystickShapingStatusData data);

signals:
    void joystickXChanged(double value);
    void joystickYChanged(double value);
    void readyChanged(bool value);
    void parametersChangedChanged(bool value);
    void joystickCalLeftChanged(double value);
    void joystickCalRightChanged(double value);
    void joystickCalForwardChanged(double value);
    void joystickCalReverseChanged(double value);

protected:
    void onEngineChanged() override;

private:
    // Records a deflection d; returns the quadrant's value afterwards.
    static double recordDeflection(ShapingQuadrant& quadrant, double d);
    void loadQuadrant(ShapingQuadrant& quadrant, uint32_t baseId);
    ShapingQuadrant* quadrantOfId(int id);
    void emitRowsChanged(const QVector<int>& roles);
    bool allInitial() const;

    void setJoystickX(double value);
    void setJoystickY(double value);
    void setReady(bool value);
    void setParametersChanged(bool value);
    void setCalLeft(double value);
    void setCalRight(double value);
    void setCalForward(double value);
    void setCalReverse(double value);

    double m_joystickX = 0.0;
    double m_joystickY = 0.0;
    bool m_ready = false;
    bool m_parametersChanged = false;
    double m_calLeft = 0.0;
    double m_calRight = 0.0;
    double m_calForward = 0.0;
    double m_calReverse = 0.0;
    ShapingQuadrant m_leftQuadrant;
    ShapingQuadrant m_rightQuadrant;
    ShapingQuadrant m_forwardQuadrant;
    ShapingQuadrant m_reverseQuadrant;
    uint8_t m_prefix = 0;
    bool m_firstRecordSeen = false;
    std::unique_ptr<JoystickShapingParameterListModel> m_model;
};
