#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <QString>

#include <optional>
#include <vector>

// A tree source for the GUI tree tests: it answers requestRoot with the map
// the test gives it (or not at all), counts the requests, and announces
// whatever the test emits through the four real signals. Lives on the test's
// thread, so the mirror's connections to it are direct, except the root
// request, which is always queued.
class FakeTreeSource : public Kivo::TreeSource
{
    Q_OBJECT

public:
    using UID = Kivo::TreeNodeSource::UID;
    using DataMap = Kivo::TreeNodeSource::DataMap;

    void requestRoot() override;

    // The map requestRoot announces; none until set.
    void setRoot(DataMap root);
    int rootRequests() const { return m_rootRequests; }

    // A snapshot node of that display type with the given properties;
    // TreeDisplayType and TreeUID are filled in, Valid is true unless given.
    static DataMap node(UID uid, int displayType, Kivo::ParameterProperties properties = {},
                        std::vector<DataMap> children = {});
    // A parameter node (type 14) with a name and a visible level.
    static DataMap parameter(UID uid, const QString& name, int visibleAccessLevel = 0,
                             Kivo::ParameterProperties more = {});
    // A group of that type with a name and children (no level of its own).
    static DataMap group(UID uid, int displayType, const QString& name, std::vector<DataMap> children = {});

private:
    std::optional<DataMap> m_root;
    int m_rootRequests = 0;
};
