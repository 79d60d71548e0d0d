#pragma once
// A real Redis Cluster on loopback for the tests: three primaries with a replica each, every
// node's files in a temporary folder, all of it stopped when dropped.
#include "Processes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace blocks::server::testing {

class RedisCluster {
public:
    RedisCluster();
    ~RedisCluster();

    // Any one node, as the store is told of it.
    std::string Address() const { return "redis://127.0.0.1:" + std::to_string(_nodes.front().port); }
    int SeedPort() const { return _nodes.front().port; }

    // The node serving the slot as its primary, as a node still alive sees it; 0 while none
    // does (a failed primary's slots are left out until its replica takes over).
    int PrimaryOf(int slot);
    // The other primaries.
    std::vector<int> PrimariesOtherThan(int port);
    // Ends a node at once, as a crash would.
    void Kill(int port);
    // Moves a slot and its keys to another primary, as `redis-cli --cluster reshard` does for
    // each slot: importing, migrating, the keys, then the new owner announced.
    void MoveSlot(int slot, int toPort);
    // Blocks until every replica of the node has every write the node took so far.
    void WaitForReplicas(int primaryPort);

private:
    struct Node {
        int port = 0;
        int busPort = 0;
        std::unique_ptr<ChildProcess> process;
    };
    struct Range {
        std::int64_t first = 0, last = 0;
        int primary = 0;
    };
    static Node StartNode(const std::filesystem::path& folder);
    // The slot map as the first node still running sees it.
    std::vector<Range> Ranges();
    std::string IdOf(int port);
    void WaitUntilHealthy();

    TempFolder _folder{"cluster"};
    std::vector<Node> _nodes;
};

}  // namespace blocks::server::testing
