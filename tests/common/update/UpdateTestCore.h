#pragma once

#include "KivoCommon/KivoCoreAPI.h"

#include <QDir>
#include <QTemporaryDir>

// A core whose data and firmware folders are fresh temporary folders.
class UpdateTestCore : public KivoCoreAPI
{
public:
    UpdateTestCore() { QDir(m_data.path()).mkpath(QStringLiteral("firmware")); }

    QString dataDirectory() const override { return m_data.path(); }
    QString applicationIdentifier() const override { return QStringLiteral("Kivo Studio PC 2025.2.0"); }
    QStringList firmwareDirectories() const override { return {firmwareDirectory()}; }
    QString firmwareDirectory() const override { return m_data.path() + QStringLiteral("/firmware"); }

private:
    QTemporaryDir m_data;
};
