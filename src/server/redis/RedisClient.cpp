/*
 * Routes commands to Redis nodes and repeats them when the routing has changed. Run picks the
 * primary of the key's slot, sends through that node's pool and reads an error's text to decide
 * whether to follow a redirect, send a script whole, pause or give up. RunEach first sends one
 * batch per node and hands whatever failed to Run, one command at a time. The topology is an
 * immutable snapshot that Refresh replaces under `_topologyMutex`, so a thread holding the old one
 * can go on reading it.
 */
#include "server/redis/RedisClient.h"

#include "server/redis/PipelinedConnection.h"

#include <openssl/evp.h>

#include <array>
#include <atomic>

#include <thread>

namespace blocks::server::redis {
namespace {

constexpr size_t kConnectionsPerNode = 4;
constexpr int kMaxRedirects = 5;
// A moving slot answers TRYAGAIN while its keys are split between two nodes; moving one
// leaderboard's keys takes milliseconds.
constexpr int kMaxTryAgain = 40;
constexpr auto kTryAgainPause = std::chrono::milliseconds(5);
// Failing requests ask for a new map at most this often between them.
constexpr auto kRefreshInterval = std::chrono::milliseconds(50);

std::string Sha1Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "MOVED 3999 127.0.0.1:6381" or "ASK 3999 127.0.0.1:6381"; an empty host is the asked node's.
NodeAddress RedirectTarget(std::string_view error, const NodeAddress& asked) {
    // Searching from the end skips the slot number and keeps the colons of an IPv6 host: "MOVED
    // 3999 ::1:6381" gives host "::1" and port 6381.
    auto address = error.substr(error.rfind(' ') + 1);
    auto colon = address.rfind(':');
    if (colon == std::string_view::npos) throw StoreError("Redis answered a redirect without an address");
    std::string host(address.substr(0, colon));
    int port = 0;
    for (char c : address.substr(colon + 1)) {
        if (c < '0' || c > '9' || port > 65535) throw StoreError("Redis answered a redirect without a port");
        port = port * 10 + (c - '0');
    }
    return {host.empty() ? asked.host : host, port};
}

bool Redirected(std::string_view error) { return StartsWith(error, "MOVED ") || StartsWith(error, "ASK "); }

}  // namespace

Script::Script(std::string text) : _text(std::move(text)), _digest(Sha1Hex(_text)) {}

Command Command::Call(const Script& script, const std::vector<std::string>& keys,
                      const std::vector<std::string>& arguments) {
    // The key count tells Redis where KEYS end and ARGV begin. Only the first key chooses the
    // node, so in a cluster the others must share its slot. The command keeps a pointer to the
    // script, which must outlive it.
    Command command{keys.empty() ? std::string() : keys.front(), {"EVALSHA", script.Digest(), std::to_string(keys.size())},
                    &script};
    command.arguments.insert(command.arguments.end(), keys.begin(), keys.end());
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    return command;
}

// A few shared connections per node: each carries many callers' commands at once, so the
// node answers batches rather than one command per wake-up, while more than one keeps a single
// reader thread from setting the pace.
class RedisClient::NodePool {
public:
    explicit NodePool(NodeAddress node) : _node(std::move(node)) {}

    // A working connection; a broken one is replaced by a fresh one first. Throws
    // ConnectionLost when the node does not accept one.
    std::shared_ptr<PipelinedConnection> Take() {
        // Callers take the slots in turn: 0, 1, 2, 3, then 0 again. Relaxed order is enough
        // because the counter only spreads the load and guards no other data.
        auto& slot = _slots[_next.fetch_add(1, std::memory_order_relaxed) % _slots.size()];
        // The lock belongs to one slot, so a slow connect holds up only the callers that drew the
        // same slot.
        std::lock_guard lock(slot.mutex);
        if (!slot.connection || slot.connection->Broken())
            slot.connection = std::make_shared<PipelinedConnection>(_node.host, _node.port);
        // Sharing ownership lets a caller finish with a connection that another caller has
        // meanwhile replaced.
        return slot.connection;
    }

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<PipelinedConnection> connection;
    };

    NodeAddress _node;
    std::atomic<size_t> _next{0};
    std::array<Slot, kConnectionsPerNode> _slots;
};

RedisClient::RedisClient(const std::string& host, int port) : _seed{host, port} {
    // The slot map is not known yet, so the question goes over a plain connection of its own,
    // closed when the constructor ends.
    RedisConnection connection(host, port);
    auto answer = connection.Command({"CLUSTER", "SLOTS"});
    std::optional<Topology> topology;
    // "ERR This instance has cluster support disabled" (or no CLUSTER command at all): a
    // single server.
    if (!IsError(answer.get())) topology = Topology::FromClusterSlots(answer.get(), _seed);
    // A cluster without a usable map is refused here; otherwise the next line would treat it as a
    // single server.
    if (!IsError(answer.get()) && !topology) throw StoreError("the Redis cluster at " + _seed.Name() + " serves no full slot map");
    _topology = std::make_shared<const Topology>(topology ? std::move(*topology) : Topology::Single(_seed));
    _lastRefresh = std::chrono::steady_clock::now();
}

RedisClient::~RedisClient() = default;

bool RedisClient::Clustered() const { return Current()->Clustered(); }

std::shared_ptr<const Topology> RedisClient::Current() const {
    std::lock_guard lock(_topologyMutex);
    return _topology;
}

RedisClient::NodePool& RedisClient::PoolOf(const NodeAddress& node) {
    std::lock_guard lock(_poolsMutex);
    auto& pool = _pools[node.Name()];
    if (!pool) pool = std::make_unique<NodePool>(node);
    // The reference stays valid after the lock is released, because pools are held by pointer and
    // never removed while the client lives.
    return *pool;
}

Reply RedisClient::Send(const NodeAddress& node, const Arguments& arguments, bool asking) {
    static const Arguments kAsking{"ASKING"};
    auto connection = PoolOf(node).Take();
    // ASKING counts only for the next command on the same connection, so both must go in one
    // batch, where no other caller's command can come between them. `back()` then skips the reply
    // to ASKING itself.
    auto replies = asking ? connection->Exchange({&kAsking, &arguments}) : connection->Exchange({&arguments});
    return std::move(replies.back());
}

Reply RedisClient::Run(Command command) {
    auto topology = Current();
    int slot = topology->Clustered() ? KeySlot(command.key) : 0;
    auto node = topology->PrimaryOf(slot);
    bool asking = false;
    int redirects = 0, tryAgain = 0;
    bool retried = false;
    for (;;) {
        Reply reply;
        try {
            reply = Send(node, command.arguments, asking);
        } catch (const ConnectionLost&) {
            // One lost connection is forgiven per command, and a second reaches the caller.
            if (retried) throw;
            retried = true;
            Refresh();
            // Refresh may have returned without a new map; the command then goes to the same node
            // again, through whichever connection the pool hands out next.
            node = Current()->PrimaryOf(slot);
            asking = false;
            continue;
        }
        auto error = ErrorText(reply.get());
        if (!IsError(reply.get())) return reply;
        if (Redirected(error)) {
            // Five redirects are followed and the sixth throws, so two nodes that point at each
            // other cannot keep a command circling.
            if (++redirects > kMaxRedirects) throw StoreError("Redis redirected a command too often: " + std::string(error));
            asking = StartsWith(error, "ASK ");
            // The target comes from the error itself, so the command moves on even when Refresh
            // does nothing. ASK leaves the map alone because the slot still belongs to the old
            // node.
            node = RedirectTarget(error, node);
            if (!asking) Refresh();
        } else if (StartsWith(error, "NOSCRIPT") && command.script && command.arguments[0] == "EVALSHA") {
            // EVAL takes the script's text where EVALSHA takes the digest, and the rest stays as
            // it was. `node` and `asking` are kept too, so the script goes to the very node that
            // lacked it, with ASKING again if that was needed.
            command.arguments[0] = "EVAL";
            command.arguments[1] = command.script->Text();
        } else if (StartsWith(error, "TRYAGAIN") && ++tryAgain <= kMaxTryAgain) {
            // Forty pauses of 5 ms give a moving slot about 200 ms; the next TRYAGAIN falls
            // through to the refusal below.
            std::this_thread::sleep_for(kTryAgainPause);
            node = Current()->PrimaryOf(slot);
            asking = false;
        } else {
            throw StoreError("Redis refused a command: " + std::string(error));
        }
    }
}

std::vector<Reply> RedisClient::RunEach(const std::vector<Command>& commands) {
    auto topology = Current();
    std::map<std::string, std::pair<NodeAddress, std::vector<size_t>>> byNode;
    for (size_t i = 0; i < commands.size(); ++i) {
        const auto& node = topology->PrimaryOf(topology->Clustered() ? KeySlot(commands[i].key) : 0);
        auto& [address, indices] = byNode[node.Name()];
        address = node;
        indices.push_back(i);
    }
    std::vector<Reply> replies(commands.size());
    // The pointers refer to index lists inside `byNode`, which must not change until the answers
    // are in.
    std::vector<std::pair<std::future<std::vector<Reply>>, const std::vector<size_t>*>> flights;
    for (auto& [name, group] : byNode) {
        try {
            std::vector<const Arguments*> arguments;
            for (auto i : group.second) arguments.push_back(&commands[i].arguments);
            // Every batch leaves before the first answer is awaited, so the nodes work side by
            // side and the wait is roughly that of the slowest.
            flights.emplace_back(PoolOf(group.first).Take()->Send(arguments), &group.second);
        } catch (const ConnectionLost&) {
        }
    }
    for (auto& [answers, indices] : flights) {
        try {
            auto answered = answers.get();
            // Replies go back to the callers' order: if commands 0 and 2 went to this node,
            // answered[1] lands in replies[2]. A lost connection leaves its entries null, which
            // sends those commands through Run below.
            for (size_t k = 0; k < indices->size(); ++k) replies[(*indices)[k]] = std::move(answered[k]);
        } catch (const ConnectionLost&) {
        }
    }
    // Whatever a node did not answer plainly takes the long way on its own.
    for (size_t i = 0; i < commands.size(); ++i)
        if (!replies[i] || IsError(replies[i].get())) replies[i] = Run(commands[i]);
    return replies;
}

bool RedisClient::Healthy() {
    try {
        for (const auto& primary : Current()->Primaries())
            if (Text(Send(primary, {"PING"}, false).get()) != "PONG") return false;
        return true;
    } catch (const StoreError&) {
        // The lost primary may have been replaced, so a new map lets a later check ask its
        // successor.
        Refresh();
        return false;
    }
}

void RedisClient::Refresh() {
    std::unique_lock lock(_refreshMutex, std::try_to_lock);
    if (!lock.owns_lock()) return;  // another request is asking already
    auto now = std::chrono::steady_clock::now();
    if (now - _lastRefresh < kRefreshInterval) return;
    // Noted before asking, so a failed attempt also uses up the interval and a burst of failing
    // requests does not flood the nodes.
    _lastRefresh = now;
    auto known = Current();
    if (!known->Clustered()) return;
    auto candidates = known->Nodes();
    // The seed comes last, as a way back in when none of the known nodes answers.
    candidates.push_back(_seed);
    for (const auto& node : candidates) {
        try {
            // Uses Send rather than Run, which would call Refresh again. When no node supplies a
            // map, the old one stays in use.
            auto answer = Send(node, {"CLUSTER", "SLOTS"}, false);
            if (auto topology = Topology::FromClusterSlots(answer.get(), node)) {
                std::lock_guard update(_topologyMutex);
                _topology = std::make_shared<const Topology>(std::move(*topology));
                return;
            }
        } catch (const StoreError&) {
        }
    }
}

}  // namespace blocks::server::redis
