#pragma once

#include <QString>

class QTemporaryDir;

// Configuration images in layouts this program no longer writes, made with
// SQL and keyed with the document key, for the file and reader tests.
namespace KivoTest {

// The tables of an old image: meta as (id, value), no assets, angle_sensor,
// hw_parameters or statistic, and INTEGER time stamps in firmware and event_log.
QString oldImageSchemaSql();

// An image file made of the SQL; its path.
QString makeImageFile(const QTemporaryDir& dir, const QString& name, const QString& sql);

} // namespace KivoTest
