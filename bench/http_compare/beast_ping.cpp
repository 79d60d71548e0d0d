// Throwaway comparison: the same endpoint on Boost.Beast (asynchronous, one io_context on N threads).
// Built by hand, not by the project: g++ -O2 -std=c++20 beast_ping.cpp -pthread
#include <utility>  // Boost 1.74 asio misses it under C++20
#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// One connection, alternating Read and Answer. Each pending handler holds a shared_ptr to the
// session, so when an error or the end of keep-alive queues no further handler, the last reference
// goes and the socket closes. It must therefore be created by make_shared, as Accept does.
class Session : public std::enable_shared_from_this<Session> {
public:
    explicit Session(tcp::socket socket) : _stream(std::move(socket)) {}
    void Read() {
        // Beast needs an empty message for each read. The buffer is kept, since it may already
        // hold bytes of the next request.
        _request = {};
        http::async_read(_stream, _buffer, _request,
                         [self = shared_from_this()](beast::error_code error, size_t) {
                             if (!error) self->Answer();
                         });
    }

private:
    void Answer() {
        // async_write only refers to the message, so the handler shares ownership to keep it alive
        // until the write ends.
        auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, _request.version());
        response->set(http::field::content_type, "application/json");
        response->keep_alive(_request.keep_alive());
        response->body() = _request.target() == "/ping" ? R"({"ok":true})" : "";
        if (_request.target() != "/ping") response->result(http::status::not_found);
        // Sets Content-Length from the body, so it must follow the body and status.
        response->prepare_payload();
        http::async_write(_stream, *response,
                          [self = shared_from_this(), response](beast::error_code error, size_t) {
                              if (!error && response->keep_alive()) self->Read();
                          });
    }
    beast::tcp_stream _stream;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
};

void Accept(tcp::acceptor& acceptor) {
    // The strand keeps one session's handlers from running on two threads at once.
    acceptor.async_accept(asio::make_strand(acceptor.get_executor()), [&acceptor](beast::error_code error, tcp::socket socket) {
        if (!error) std::make_shared<Session>(std::move(socket))->Read();
        // Accepts again even after an error, which also keeps run() supplied with work.
        Accept(acceptor);
    });
}

int main(int argc, char** argv) {
    unsigned short port = argc > 1 ? std::atoi(argv[1]) : 18081;
    int threads = argc > 2 ? std::atoi(argv[2]) : 8;
    asio::io_context context(threads);
    tcp::acceptor acceptor(context, {asio::ip::make_address("127.0.0.1"), port});
    Accept(acceptor);
    std::vector<std::thread> pool;
    // Starts at 1 because the main thread runs the context too: 8 threads means 7 here.
    for (int i = 1; i < threads; ++i) pool.emplace_back([&context] { context.run(); });
    context.run();
}
