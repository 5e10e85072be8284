/*
 * Follows the current System and copies its name and path into the two properties, signalling only
 * real changes.
 */
#include "gui/home/MenuTabsData.h"

#include "KivoCommon/system/System.h"

MenuTabsData::MenuTabsData(QObject* parent)
    : QmlTypeBase(parent)
    , m_name(qtTrId("gui.general.unknown"))
{
}

void MenuTabsData::onSystemChanged()
{
    if (!m_system)
        return;
    // One connection, to the System shown: a rename of one shown before
    // must not overwrite the name.
    disconnect(m_nameConnection);
    // The connection must not keep the System alive, and a queued call can run after it is gone.
    std::weak_ptr<Kivo::System> weak = m_system;
    m_nameConnection = connect(m_system.get(), &Kivo::System::nameChanged, this, [this, weak] {
        if (std::shared_ptr<Kivo::System> system = weak.lock())
            takeNames(*system);
    });
    // The signal reports later renames only, so the present names are read here.
    takeNames(*m_system);
}

void MenuTabsData::takeNames(const Kivo::System& system)
{
    const QString name = system.name();
    if (name != m_name) {
        m_name = name;
        emit nameChanged(m_name);
    }
    const QString path = system.path();
    if (path != m_fullPath) {
        m_fullPath = path;
        emit fullPathChanged(m_fullPath);
    }
}
