#include "server/redis/RedisClient.h"

#include <openssl/evp.h>

#include <thread>

namespace blocks::server::redis {
namespace {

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
    Command command{keys.empty() ? std::string() : keys.front(), {"EVALSHA", script.Digest(), std::to_string(keys.size())},
                    &script};
    command.arguments.insert(command.arguments.end(), keys.begin(), keys.end());
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    return command;
}

class RedisClient::NodePool {
public:
    explicit NodePool(NodeAddress node) : _node(std::move(node)) {}

    std::unique_ptr<RedisConnection> Take() {
        {
            std::lock_guard lock(_mutex);
            if (!_idle.empty()) {
                auto connection = std::move(_idle.back());
                _idle.pop_back();
                return connection;
            }
        }
        return std::make_unique<RedisConnection>(_node.host, _node.port);
    }
    void Give(std::unique_ptr<RedisConnection> connection) {
        std::lock_guard lock(_mutex);
        _idle.push_back(std::move(connection));
    }
    // One connection broke: the node restarted or went away, so the idle ones are stale too.
    void DropIdle() {
        std::vector<std::unique_ptr<RedisConnection>> stale;
        std::lock_guard lock(_mutex);
        stale.swap(_idle);
    }

private:
    NodeAddress _node;
    std::mutex _mutex;
    std::vector<std::unique_ptr<RedisConnection>> _idle;
};

// One connection of a node for the length of an exchange. Given back only when every answer
// was read: one left half-way (an exception) may hold answers nobody asked for.
class RedisClient::Lease {
public:
    explicit Lease(NodePool& pool) : _pool(pool) {
        try {
            _connection = pool.Take();
        } catch (const ConnectionLost&) {
            pool.DropIdle();
            throw;
        }
    }
    ~Lease() {
        if (_done && !_connection->Broken())
            _pool.Give(std::move(_connection));
        else if (_connection && _connection->Broken())
            _pool.DropIdle();
    }
    RedisConnection* operator->() { return _connection.get(); }
    void Done() { _done = true; }

private:
    NodePool& _pool;
    std::unique_ptr<RedisConnection> _connection;
    bool _done = false;
};

RedisClient::RedisClient(const std::string& host, int port) : _seed{host, port} {
    RedisConnection connection(host, port);
    auto answer = connection.Command({"CLUSTER", "SLOTS"});
    std::optional<Topology> topology;
    // "ERR This instance has cluster support disabled" (or no CLUSTER command at all): a
    // single server.
    if (!IsError(answer.get())) topology = Topology::FromClusterSlots(answer.get(), _seed);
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
    return *pool;
}

Reply RedisClient::Send(const NodeAddress& node, const Arguments& arguments, bool asking) {
    Lease connection(PoolOf(node));
    if (asking) connection->Append({"ASKING"});
    connection->Append(arguments);
    if (asking) connection->Next();
    auto reply = connection->Next();
    connection.Done();
    return reply;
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
            if (retried) throw;
            retried = true;
            Refresh();
            node = Current()->PrimaryOf(slot);
            asking = false;
            continue;
        }
        auto error = ErrorText(reply.get());
        if (!IsError(reply.get())) return reply;
        if (Redirected(error)) {
            if (++redirects > kMaxRedirects) throw StoreError("Redis redirected a command too often: " + std::string(error));
            asking = StartsWith(error, "ASK ");
            node = RedirectTarget(error, node);
            if (!asking) Refresh();
        } else if (StartsWith(error, "NOSCRIPT") && command.script && command.arguments[0] == "EVALSHA") {
            command.arguments[0] = "EVAL";
            command.arguments[1] = command.script->Text();
        } else if (StartsWith(error, "TRYAGAIN") && ++tryAgain <= kMaxTryAgain) {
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
    std::vector<std::pair<std::unique_ptr<Lease>, const std::vector<size_t>*>> flights;
    for (auto& [name, group] : byNode) {
        try {
            auto lease = std::make_unique<Lease>(PoolOf(group.first));
            for (auto i : group.second) (*lease)->Append(commands[i].arguments);
            flights.emplace_back(std::move(lease), &group.second);
        } catch (const ConnectionLost&) {
        }
    }
    for (auto& [lease, indices] : flights) {
        try {
            for (auto i : *indices) replies[i] = (*lease)->Next();
            lease->Done();
        } catch (const ConnectionLost&) {
        }
    }
    flights.clear();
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
        Refresh();
        return false;
    }
}

void RedisClient::Refresh() {
    std::unique_lock lock(_refreshMutex, std::try_to_lock);
    if (!lock.owns_lock()) return;  // another request is asking already
    auto now = std::chrono::steady_clock::now();
    if (now - _lastRefresh < kRefreshInterval) return;
    _lastRefresh = now;
    auto known = Current();
    if (!known->Clustered()) return;
    auto candidates = known->Nodes();
    candidates.push_back(_seed);
    for (const auto& node : candidates) {
        try {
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
