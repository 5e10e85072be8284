#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class KivoQDX;

namespace Kivo {

// The common part of an active error and a log record: code and subcode,
// name, message and id from the metadata database, the module it came
// from, a grouping and a time text for the list, flags, and the raw and
// formatted event data. The object name is the event id in decimal.
//
// An event is of type General (0, not an error) when the metadata database
// gives it type 0; any other type makes it an error (1). An event the
// database does not know keeps empty texts, id 0 and type General.
//
// Thread affinity: built on the engine thread, read on the GUI thread
// through its properties; only module and the two data texts change, each
// with its notify signal.
class EventBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int code READ code CONSTANT)
    Q_PROPERTY(int subcode READ subcode CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString module READ module NOTIFY moduleChanged)
    Q_PROPERTY(QString grouping READ grouping CONSTANT)
    Q_PROPERTY(QString timestamp READ timestamp CONSTANT)
    Q_PROPERTY(int event_id READ eventId CONSTANT)
    Q_PROPERTY(KivoEventType type READ type CONSTANT)
    Q_PROPERTY(bool isError READ isError CONSTANT)
    Q_PROPERTY(bool isHidden READ isHidden CONSTANT)
    Q_PROPERTY(bool isFirstPower READ isFirstPower CONSTANT)
    Q_PROPERTY(QString event_data READ eventDataText NOTIFY event_dataChanged)
    Q_PROPERTY(QString event_format_data READ eventFormatData NOTIFY event_format_dataChanged)

public:
    enum KivoEventType { General = 0, Error = 1 };
    Q_ENUM(KivoEventType)

    // The metadata database's type number of a General event.
    static constexpr int kGeneralEventType = 0;

    // Code and subcode as bytes; the description from the process's metadata database.
    EventBase(int code, int subcode);
    EventBase(int code, int subcode, KivoQDX& qdx);
    ~EventBase() override;

    int code() const { return m_code; }
    int subcode() const { return m_subcode; }
    QString name() const { return m_name; }
    QString message() const { return m_message; }
    QString module() const { return m_module; }
    QString grouping() const { return m_grouping; }
    QString timestamp() const { return m_timestamp; }
    int eventId() const { return m_eventId; }
    KivoEventType type() const { return m_type; }
    bool isError() const { return m_isError; }
    bool isHidden() const { return m_isHidden; }
    bool isFirstPower() const { return m_isFirstPower; }
    QString eventDataText() const { return m_eventData; }
    QString eventFormatData() const { return m_eventFormatData; }

    // True (and moduleChanged) when the text differs.
    bool setModule(const QString& module);
    // "code:subcode name:message (id)"
    QString toString() const;

    // The type of a metadata row's "type" value: 0 is General; NULL or any
    // other value an error. (An older database's text "General" also counts.)
    static KivoEventType eventTypeOf(const QVariant& typeValue);

signals:
    void moduleChanged(QString module);
    void event_dataChanged(QString event_data);
    void event_format_dataChanged(QString event_format_data);

protected:
    void setEventData(const QString& text);
    void setEventFormatData(const QString& text);
    void setGrouping(const QString& text) { m_grouping = text; }
    void setTimestamp(const QString& text) { m_timestamp = text; }
    void setHidden(bool hidden) { m_isHidden = hidden; }
    void setFirstPower(bool firstPower) { m_isFirstPower = firstPower; }
    // Whether the database formats this event's data at all.
    bool hasPayloadQuery() const { return m_hasPayloadQuery; }

private:
    void loadDescription(KivoQDX& qdx);

    int m_code;
    int m_subcode;
    QString m_name;
    QString m_message;
    QString m_module;
    QString m_grouping;
    QString m_timestamp;
    int m_eventId = 0;
    KivoEventType m_type = General;
    bool m_isError = false;
    bool m_isHidden = false;
    bool m_isFirstPower = false;
    QString m_eventData;
    QString m_eventFormatData;
    bool m_hasPayloadQuery = true;
};

} // namespace Kivo
