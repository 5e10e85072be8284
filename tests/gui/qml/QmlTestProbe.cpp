/*
 * Turns plain QML data into item models for the controls, and empties the fake engine's queue so
 * that QML can check what was enqueued. Taking the task names also refills the stored first
 * arguments, so a test calls takeTaskNames() first and reads the arguments afterwards.
 */
#include "tests/gui/qml/QmlTestProbe.h"

#include "tests/gui/FakeKivoEngine.h"

#include "engine/core/UILock.h"

#include "KivoCommon/Enums.h"

#include <QStandardItemModel>

namespace {

class RowModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    QHash<int, QByteArray> roleNames() const override
    {
        // Starting from the base names keeps "display" and "decoration" usable in QML beside the
        // three added here.
        QHash<int, QByteArray> names = QStandardItemModel::roleNames();
        names.insert(Enums::EnumSectionRole, "section");
        names.insert(Enums::EnumVisibilityRole, "visible");
        names.insert(Qt::UserRole, "value");
        return names;
    }
};

} // namespace

QmlTestProbe::QmlTestProbe(FakeKivoEngine* engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{
}

QObject* QmlTestProbe::itemModel(const QVariantList& rows)
{
    // The parent keeps the QML engine from taking ownership of the returned object; the model
    // lives as long as the probe.
    auto* model = new RowModel(this);
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        auto* item = new QStandardItem(map.value(QStringLiteral("text")).toString());
        if (map.contains(QStringLiteral("value")))
            item->setData(map.value(QStringLiteral("value")), Qt::UserRole);
        if (map.contains(QStringLiteral("icon")))
            item->setData(map.value(QStringLiteral("icon")), Qt::DecorationRole);
        // A row without these keys gets an empty section and is visible, whereas "value" and
        // "icon" stay unset when missing.
        item->setData(map.value(QStringLiteral("section"), QString()), Enums::EnumSectionRole);
        item->setData(map.value(QStringLiteral("visible"), true), Enums::EnumVisibilityRole);
        model->appendRow(item);
    }
    return model;
}

QStringList QmlTestProbe::takeTaskNames()
{
    QStringList names;
    // Each call replaces the arguments of the call before, even when the queue is empty.
    m_lastArguments.clear();
    for (const QueueItem& item : m_engine->takeItems()) {
        names << item.name();
        if (!item.arguments().empty() && item.arguments().front().typeName) {
            const auto& argument = item.arguments().front();
            // QVariant copies the value behind the data pointer, so the argument remains readable
            // once the queue item is gone.
            m_lastArguments << QVariant(QMetaType::type(argument.typeName), argument.data);
        } else {
            // An invalid placeholder keeps both lists the same length, so argument n belongs to
            // name n.
            m_lastArguments << QVariant();
        }
    }
    return names;
}

QString QmlTestProbe::uiLockOwner() const
{
    // The leading :: selects the free function; without it the method would call itself.
    return ::uiLockOwner();
}
