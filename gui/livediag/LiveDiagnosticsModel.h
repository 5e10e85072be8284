#pragma once

#include "gui/livediag/LDActuatorChannelModel.h"
#include "gui/livediag/LDControlInputModel.h"
#include "gui/livediag/LDSimpleMeasurementModel.h"
#include "gui/models/QmlTypeBase.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/LiveDiagnosticsStreams.h"
#include "comms/messages/LiveDiagnosticsMessages.h"

#include <QPointer>

#include <map>
#include <optional>
#include <vector>

class EngineClient;

// The data type behind the live-diagnostics window: for the screen shown it
// fills that screen's row model with the streams the chair offers, starts
// and stops the chair's session and routes each batch of samples to its
// rows. It also publishes the largest boosted motor current (the bound of
// the drive current axis).
//
// The engine's session start and stop wait for the chair in a local event
// loop on the GUI thread, so the window can change screen, open a section or
// close while one waits. Only one wait runs at a time: a session change
// asked for meanwhile is kept (the latest wins) and done when the wait ends,
// and nothing of the model is touched after a wait in which it was
// destroyed, except stopping a session that it had just started.
//
// Thread affinity: GUI thread. newLDValues arrives queued from the link's
// worker.
class LiveDiagnosticsModel : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(CommonDefs::LDScreens screenType READ screenType WRITE setScreenType)
    Q_PROPERTY(std::vector<KivoComms::LDStartSessionEntry> streamEntries READ streamEntries WRITE setStreamEntries)
    Q_PROPERTY(LDActuatorChannelModel* actuatorChannelModel READ actuatorChannelModel NOTIFY actuatorChannelModelChanged)
    Q_PROPERTY(LDSimpleMeasurementModel* angleSensorModel READ angleSensorModel NOTIFY angleSensorModelChanged)
    Q_PROPERTY(LDSimpleMeasurementModel* angleSourceModel READ angleSourceModel NOTIFY angleSourceModelChanged)
    Q_PROPERTY(LDSimpleMeasurementModel* linearSensorModel READ linearSensorModel NOTIFY linearSensorModelChanged)
    Q_PROPERTY(LDSimpleMeasurementModel* driveViewModel READ driveViewModel NOTIFY driveViewModelChanged)
    Q_PROPERTY(LDControlInputModel* controlInputModel READ controlInputModel NOTIFY controlInputModelChanged)
    Q_PROPERTY(int maxBoostedCurrent READ maxBoostedCurrent NOTIFY maxBoostedCurrentChanged)

public:
    using Entries = std::vector<KivoComms::LDStartSessionEntry>;

    // The bound while no main module says otherwise.
    static constexpr int DefaultMaxBoostedCurrent = 120;
    // The main module's hardware parameter of the largest boosted current.
    static constexpr uint32_t BoostedCurrentParameter = 2;
    // The blob parameter that names an angle source (prefix = source).
    static constexpr uint32_t AngleSourceNameBaseId = 0x800037;

    explicit LiveDiagnosticsModel(QObject* parent = nullptr);
    ~LiveDiagnosticsModel() override;

    CommonDefs::LDScreens screenType() const { return m_screenType; }
    const Entries& streamEntries() const { return m_streamEntries; }
    LDActuatorChannelModel* actuatorChannelModel() const { return m_actuatorChannelModel; }
    LDSimpleMeasurementModel* angleSensorModel() const { return m_angleSensorModel; }
    LDSimpleMeasurementModel* angleSourceModel() const { return m_angleSourceModel; }
    LDSimpleMeasurementModel* linearSensorModel() const { return m_linearSensorModel; }
    LDSimpleMeasurementModel* driveViewModel() const { return m_driveViewModel; }
    LDControlInputModel* controlInputModel() const { return m_controlInputModel; }
    int maxBoostedCurrent() const { return m_maxBoostedCurrent; }

    // The engine's live-diagnostics side. Setting kivoEngine sets it; tests
    // hand in a stand-in. Null: no engine.
    void useEngine(EngineClient* engine);
    EngineClient* engine() const { return m_engine; }
    // Whether a session start or stop is waiting for the chair.
    bool isWaiting() const { return m_busy; }

    // The catalogue's streams of one screen.
    static std::map<LD_Dictionary, StreamInfo> streamsForScreen(CommonDefs::LDScreens screen);
    // The drive current bound of a system: its main module's boosted
    // current rounded up; the default without a system or a main module.
    static int maxBoostedCurrentOf(const std::shared_ptr<Kivo::System>& system);

public slots:
    void setScreenType(CommonDefs::LDScreens screenType);
    void setStreamEntries(std::vector<KivoComms::LDStartSessionEntry> streamEntries);
    void liveDiagnosticsDataUpdated(std::vector<KivoComms::LDValue> data, double time);

public:
    Q_INVOKABLE void endSession();

signals:
    void actuatorChannelModelChanged();
    void angleSensorModelChanged();
    void angleSourceModelChanged();
    void linearSensorModelChanged();
    void driveViewModelChanged();
    void controlInputModelChanged();
    void maxBoostedCurrentChanged(int maxBoostedCurrent);

protected:
    void onSystemChanged() override;
    void onEngineChanged() override;

private:
    // One change of the chair's session: stop the running one first, then
    // start one of these streams.
    struct SessionStep
    {
        bool stop = false;
        std::optional<Entries> start;
    };

    void openScreen();
    void distributeStreams(const Entries& entries);
    QString angleSourceName(int channelReason, uint8_t prefix) const;
    void resetRows();
    // Asks for a session change and, unless a wait runs, does it now.
    void requestSession(SessionStep step);
    void runSession();

    LDActuatorChannelModel* m_actuatorChannelModel = nullptr;
    LDSimpleMeasurementModel* m_angleSensorModel = nullptr;
    LDSimpleMeasurementModel* m_angleSourceModel = nullptr;
    LDSimpleMeasurementModel* m_linearSensorModel = nullptr;
    LDSimpleMeasurementModel* m_driveViewModel = nullptr;
    LDControlInputModel* m_controlInputModel = nullptr;
    int m_maxBoostedCurrent = DefaultMaxBoostedCurrent;
    CommonDefs::LDScreens m_screenType = CommonDefs::LD_Drive;
    Entries m_streamEntries;

    EngineClient* m_engine = nullptr;
    // The engine's signal object; the engine is left alone once it is gone.
    QPointer<QObject> m_engineObject;
    std::optional<SessionStep> m_pending;
    bool m_busy = false;
};
