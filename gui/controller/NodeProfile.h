#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class TreeNodeSink;

// The user profile a mirror node lies in: the first ancestor (the node
// itself included) of display type Profile, named by its Name, with the
// prefix of its first parameter child (ParameterPrefix). A profile without
// a parameter child is no profile here: its prefix is unknown.
//
// Free functions over the mirror; GUI thread.
struct NodeProfile
{
    static constexpr uint8_t AttendantPrefix = 255;
    static constexpr uint8_t TemplatePrefix = 254;

    const TreeNodeSink* node = nullptr;
    QString name;
    uint8_t prefix = 0;

    static std::optional<NodeProfile> of(const TreeNodeSink& node);
    // The prefix of a profile node; none without a parameter child.
    static std::optional<uint8_t> prefixOf(const TreeNodeSink& profile);
};
