#pragma once

#include <QLoggingCategory>
#include <QString>

// The program's logging categories. Each accessor makes its category on first
// use; every message is built only when its level is enabled (qCDebug & co).
//
// A message begins with one location token "Name@line" (kivoTag), then a
// blank and the text, so the log window can find the location as one field:
//     qCWarning(logKivoCommon()).noquote() << kivoTag("KivoQDX::sqlQuery", 6269) << "failed";

const QLoggingCategory& logMain();
const QLoggingCategory& logEngine();
const QLoggingCategory& logComms();
const QLoggingCategory& logAnalytics();
const QLoggingCategory& logCore();
const QLoggingCategory& logKivoCommon();
const QLoggingCategory& logBluetooth();
const QLoggingCategory& logWcl();
const QLoggingCategory& logTransport();
const QLoggingCategory& logTransportBt();
const QLoggingCategory& logPacket();
const QLoggingCategory& logWriteParamsGenerator();
const QLoggingCategory& logUserNav();
const QLoggingCategory& logUserNavNav();
const QLoggingCategory& logControlIoNav();

// "Name@line" as one token; the line is the fixed tag number of the call site.
QString kivoTag(const char* name, int line);
