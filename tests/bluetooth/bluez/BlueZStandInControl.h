#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

namespace KivoTest {

// Calls the stand-in's mock methods (org.bluez.Mock on "/") from the test.
// Each call waits for its reply while the test thread's events keep running,
// since the stand-in may call back into kit objects that live on this thread.
class BlueZStandInControl
{
public:
    explicit BlueZStandInControl(const QString& busAddress);
    ~BlueZStandInControl();

    // The reply's first value as text; "error: <name>" when the call failed.
    QString call(const QString& method, const QVariantList& args = {});

private:
    QString m_name;
    QDBusConnection m_connection;
};

} // namespace KivoTest
