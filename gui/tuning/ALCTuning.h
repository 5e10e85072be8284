#pragma once

#include "comms/messages/ChairTuningMessages.h"

#include <QObject>

class KivoEngine;

// The load-compensation (ALC) tuning as the dialog shows it: each status
// record of the chair becomes the two motors' progress, status and
// estimated resistance (in thousandths of the chair's unit), the overall
// status and the category of the problem that holds a motor back. Motor 1
// is the left motor, motor 2 the right one.
//
// Thread affinity: GUI thread. Records arrive queued from the engine thread.
class ALCTuning : public QObject
{
    Q_OBJECT
    Q_PROPERTY(KivoEngine* kivoEngine READ kivoEngine WRITE set_kivoEngine NOTIFY kivoEngineChanged)
    Q_PROPERTY(int estimatedResistanceM1 READ estimatedResistanceM1 NOTIFY estimatedResistanceM1Changed)
    Q_PROPERTY(int estimatedResistanceM2 READ estimatedResistanceM2 NOTIFY estimatedResistanceM2Changed)
    Q_PROPERTY(double tuningProgressM1 READ tuningProgressM1 NOTIFY tuningProgressM1Changed)
    Q_PROPERTY(double tuningProgressM2 READ tuningProgressM2 NOTIFY tuningProgressM2Changed)
    Q_PROPERTY(ALCTuning::ALCTuningStatus tuningStatusM1 READ tuningStatusM1 NOTIFY tuningStatusM1Changed)
    Q_PROPERTY(ALCTuning::ALCTuningStatus tuningStatusM2 READ tuningStatusM2 NOTIFY tuningStatusM2Changed)
    Q_PROPERTY(ALCTuning::ALCIssuesCategory issuesCategory READ issuesCategory NOTIFY issuesCategoryChanged)
    Q_PROPERTY(ALCTuning::ALCTuningStatus tuningStatus READ tuningStatus NOTIFY tuningStatusChanged)

public:
    // NotEnoughMotor, NotEnoughSpeed and TooMuchMotor are the issue values;
    // NotInTuningMode is the view's own state before the first record.
    enum ALCTuningStatus {
        InProgressWithIssue = 0,
        NotInTuningMode = 1,
        NotEnoughMotor = 2,
        NotEnoughSpeed = 3,
        TooMuchMotor = 4,
        InProgress = 5,
        Finished = 6,
    };
    Q_ENUM(ALCTuningStatus)

    enum ALCIssuesCategory {
        SingleIssueRight = 0,
        SingleIssueLeft = 1,
        DistinctIssue = 2,
        CommonIssue = 3,
        NoIssues = 4,
    };
    Q_ENUM(ALCIssuesCategory)

    explicit ALCTuning(QObject* parent = nullptr);

    KivoEngine* kivoEngine() const { return m_kivoEngine; }
    int estimatedResistanceM1() const { return m_resistanceM1; }
    int estimatedResistanceM2() const { return m_resistanceM2; }
    double tuningProgressM1() const { return m_progressM1; }
    double tuningProgressM2() const { return m_progressM2; }
    ALCTuningStatus tuningStatusM1() const { return m_statusM1; }
    ALCTuningStatus tuningStatusM2() const { return m_statusM2; }
    ALCIssuesCategory issuesCategory() const { return m_issuesCategory; }
    ALCTuningStatus tuningStatus() const { return m_tuningStatus; }

    static bool isIssue(ALCTuningStatus status);
    // The chair's motor status as the view's.
    static ALCTuningStatus fromMotorStatus(int32_t chairStatus);
    // A Q15.16 resistance word, read as unsigned, in thousandths, rounded.
    static int resistanceInThousandths(uint32_t word);

public slots:
    bool set_kivoEngine(KivoEngine* engine);
    void onALCTuningStatusDataChanged(KivoComms::ChairTuning::ALCTuningStatusData statusData);
    void forceNotInCalibrationModeState();

signals:
    void kivoEngineChanged();
    void estimatedResistanceM1Changed(int value);
    void estimatedResistanceM2Changed(int value);
    void tuningProgressM1Changed(double value);
    void tuningProgressM2Changed(double value);
    void tuningStatusM1Changed(ALCTuning::ALCTuningStatus value);
    void tuningStatusM2Changed(ALCTuning::ALCTuningStatus value);
    void issuesCategoryChanged(ALCTuning::ALCIssuesCategory value);
    void tuningStatusChanged(ALCTuning::ALCTuningStatus value);

private:
    void recompute();
    void setResistanceM1(int value);
    void setResistanceM2(int value);
    void setProgressM1(double value);
    void setProgressM2(double value);
    void setStatusM1(ALCTuningStatus value);
    void setStatusM2(ALCTuningStatus value);
    void setIssuesCategory(ALCIssuesCategory value);
    void setTuningStatus(ALCTuningStatus value);

    KivoEngine* m_kivoEngine = nullptr;
    int m_resistanceM1 = 0;
    int m_resistanceM2 = 0;
    double m_progressM1 = 0.0;
    double m_progressM2 = 0.0;
    ALCTuningStatus m_statusM1 = NotInTuningMode;
    ALCTuningStatus m_statusM2 = NotInTuningMode;
    ALCIssuesCategory m_issuesCategory = NoIssues;
    ALCTuningStatus m_tuningStatus = NotInTuningMode;
};
