#pragma once

#include "engine/diagnostics/LDStreamSelection.h" // the metatypes of the entry and sample lists

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QVector>

#include <vector>

// One measured stream of the live-diagnostics screens.
struct Measurement
{
    int id = 0; // the stream id
    uint8_t nodeAddress = 0;
    QString moduleName;
    QString channelName;
    double value = 0.0;
    int dataType = 0; // CommonDefs::LD_DataType
    bool streaming = false;
    int channelReason = 0;
    uint8_t prefix = 0;
};

// The rows of the drive, angle-sensor, angle-source and linear-sensor
// screens, one per stream, in the order they were inserted. proxyModel holds
// the charted rows by stream id, sortedModel all rows by stream id.
//
// Thread affinity: GUI thread; samples arrive through LiveDiagnosticsModel.
class LDSimpleMeasurementModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QSortFilterProxyModel* proxyModel READ proxyModel NOTIFY proxyModelChanged)
    Q_PROPERTY(QSortFilterProxyModel* sortedModel READ sortedModel NOTIFY sortedModelChanged)

public:
    enum MeasurementRole {
        moduleNameRole = 0,
        channelNameRole = 256,
        valueRole = 257,
        dataRole = 258,
        streamingRole = 259,
        idRole = 260,
    };
    Q_ENUM(MeasurementRole)

    explicit LDSimpleMeasurementModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QSortFilterProxyModel* proxyModel() const { return m_proxy; }
    QSortFilterProxyModel* sortedModel() const { return m_sorted; }
    const QVector<Measurement>& rows() const { return m_rows; }

    Q_INVOKABLE QVariantMap get(int row) const;
    // Replaces the stream's row when there is one.
    void insert(int index, const Measurement& row);
    void set(int row, const Measurement& value);
    Q_INVOKABLE void remove(int row);
    void reset();
    // Marks the rows of one module as streamed (the others not) and hands
    // out their streams; an empty section closes every section.
    Q_INVOKABLE void updateStreaming(const QString& section);

public slots:
    void setValue(KivoComms::LDValue data, double time);

signals:
    void proxyModelChanged();
    void sortedModelChanged();
    void streamEntriesChanged(std::vector<KivoComms::LDStartSessionEntry> streamEntries);
    // row: the row in proxyModel, -1 when the stream is not charted.
    void newChartValue(double time, double current, int row);

private:
    int rowOfStream(int id) const;

    QVector<Measurement> m_rows;
    QSortFilterProxyModel* m_proxy = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
};
