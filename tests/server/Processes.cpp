/*
 * Runs real server programs as child processes and talks to them over loopback sockets. A server
 * wrapper launches its program with the output going to a log, then polls until the server is
 * reachable or the child has ended; if it did not come up, the log becomes the text of the
 * exception. The child wrapper notes when its process has been reaped, and signalling and waiting
 * look at that note first. The raw client stands apart from this: it keeps received bytes between
 * calls until the head of an answer is complete.
 */
#include "Processes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace blocks::server::testing {

namespace fs = std::filesystem;

// The process id keeps test programs running side by side apart, the counter the folders within
// one process: if process 4711 makes its first folder with the label "redis", it gets
// "blocks_redis_4711_0". The counter is shared by all labels.
TempFolder::TempFolder(const std::string& label) {
    static std::atomic<int> serial{0};
    _path = fs::temp_directory_path() /
            ("blocks_" + label + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    // Process ids come round again, so a folder of an earlier run may still be here with its old
    // files.
    fs::remove_all(_path);
    fs::create_directories(_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // With an error code the call does not throw on a file it cannot remove; an exception leaving
    // a destructor would end the test program.
    fs::remove_all(_path, ignored);
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition comes before the clock, so it is tried at least once even with a bound of
    // zero, and once more after the last sleep. A slow condition is not cut short, so the wait can
    // outlast the bound.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int FreeLoopbackPort() {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port at bind, and getsockname reads back which one it
    // was.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(socket);
        throw std::runtime_error("no free loopback port");
    }
    ::close(socket);
    // The socket is closed by now so that a server can bind the port, which also means nothing
    // reserves it: a caller must be ready for the port to be taken.
    return ntohs(address.sin_port);
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const fs::path& logFile,
                           const std::vector<std::string>& environment) {
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    // The child must leave this branch through exec or _exit, or a second copy of the test program
    // would run on. When the program cannot be started, Wait() gives 127.
    if (_pid == 0) {
        // A test that is killed (a time-out) takes its servers and games with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Appending keeps the output of earlier attempts that share the log, as the restarts in
        // RedisServer do.
        int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        // putenv keeps the pointer instead of a copy, so the strings, in the form NAME=value, must
        // live until exec.
        for (const auto& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
        // execvp finds the end of the arguments by this null pointer. The command needs at least
        // one part, the program, which is looked up in PATH.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    // SIGKILL cannot be caught, so the wait that follows ends; without it the child would stay
    // behind as a zombie.
    if (Running()) {
        Signal(SIGKILL);
        Wait();
    }
}

bool ChildProcess::Running() {
    if (_reaped) return false;
    // WNOHANG returns 0 while the child still runs. Once it has ended, this call reaps it and
    // stores the status that Wait() reads later.
    if (::waitpid(_pid, &_status, WNOHANG) == _pid) _reaped = true;
    return !_reaped;
}

void ChildProcess::Signal(int signal) {
    // After reaping, the kernel may give the same id to an unrelated process.
    if (!_reaped) ::kill(_pid, signal);
}

int ChildProcess::Wait() {
    if (!_reaped) {
        ::waitpid(_pid, &_status, 0);
        _reaped = true;
    }
    // An exit with code 3 gives 3, an end by SIGKILL gives -9. The status is kept, so further
    // calls return the same value without waiting.
    if (WIFEXITED(_status)) return WEXITSTATUS(_status);
    return WIFSIGNALED(_status) ? -WTERMSIG(_status) : -1;
}

std::string ReadFile(const fs::path& path) {
    // A file that cannot be opened reads as an empty text, so a missing log does not replace the
    // error it was meant to explain.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

RawClient::RawClient(int port, const char* from) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
}

RawClient::~RawClient() { ::close(_fd); }

bool RawClient::Send(std::string_view bytes) {
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would kill the test with
    // SIGPIPE. A partly sent text counts as a failure.
    return _connected && ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// The server reads an end of input, while its answer can still be received here.
void RawClient::ShutdownWrite() { ::shutdown(_fd, SHUT_WR); }

int RawClient::ReadStatus(std::chrono::milliseconds bound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (_received.find("\r\n\r\n") == std::string::npos) {
        // The time left is worked out anew for each piece, so a server that trickles bytes cannot
        // stretch the bound.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{_fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) return 0;
        char buffer[4096];
        auto got = ::recv(_fd, buffer, sizeof buffer, 0);
        if (got <= 0) return 0;
        _received.append(buffer, static_cast<size_t>(got));
    }
    // The prefix is 9 characters long: in "HTTP/1.1 200 OK" the number starts at offset 9 and atoi
    // stops at the space after 200.
    int status = _received.starts_with("HTTP/1.1 ") ? std::atoi(_received.c_str() + 9) : 0;
    _lastHead = _received.substr(0, _received.find("\r\n\r\n"));
    _received.clear();  // the body too: callers never ask twice while a body is on its way
    return status;
}

bool RawClient::ClosedByServer() {
    for (;;) {
        char buffer[4096];
        auto got = ::recv(_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // 0 is an orderly close, and an error such as a reset counts as closed too. EAGAIN just
        // means that the connection is open with nothing to read.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
        if (got < 0) return false;
    }
}

namespace {

// An accepted connection is not enough: Redis answers PING with an error while it is still
// loading, so the reply itself is checked.
bool Answers(int port) {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool up = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (up) {
        static constexpr char kPing[] = "PING\r\n";
        char reply[16] = {};
        up = ::write(socket, kPing, sizeof kPing - 1) == sizeof kPing - 1 && ::read(socket, reply, sizeof reply) > 0 &&
             std::string(reply).starts_with("+PONG");
    }
    ::close(socket);
    return up;
}

}  // namespace

RedisServer::RedisServer() {
    // Another run may take the port between the probe and the start; then try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        _port = FreeLoopbackPort();
        _process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"redis-server", "--port", std::to_string(_port), "--bind", "127.0.0.1", "--dir",
                                     _folder.Path().string(), "--save", "", "--appendonly", "no", "--daemonize", "no"},
            _folder / "redis.log");
        // The child's end also stops the wait, so a lost port costs no full bound. The second
        // check is needed because a different Redis on that port could have answered the PING
        // while this child failed to bind.
        if (WaitFor([this] { return Answers(_port) || !_process->Running(); }) && _process->Running()) return;
        _process.reset();
    }
    throw std::runtime_error("redis-server did not start: " + ReadFile(_folder / "redis.log"));
}

ScoresProcess::ScoresProcess(const std::string& store, const fs::path& folder,
                             const std::vector<std::string>& extraArguments, int port) {
    auto portFile = folder / "scores.port";
    // The file's existence is the sign that the service is up, so one left by an earlier start in
    // the same folder would end the wait at once with the old port.
    fs::remove(portFile);
    // The temporary stream is closed at the end of this statement, so the key is on disk before
    // the service starts.
    std::ofstream(folder / "scores.key") << "a test signing key that is long enough for the service\n";
    std::vector<std::string> command{BLOCKS_SCORES_BINARY, "--port", std::to_string(port), "--store", store,
                                     "--key-file",         (folder / "scores.key").string(), "--port-file",
                                     portFile.string()};
    command.insert(command.end(), extraArguments.begin(), extraArguments.end());
    _process = std::make_unique<ChildProcess>(command, folder / "scores.log");
    if (!WaitFor([&] { return fs::exists(portFile) || !_process->Running(); }) || !_process->Running())
        throw std::runtime_error("blocks-scores did not start: " + ReadFile(folder / "scores.log"));
    _port = std::stoi(ReadFile(portFile));
}

}  // namespace blocks::server::testing
