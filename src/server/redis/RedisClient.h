#pragma once
// A client for one Redis server or a whole Redis Cluster, found from any one node: each
// command goes to the primary of its key's slot, over a few connections per node that many
// threads' commands share.
// MOVED answers refresh the slot map, ASK answers send the command once to the node importing
// the slot, and a lost connection is tried once more on a fresh map, since every command the
// stores send can run twice without harm.
#include "server/redis/RedisConnection.h"
#include "server/redis/Topology.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace blocks::server::redis {

// A Lua script, called by its digest and sent whole only to a node that does not know it yet.
class Script {
public:
    explicit Script(std::string text);
    const std::string& Text() const { return _text; }
    const std::string& Digest() const { return _digest; }

private:
    std::string _text;
    std::string _digest;
};

struct Command {
    std::string key;  // the slot of this key says which node runs the command
    Arguments arguments;
    const Script* script = nullptr;  // set when `arguments` call this script by its digest

    static Command Call(const Script& script, const std::vector<std::string>& keys,
                        const std::vector<std::string>& arguments);
};

class RedisClient {
public:
    // Asks the node for the cluster's slot map; a server without cluster support serves every
    // slot itself. Throws StoreError when the node does not answer.
    RedisClient(const std::string& host, int port);
    ~RedisClient();

    bool Clustered() const;
    // The command's answer; throws StoreError for an error answer or when no node answers.
    Reply Run(Command command);
    // Each command's answer, in order; the commands of one node travel together.
    std::vector<Reply> RunEach(const std::vector<Command>& commands);
    // Every primary answers.
    bool Healthy();

    class NodePool;

private:
    std::shared_ptr<const Topology> Current() const;
    NodePool& PoolOf(const NodeAddress& node);
    Reply Send(const NodeAddress& node, const Arguments& arguments, bool asking);
    void Refresh();

    NodeAddress _seed;
    mutable std::mutex _topologyMutex;
    std::shared_ptr<const Topology> _topology;
    std::mutex _refreshMutex;
    std::chrono::steady_clock::time_point _lastRefresh{};
    std::mutex _poolsMutex;
    std::map<std::string, std::unique_ptr<NodePool>> _pools;
};

}  // namespace blocks::server::redis
