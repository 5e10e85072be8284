/*
 * Stands in for a tree source in tests: it counts root requests, answers them with a preset root
 * and offers helpers that build nodes, with parameter() and group() both going through node().
 */
#include "tests/gui/FakeTreeSource.h"

using Role = Kivo::ParameterPropertyRole;

// Counts the request even when no root is set; in that case no signal follows.
void FakeTreeSource::requestRoot()
{
    ++m_rootRequests;
    if (m_root)
        emit added(0, *m_root, 1);
}

void FakeTreeSource::setRoot(DataMap root)
{
    m_root = std::move(root);
}

FakeTreeSource::DataMap FakeTreeSource::node(UID uid, int displayType, Kivo::ParameterProperties properties,
                                             std::vector<DataMap> children)
{
    // Display type and UID overwrite whatever the caller passed, while Valid is only a default, so
    // a test can build an invalid node by passing false.
    properties[Role::TreeDisplayType] = displayType;
    properties[Role::TreeUID] = uid;
    if (!properties.count(Role::Valid))
        properties[Role::Valid] = true;
    return DataMap(uid, std::move(properties), std::move(children));
}

FakeTreeSource::DataMap FakeTreeSource::parameter(UID uid, const QString& name, int visibleAccessLevel,
                                                  Kivo::ParameterProperties more)
{
    more[Role::Name] = name;
    more[Role::VisibleAccessLevel] = visibleAccessLevel;
    if (!more.count(Role::Hidden))
        more[Role::Hidden] = false;
    return node(uid, 14, std::move(more));
}

FakeTreeSource::DataMap FakeTreeSource::group(UID uid, int displayType, const QString& name,
                                              std::vector<DataMap> children)
{
    return node(uid, displayType, {{Role::Name, name}}, std::move(children));
}
