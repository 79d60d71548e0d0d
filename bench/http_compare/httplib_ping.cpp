// Throwaway comparison: the smallest JSON endpoint on cpp-httplib, for wrk on loopback.
// Built by hand, not by the project: g++ -O2 -std=c++20 httplib_ping.cpp $(pkg-config --cflags --libs cpp-httplib) -pthread
#include <httplib.h>

#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    int port = argc > 1 ? std::atoi(argv[1]) : 18080;
    int threads = argc > 2 ? std::atoi(argv[2]) : 8;
    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Without these it waits on delayed ACKs and reconnects every five requests.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000000);
    server.Get("/ping", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"ok":true})", "application/json");
    });
    server.listen("127.0.0.1", port);
}
