#pragma once

#include "KivoCommon/LiveDiagnosticsStreams.h"
#include "engine/diagnostics/LDStreamSelection.h" // the metatypes of the entry and sample lists

#include "gui/livediag/LDChannelListModel.h"

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QVector>

#include <vector>

// One actuator channel of the live-diagnostics screen: its status and its
// current stream (NOT_USED when the chair does not offer one).
struct ActuatorChannel
{
    int statusId = NOT_USED;
    int currentId = NOT_USED;
    uint8_t nodeAddress = 0;
    QString moduleName;
    QString channelName;
    QString status;
    double current = 0.0;
    double maxCurrent = 0.0;
    double minCurrent = 0.0;
    int yAxisMax = 10;
    bool streaming = false;
    bool streamingGraph = false;
    int channelReason = 0;
    uint8_t prefix = 0;
};

// The rows of the actuator-channel screen, one per chair channel, ordered by
// status id; the current samples feed each row's range and chart. The proxy
// holds the rows whose current is charted.
//
// Thread affinity: GUI thread; samples arrive through LiveDiagnosticsModel.
class LDActuatorChannelModel : public LDChannelListModel<ActuatorChannel>
{
    Q_OBJECT
    Q_PROPERTY(QSortFilterProxyModel* proxyModel READ proxyModel NOTIFY proxyModelChanged)

public:
    enum ActuatorChannelRole {
        moduleNameRole = 0,
        channelNameRole = 256,
        statusRole = 257,
        currentRole = 258,
        currentIdRole = 259,
        maxCurrentRole = 260,
        minCurrentRole = 261,
        yAxisMaxRole = 262,
        streamingRole = 263,
        streamingGraphRole = 264,
    };
    Q_ENUM(ActuatorChannelRole)

    explicit LDActuatorChannelModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QSortFilterProxyModel* proxyModel() const { return m_proxy; }

    Q_INVOKABLE QVariantMap get(int row) const;
    // Merges the row into the channel's row when there is one.
    void insert(int index, ActuatorChannel row);
    void set(int row, const ActuatorChannel& value) override;
    Q_INVOKABLE void remove(int row);
    void reset();
    // Marks the rows of one module as streamed (the others not) and hands
    // out their streams; an empty section closes every section.
    Q_INVOKABLE void updateStreaming(const QString& section);

    // The current axis bound for a range: 10, 15 or 20 A.
    static int currentAxisLimit(double minimum, double maximum);

public slots:
    void setCurrent(KivoComms::LDValue data, double time);
    void setStatus(KivoComms::LDValue data);

signals:
    void proxyModelChanged();
    void streamEntriesChanged(std::vector<KivoComms::LDStartSessionEntry> streamEntries);
    // row: the row in proxyModel, -1 when the channel is not charted.
    void newChartValue(double time, double current, int row);

private:
    QSortFilterProxyModel* m_proxy = nullptr;
};
