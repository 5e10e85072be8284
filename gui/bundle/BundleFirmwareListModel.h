#pragma once

#include "KivoCommon/firmware/Firmware.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <vector>

// The firmware chosen for a new bundle: one row per application, either
// from firmware image files the user picks (append) or from the catalogue's
// sets of one market release (appendFirmwareByMRVersion). Access-key and
// programmer-side applications (6 to 8) are never listed.
//
// The catalogue is a copy of the one given (by default the process-wide
// one) taken at construction: its lists are immutable snapshots, so the
// engine thread switching or rescanning the process-wide catalogue never
// changes what this model reads, and no lock is held while it reads.
//
// Thread affinity: GUI thread (it opens the chosen firmware files there).
class BundleFirmwareListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList mrVersions READ mrVersions CONSTANT)

public:
    enum FirmwareRole
    {
        fileNameRole = 0,
        fileUrlRole = 256,
        appRole = 257,
        versionRole = 258,
        isEngSampleRole = 259,
        supportedHardwareVariantsRole = 260,
    };
    Q_ENUM(FirmwareRole)

    // One row.
    struct Firmware
    {
        QString fileName;
        QString fileUrl; // the local path of the firmware image file
        int32_t app = 0;
        QString version; // major.minor.revision
        bool isEngSample = false;
        QStringList supportedHardwareVariants;
    };

    explicit BundleFirmwareListModel(QObject* parent = nullptr);
    // With the catalogue and market releases given (tests).
    BundleFirmwareListModel(const KivoFirmwareEngine& catalogue, const QStringList& marketReleases,
                            QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The custom entry, then each market release the catalogue has
    // firmware of, highest first.
    QStringList mrVersions() const { return m_mrVersions; }

    // Adds the sets of firmware image files; a file of an application
    // already listed replaces that row.
    Q_INVOKABLE void append(const QList<QUrl>& fileUrls);
    // Replaces the list by the catalogue's firmware of one market release;
    // the custom entry only empties the list.
    Q_INVOKABLE void appendFirmwareByMRVersion(const QString& mrVersion);
    // Rows out of range are left alone.
    void set(int row, const Firmware& firmwareData);
    Q_INVOKABLE void remove(int row);
    // {"fileName", "fileUrl"}; empty texts for a row out of range.
    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE QList<QUrl> getUrls() const;

signals:
    void dataCleared();

private:
    static QStringList offeredReleases(const KivoFirmwareEngine& catalogue, const QStringList& marketReleases);
    // The row of a set; nothing for an empty set or an application left out.
    static bool rowOf(const Kivo::FirmwareSet& set, Firmware& row);
    int rowOfApp(int32_t app) const;
    void insertAtEnd(Firmware row);
    void emitChangedFrom(int firstRow);

    KivoFirmwareEngine m_catalogue;
    QStringList m_mrVersions;
    std::vector<Firmware> m_rows;
};
