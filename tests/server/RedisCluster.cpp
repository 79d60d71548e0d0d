/*
 * Builds a six-node Redis Cluster out of child processes and then disturbs it on request, by
 * killing a node or moving a slot. Questions to the nodes go over short-lived connections, and an
 * error reply becomes an exception, which the polling code takes as "not yet". The constructor
 * returns once the nodes agree that the cluster is up and the replicas are linked. The slot map is
 * asked for anew on each use and not stored, because a failover or a move changes it.
 */
#include "RedisCluster.h"

#include "server/redis/RedisConnection.h"

#include <signal.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

namespace blocks::server::testing {
namespace {

using redis::Element;
using redis::Elements;
using redis::RedisConnection;
using redis::Text;

// With one replica for each primary this makes three primaries, the fewest redis-cli accepts for a
// new cluster.
constexpr int kNodes = 6;

// For commands that answer with a single text. The port is part of the error because the same
// command goes to several nodes.
std::string Ask(int port, const redis::Arguments& command) {
    RedisConnection connection("127.0.0.1", port);
    auto reply = connection.Command(command);
    if (redis::IsError(reply.get()))
        throw std::runtime_error("redis at " + std::to_string(port) + " refused " + command.front() + ": " +
                                 std::string(redis::ErrorText(reply.get())));
    return Text(reply.get());
}

bool Answers(int port) {
    try {
        return Ask(port, {"PING"}) == "PONG";
    } catch (const std::exception&) {
        // A node still starting refuses the connection, which to the polling in StartNode means to
        // try again.
        return false;
    }
}

}  // namespace

RedisCluster::RedisCluster() {
    std::vector<std::string> create{"redis-cli", "--cluster", "create"};
    for (int i = 0; i < kNodes; ++i) {
        _nodes.push_back(StartNode(_folder / ("node" + std::to_string(i))));
        create.push_back("127.0.0.1:" + std::to_string(_nodes.back().port));
    }
    // Without --cluster-yes redis-cli would show its layout and wait for someone to type yes.
    create.insert(create.end(), {"--cluster-replicas", "1", "--cluster-yes"});
    ChildProcess cli(create, _folder / "create.log");
    if (cli.Wait() != 0) throw std::runtime_error("redis-cli could not make the cluster: " + ReadFile(_folder / "create.log"));
    // redis-cli can finish while replicas are still copying from their primaries, so its exit code
    // alone does not show that a failover would work.
    WaitUntilHealthy();
}

// A port found free may be taken by another test's server before this node binds it: the
// node then starts again on other ports.
RedisCluster::Node RedisCluster::StartNode(const std::filesystem::path& folder) {
    constexpr int kAttempts = 5;
    std::filesystem::create_directories(folder);
    for (int attempt = 1;; ++attempt) {
        // Left to its default, the bus port is the client port plus 10000, which can pass 65535:
        // 60000 would need 70000. So it gets a free port of its own.
        Node node{FreeLoopbackPort(), FreeLoopbackPort(), nullptr};
        // A second of silence marks a node failed, so a replica takes over within seconds; a
        // replica starts copying its primary at once.
        node.process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"redis-server", "--port", std::to_string(node.port), "--cluster-port",
                                     std::to_string(node.busPort), "--bind", "127.0.0.1", "--dir", folder.string(),
                                     "--cluster-enabled", "yes", "--cluster-config-file", "nodes.conf",
                                     "--cluster-node-timeout", "1000", "--repl-diskless-sync-delay", "0", "--save", "",
                                     "--appendonly", "no",
                                     "--daemonize", "no"},
            folder / "redis.log");
        // An answer on the port may come from another test's server, so this node's own process
        // must be alive as well.
        if (WaitFor([&] { return Answers(node.port) || !node.process->Running(); }) && node.process->Running()) return node;
        if (attempt == kAttempts) throw std::runtime_error("a cluster node did not start: " + ReadFile(folder / "redis.log"));
        node.process.reset();
        // The file holds the identity and addresses of the failed start; without it the next
        // attempt begins as a new node. The process is dropped first so that it cannot write the
        // file again.
        std::filesystem::remove(folder / "nodes.conf");
    }
}

// Members are destroyed in reverse order of declaration, so the nodes are killed before the folder
// they write to is removed.
RedisCluster::~RedisCluster() = default;

void RedisCluster::WaitUntilHealthy() {
    auto healthy = [this] {
        int replicasUp = 0;
        for (auto& node : _nodes) {
            try {
                if (Ask(node.port, {"CLUSTER", "INFO"}).find("cluster_state:ok") == std::string::npos) return false;
                // A replica's reply has this line, a primary's has not, so the sum counts the
                // replicas whose link is up: 3 of the 6 nodes when all is well.
                replicasUp += Ask(node.port, {"INFO", "replication"}).find("master_link_status:up") != std::string::npos;
            } catch (const std::exception&) {
                return false;
            }
        }
        return replicasUp == kNodes / 2;
    };
    if (!WaitFor(healthy)) throw std::runtime_error("the cluster did not come up: " + ReadFile(_folder / "create.log"));
}

std::vector<RedisCluster::Range> RedisCluster::Ranges() {
    for (auto& node : _nodes) {
        // A killed node is passed over. The first live one gives the whole map, and the views of
        // different nodes are not merged.
        if (!node.process->Running()) continue;
        RedisConnection connection("127.0.0.1", node.port);
        auto slots = connection.Command({"CLUSTER", "SLOTS"});
        std::vector<Range> ranges;
        for (size_t i = 0; i < Elements(slots.get()); ++i) {
            const auto* range = Element(slots.get(), i);
            ranges.push_back({redis::Number(Element(range, 0)), redis::Number(Element(range, 1)),
                              static_cast<int>(redis::Number(Element(Element(range, 2), 1)))});
        }
        return ranges;
    }
    throw std::runtime_error("no cluster node is running");
}

// Both ends belong to a range: slot 5460 is found in 0 to 5460.
int RedisCluster::PrimaryOf(int slot) {
    for (const auto& range : Ranges())
        if (range.first <= slot && slot <= range.last) return range.primary;
    return 0;
}

std::vector<int> RedisCluster::PrimariesOtherThan(int port) {
    // A primary can hold several ranges. Moving slot 6000 out of 5461 to 10922 leaves 5461 to 5999
    // and 6001 to 10922, and the set still names that port once. The result is in ascending order
    // of port.
    std::set<int> primaries;
    for (const auto& range : Ranges()) primaries.insert(range.primary);
    primaries.erase(port);
    return {primaries.begin(), primaries.end()};
}

void RedisCluster::Kill(int port) {
    for (auto& node : _nodes)
        if (node.port == port) {
            node.process->Signal(SIGKILL);
            // Waiting reaps the process, so on return the node is gone and Ranges() skips it. A
            // port that belongs to no node changes nothing.
            node.process->Wait();
        }
}

std::string RedisCluster::IdOf(int port) { return Ask(port, {"CLUSTER", "MYID"}); }

void RedisCluster::MoveSlot(int slot, int toPort) {
    auto fromPort = PrimaryOf(slot);
    auto slotText = std::to_string(slot);
    auto fromId = IdOf(fromPort), toId = IdOf(toPort);
    // The target must be importing before the source is migrating: from then on the source sends
    // clients to the target for keys it no longer has, and the target would otherwise turn them
    // away.
    Ask(toPort, {"CLUSTER", "SETSLOT", slotText, "IMPORTING", fromId});
    Ask(fromPort, {"CLUSTER", "SETSLOT", slotText, "MIGRATING", toId});
    RedisConnection source("127.0.0.1", fromPort);
    for (;;) {
        // MIGRATE deletes what it has copied, so the same question yields the next batch: 250 keys
        // take three rounds, and the empty fourth reply ends the loop.
        auto keys = source.Command({"CLUSTER", "GETKEYSINSLOT", slotText, "100"});
        if (Elements(keys.get()) == 0) break;
        redis::Arguments migrate{"MIGRATE", "127.0.0.1", std::to_string(toPort), "", "0", "5000", "KEYS"};
        for (size_t i = 0; i < Elements(keys.get()); ++i) migrate.push_back(Text(Element(keys.get(), i)));
        auto moved = source.Command(migrate);
        if (redis::IsError(moved.get())) throw std::runtime_error("MIGRATE failed: " + std::string(redis::ErrorText(moved.get())));
    }
    // The target takes the slot first. In the other order the source would point clients to a node
    // that does not yet see itself as the owner and sends them back.
    Ask(toPort, {"CLUSTER", "SETSLOT", slotText, "NODE", toId});
    Ask(fromPort, {"CLUSTER", "SETSLOT", slotText, "NODE", toId});
    // The other nodes would hear of the new owner from the cluster bus in time; telling them
    // directly shortens the spell in which they redirect to the old one.
    for (auto& node : _nodes)
        if (node.process->Running() && node.port != toPort && node.port != fromPort) {
            try {
                Ask(node.port, {"CLUSTER", "SETSLOT", slotText, "NODE", toId});
            } catch (const std::exception&) {  // a replica learns it from its primary
            }
        }
}

void RedisCluster::WaitForReplicas(int primaryPort) {
    RedisConnection connection("127.0.0.1", primaryPort);
    connection.Command({"WAIT", "1", "0"});
}

}  // namespace blocks::server::testing
