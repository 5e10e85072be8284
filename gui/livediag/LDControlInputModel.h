#pragma once

#include "KivoCommon/LiveDiagnosticsStreams.h"
#include "engine/diagnostics/LDStreamSelection.h" // the metatypes of the entry and sample lists

#include "gui/livediag/LDChannelListModel.h"

#include <QAbstractListModel>
#include <QVector>

#include <vector>

// One control input of the live-diagnostics screen: its status and its
// resistance stream (NOT_USED when the chair does not offer one).
struct ControlInput
{
    int statusId = NOT_USED;
    int resistanceId = NOT_USED;
    uint8_t nodeAddress = 0;
    QString moduleName;
    QString channelName;
    QString status;
    double resistance = 0.0;
    bool streaming = false;
    int channelReason = 0;
    uint8_t prefix = 0;
};

// The rows of the control-input screen, one per chair channel, ordered by
// status id.
//
// Thread affinity: GUI thread; samples arrive through LiveDiagnosticsModel.
class LDControlInputModel : public LDChannelListModel<ControlInput>
{
    Q_OBJECT

public:
    enum ControlInputRole {
        moduleNameRole = 0,
        channelNameRole = 256,
        statusRole = 257,
        resistanceRole = 258,
        resistanceIdRole = 259,
        streamingRole = 260,
    };
    Q_ENUM(ControlInputRole)

    explicit LDControlInputModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


    Q_INVOKABLE QVariantMap get(int row) const;
    // Merges the row into the channel's row when there is one.
    void insert(int index, ControlInput row);
    void set(int row, const ControlInput& value) override;
    Q_INVOKABLE void remove(int row);
    void reset();
    // Marks the rows of one module as streamed (the others not) and hands
    // out their streams; an empty section closes every section.
    Q_INVOKABLE void updateStreaming(const QString& section);

public slots:
    void setResistance(KivoComms::LDValue data);
    void setStatus(KivoComms::LDValue data);

signals:
    void streamEntriesChanged(std::vector<KivoComms::LDStartSessionEntry> streamEntries);

private:
};
