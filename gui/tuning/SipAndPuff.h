#pragma once

#include "gui/models/QmlTypeBase.h"

#include "comms/messages/ChairTuningMessages.h"

#include <cstdint>

// The sip-and-puff input as the dialog shows it: the chair's live breath
// pressure (positive puff, negative sip) and input state, and the four
// pressure thresholds of the document's program with their limits, in
// whole percent. The setters write a threshold into the program at once;
// live update carries it to the chair. Thresholds missing from the program
// keep their built-in defaults.
//
// Thread affinity: GUI thread. Records arrive queued from the link's worker
// through the engine's signal; the setters only post to the parameter set's
// thread.
class SipAndPuff : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(int pressurePercentage READ pressurePercentage NOTIFY pressurePercentageChanged)
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
    Q_PROPERTY(int softPuffMinPercentage READ softPuffMinPercentage NOTIFY softPuffMinPercentageChanged)
    Q_PROPERTY(int softPuffPercentage READ softPuffPercentage NOTIFY softPuffPercentageChanged)
    Q_PROPERTY(int softPuffMaxPercentage READ softPuffMaxPercentage NOTIFY softPuffMaxPercentageChanged)
    Q_PROPERTY(int hardPuffMinPercentage READ hardPuffMinPercentage NOTIFY hardPuffMinPercentageChanged)
    Q_PROPERTY(int hardPuffPercentage READ hardPuffPercentage NOTIFY hardPuffPercentageChanged)
    Q_PROPERTY(int hardPuffMaxPercentage READ hardPuffMaxPercentage NOTIFY hardPuffMaxPercentageChanged)
    Q_PROPERTY(int softSipMinPercentage READ softSipMinPercentage NOTIFY softSipMinPercentageChanged)
    Q_PROPERTY(int softSipPercentage READ softSipPercentage NOTIFY softSipPercentageChanged)
    Q_PROPERTY(int softSipMaxPercentage READ softSipMaxPercentage NOTIFY softSipMaxPercentageChanged)
    Q_PROPERTY(int hardSipMinPercentage READ hardSipMinPercentage NOTIFY hardSipMinPercentageChanged)
    Q_PROPERTY(int hardSipPercentage READ hardSipPercentage NOTIFY hardSipPercentageChanged)
    Q_PROPERTY(int hardSipMaxPercentage READ hardSipMaxPercentage NOTIFY hardSipMaxPercentageChanged)

public:
    // The thresholds' parameters: base ids at this channel prefix.
    static constexpr uint8_t ThresholdPrefix = 9;
    static constexpr uint32_t SoftSipId = 224;
    static constexpr uint32_t SoftPuffId = 225;
    static constexpr uint32_t HardPuffId = 226;
    static constexpr uint32_t HardSipId = 227;

    // One threshold: lower limit, value, upper limit.
    struct Threshold
    {
        int min;
        int value;
        int max;
    };

    explicit SipAndPuff(QObject* parent = nullptr);

    int pressurePercentage() const { return m_pressure; }
    int state() const { return m_state; }
    int softPuffMinPercentage() const { return m_softPuff.min; }
    int softPuffPercentage() const { return m_softPuff.value; }
    int softPuffMaxPercentage() const { return m_softPuff.max; }
    int hardPuffMinPercentage() const { return m_hardPuff.min; }
    int hardPuffPercentage() const { return m_hardPuff.value; }
    int hardPuffMaxPercentage() const { return m_hardPuff.max; }
    int softSipMinPercentage() const { return m_softSip.min; }
    int softSipPercentage() const { return m_softSip.value; }
    int softSipMaxPercentage() const { return m_softSip.max; }
    int hardSipMinPercentage() const { return m_hardSip.min; }
    int hardSipPercentage() const { return m_hardSip.value; }
    int hardSipMaxPercentage() const { return m_hardSip.max; }

    Q_INVOKABLE void setSoftPuffPercentage(int percent);
    Q_INVOKABLE void setHardPuffPercentage(int percent);
    Q_INVOKABLE void setSoftSipPercentage(int percent);
    Q_INVOKABLE void setHardSipPercentage(int percent);

public slots:
    void onSipAndPuffTuningStatusDataChanged(KivoComms::ChairTuning::SipAndPuffStatusData data);

signals:
    void pressurePercentageChanged(int pressurePercentage);
    void stateChanged(int state);
    void softPuffMinPercentageChanged(int softPuffMinPercentage);
    void softPuffPercentageChanged(int softPuffPercentage);
    void softPuffMaxPercentageChanged(int softPuffMaxPercentage);
    void hardPuffMinPercentageChanged(int hardPuffMinPercentage);
    void hardPuffPercentageChanged(int hardPuffPercentage);
    void hardPuffMaxPercentageChanged(int hardPuffMaxPercentage);
    void softSipMinPercentageChanged(int softSipMinPercentage);
    void softSipPercentageChanged(int softSipPercentage);
    void softSipMaxPercentageChanged(int softSipMaxPercentage);
    void hardSipMinPercentageChanged(int hardSipMinPercentage);
    void hardSipPercentageChanged(int hardSipPercentage);
    void hardSipMaxPercentageChanged(int hardSipMaxPercentage);

protected:
    void onEngineChanged() override;
    void onParameterSetChanged() override;

private:
    using ThresholdSignal = void (SipAndPuff::*)(int);
    struct ThresholdSignals
    {
        ThresholdSignal min;
        ThresholdSignal value;
        ThresholdSignal max;
    };

    void reloadThresholds();
    void reloadThreshold(uint32_t baseId, Threshold& threshold, const ThresholdSignals& signalsOf);
    void setThreshold(uint32_t baseId, int percent);
    void setInt(int& member, int value, ThresholdSignal signal);

    int m_pressure = 0;
    int m_state = 0;
    Threshold m_softPuff{5, 30, 95};
    Threshold m_hardPuff{5, 70, 95};
    Threshold m_softSip{5, 30, 95};
    Threshold m_hardSip{5, 90, 95};
};
