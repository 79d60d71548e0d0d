#pragma once
// Which node serves each hash slot: the slot map of a cluster, or one server for every slot.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/redis/KeySlot.h"

struct redisReply;

namespace blocks::server::redis {

struct NodeAddress {
    std::string host;
    int port = 0;
    std::string Name() const { return host + ":" + std::to_string(port); }
    bool operator==(const NodeAddress&) const = default;
};

class Topology {
public:
    static constexpr std::uint16_t kNoNode = 0xFFFF;

    // Every slot on one server that is not a cluster.
    static Topology Single(NodeAddress server);
    // The map of a CLUSTER SLOTS answer; nothing when the answer is not one, or leaves a slot
    // without a primary. An empty host in the answer means `asked`'s host.
    static std::optional<Topology> FromClusterSlots(const redisReply* answer, const NodeAddress& asked);

    bool Clustered() const { return _clustered; }
    const NodeAddress& PrimaryOf(int slot) const { return _nodes[_primaryOfSlot[static_cast<size_t>(slot)]]; }
    // Primaries without repeats.
    std::vector<NodeAddress> Primaries() const;
    // Every node the map names, primaries first: where to ask for a newer map.
    const std::vector<NodeAddress>& Nodes() const { return _nodes; }

private:
    Topology() = default;
    std::uint16_t IndexOf(const NodeAddress& node);

    bool _clustered = false;
    std::vector<NodeAddress> _nodes;
    std::array<std::uint16_t, kSlotCount> _primaryOfSlot{};
};

}  // namespace blocks::server::redis
