#pragma once

#include "comms/messages/ChairTuningMessages.h"

#include <QObject>

#include <cstdint>

class KivoEngine;

// The gyro calibration as the dialog shows it: each status record of the
// chair becomes the calibration status, the turn speed, the countdown, the
// results (offsets and gain) and a completion percentage: while
// accelerating it follows the turn speed towards 15 rpm, while collecting
// data the chair's countdown from the time seen when collection began.
//
// Thread affinity: GUI thread. Records arrive queued from the engine thread.
class GyroTuning : public QObject
{
    Q_OBJECT
    Q_PROPERTY(GyroTuning::GyroTuningStatus gyroTuningStatus READ gyroTuningStatus NOTIFY gyroTuningStatusChanged)
    Q_PROPERTY(int rotationalOffsetInXAxis READ rotationalOffsetInXAxis NOTIFY rotationalOffsetInXAxisChanged)
    Q_PROPERTY(int rotationalOffsetInYAxis READ rotationalOffsetInYAxis NOTIFY rotationalOffsetInYAxisChanged)
    Q_PROPERTY(double percentageOfCompletion READ percentageOfCompletion NOTIFY percentageOfCompletionChanged)
    Q_PROPERTY(double turnDemandPerDps READ turnDemandPerDps NOTIFY turnDemandPerDpsChanged)
    Q_PROPERTY(uint timeRemaining READ timeRemaining NOTIFY timeRemainingChanged)
    Q_PROPERTY(double currentRpm READ currentRpm NOTIFY currentRpmChanged)
    Q_PROPERTY(KivoEngine* kivoEngine READ kivoEngine WRITE set_kivoEngine NOTIFY kivoEngineChanged)

public:
    // ProcessNotInCalibrationMode is the view's own idle state (also for
    // chair states it does not know); NotInCalibrationMode is the chair's.
    enum GyroTuningStatus {
        ProcessNotInCalibrationMode = 0,
        NotInCalibrationMode = 1,
        CalibrationFinished = 2,
        WaitingForUserInput = 3,
        CollectingData = 4,
        Accelerating = 5,
        Decelerating = 6,
    };
    Q_ENUM(GyroTuningStatus)

    // The turn speed at which the accelerating phase is complete.
    static constexpr double TargetRpm = 15.0;

    explicit GyroTuning(QObject* parent = nullptr);

    GyroTuningStatus gyroTuningStatus() const { return m_status; }
    int rotationalOffsetInXAxis() const { return m_offsetX; }
    int rotationalOffsetInYAxis() const { return m_offsetY; }
    double percentageOfCompletion() const { return m_percentage; }
    double turnDemandPerDps() const { return m_turnDemandPerDps; }
    uint timeRemaining() const { return m_timeRemaining; }
    double currentRpm() const { return m_currentRpm; }
    KivoEngine* kivoEngine() const { return m_kivoEngine; }

    static GyroTuningStatus fromCalibrationState(int32_t chairState);

public slots:
    bool set_kivoEngine(KivoEngine* engine);
    void onGyroTuningStatusDataChanged(KivoComms::ChairTuning::GyroTuningStatusData data);
    void forceNotInCalibrationModeState();

signals:
    void gyroTuningStatusChanged(GyroTuning::GyroTuningStatus value);
    void rotationalOffsetInXAxisChanged(int value);
    void rotationalOffsetInYAxisChanged(int value);
    void percentageOfCompletionChanged(double value);
    void turnDemandPerDpsChanged(double value);
    void timeRemainingChanged(uint value);
    void currentRpmChanged(double value);
    void kivoEngineChanged();

private:
    void setStatus(GyroTuningStatus status);
    void setOffsetX(int value);
    void setOffsetY(int value);
    void setPercentage(double value);
    void setTurnDemandPerDps(double value);
    void setTimeRemaining(uint value);
    void setCurrentRpm(double value);

    GyroTuningStatus m_status = NotInCalibrationMode;
    int m_offsetX = 0;
    int m_offsetY = 0;
    double m_percentage = 0.0;
    double m_turnDemandPerDps = 0.0;
    uint m_timeRemaining = 0;
    double m_currentRpm = 0.0;
    // The timeRemaining seen when the status turned to CollectingData.
    uint64_t m_collectionStart = 1;
    KivoEngine* m_kivoEngine = nullptr;
};
