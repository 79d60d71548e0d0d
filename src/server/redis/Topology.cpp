/*
 * Builds the table from hash slot to node, either with one server for every slot or from a
 * cluster's answer. Slots hold indexes into a node list without repeats, which IndexOf() extends
 * as new addresses turn up. A cluster answer is checked range by range and accepted only if it
 * covers every slot, since PrimaryOf() uses the stored index unchecked.
 */
#include "server/redis/Topology.h"

#include <hiredis/hiredis.h>

#include <algorithm>

namespace blocks::server::redis {
namespace {

std::optional<NodeAddress> NodeOf(const redisReply* entry, const NodeAddress& asked) {
    if (entry->type != REDIS_REPLY_ARRAY || entry->elements < 2 || entry->element[0]->type != REDIS_REPLY_STRING ||
        entry->element[1]->type != REDIS_REPLY_INTEGER)
        return std::nullopt;
    std::string host(entry->element[0]->str, entry->element[0]->len);
    // The node may not know its own host name; the address it was asked at is known to reach it.
    if (host.empty() || host == "?") host = asked.host;
    return NodeAddress{host, static_cast<int>(entry->element[1]->integer)};
}

}  // namespace

Topology Topology::Single(NodeAddress server) {
    Topology topology;
    topology._nodes.push_back(std::move(server));
    topology._primaryOfSlot.fill(0);
    return topology;
}

std::optional<Topology> Topology::FromClusterSlots(const redisReply* answer, const NodeAddress& asked) {
    if (answer->type != REDIS_REPLY_ARRAY) return std::nullopt;
    Topology topology;
    topology._clustered = true;
    topology._primaryOfSlot.fill(kNoNode);
    std::vector<NodeAddress> replicas;
    for (size_t i = 0; i < answer->elements; ++i) {
        const redisReply* range = answer->element[i];
        if (range->type != REDIS_REPLY_ARRAY || range->elements < 3 || range->element[0]->type != REDIS_REPLY_INTEGER ||
            range->element[1]->type != REDIS_REPLY_INTEGER)
            return std::nullopt;
        auto first = range->element[0]->integer, last = range->element[1]->integer;
        auto primary = NodeOf(range->element[2], asked);
        // These bounds keep the fill below inside the array. A malformed primary rejects the whole
        // answer, while a malformed replica is just skipped.
        if (!primary || first < 0 || last >= kSlotCount || first > last) return std::nullopt;
        auto index = topology.IndexOf(*primary);
        // Both ends of a range are inclusive, hence the + 1: slots 0 to 99 fill 100 entries.
        std::fill(topology._primaryOfSlot.begin() + first, topology._primaryOfSlot.begin() + last + 1, index);
        for (size_t r = 3; r < range->elements; ++r)
            if (auto replica = NodeOf(range->element[r], asked)) replicas.push_back(*replica);
    }
    if (std::find(topology._primaryOfSlot.begin(), topology._primaryOfSlot.end(), kNoNode) !=
        topology._primaryOfSlot.end())
        return std::nullopt;
    // Replicas wait until all ranges are read, so that primaries come first in Nodes(); one that
    // is already listed is not added again.
    for (const auto& replica : replicas) topology.IndexOf(replica);
    return topology;
}

std::uint16_t Topology::IndexOf(const NodeAddress& node) {
    auto found = std::find(_nodes.begin(), _nodes.end(), node);
    if (found != _nodes.end()) return static_cast<std::uint16_t>(found - _nodes.begin());
    _nodes.push_back(node);
    return static_cast<std::uint16_t>(_nodes.size() - 1);
}

std::vector<NodeAddress> Topology::Primaries() const {
    std::vector<std::uint16_t> seen;
    std::vector<NodeAddress> primaries;
    // Primaries come out in the order of their lowest slot, and replicas never do, as no slot
    // points to them.
    for (auto index : _primaryOfSlot)
        if (std::find(seen.begin(), seen.end(), index) == seen.end()) {
            seen.push_back(index);
            primaries.push_back(_nodes[index]);
        }
    return primaries;
}

}  // namespace blocks::server::redis
