#pragma once
// What the service tests need around them: temporary folders, child processes, free loopback
// ports, a real redis-server, and waiting for conditions.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace blocks::server::testing {

// A fresh folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& label);
    ~TempFolder();
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// Polls until `condition` holds; false if it still fails at the safety bound, which only keeps
// a broken run from hanging.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(60));

// A port nothing listens on right now.
int FreeLoopbackPort();

// A program run with its arguments, output appended to a log file; killed when dropped.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& logFile,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running();
    void Signal(int signal);
    // The exit code once it has ended (waits), or -signal when a signal ended it.
    int Wait();
    pid_t Pid() const { return _pid; }

private:
    pid_t _pid = -1;
    bool _reaped = false;
    int _status = 0;
};

std::string ReadFile(const std::filesystem::path& path);

// A plain socket to a service on 127.0.0.1 from a chosen loopback address, for clients that
// misbehave or must come from an address of their own.
class RawClient {
public:
    RawClient(int port, const char* from);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Send(std::string_view bytes);
    void ShutdownWrite();
    // The status of the next answer, read within `bound`; 0 if none came. Its head is kept.
    int ReadStatus(std::chrono::milliseconds bound);
    const std::string& LastHead() const { return _lastHead; }
    // True once the service has closed its side; what it sent before is read and dropped.
    bool ClosedByServer();

private:
    int _fd = -1;
    bool _connected = false;
    std::string _received, _lastHead;
};

// redis-server on a free loopback port, its files in a temporary folder.
class RedisServer {
public:
    RedisServer();
    int Port() const { return _port; }
    pid_t Pid() const { return _process->Pid(); }
    std::string Address() const { return "redis://127.0.0.1:" + std::to_string(_port); }

private:
    TempFolder _folder{"redis"};
    int _port = 0;
    std::unique_ptr<ChildProcess> _process;
};

// blocks-scores on a loopback port (`port` 0: a free one); the port is known once it is listening.
class ScoresProcess {
public:
    ScoresProcess(const std::string& store, const std::filesystem::path& folder,
                  const std::vector<std::string>& extraArguments = {}, int port = 0);
    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    ChildProcess& Process() { return *_process; }

private:
    int _port = 0;
    std::unique_ptr<ChildProcess> _process;
};

}  // namespace blocks::server::testing
