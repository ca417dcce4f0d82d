#pragma once

#include <QByteArray>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace velkor::test {

// A small HTTP/1.1 server on 127.0.0.1 for the stand-ins the tests put in front of local nodes:
// requests with a Content-Length body, kept alive until the client closes the connection, each
// answered by the handler on the connection's own thread. Throws std::runtime_error when it cannot
// listen.
class LoopbackHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray content_type;
        QByteArray body;
    };
    struct Reply {
        int status = 200;
        QByteArray content_type = "application/json";
        QByteArray body;
    };
    // Thrown by a handler for a request whose answer is lost: the connection closes without one.
    struct NoAnswer : std::exception {
        const char* what() const noexcept override { return "the answer is lost"; }
    };
    // Any other exception from the handler is answered with 502 and closes the connection, as a
    // node that went away.
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(Handler handler);
    // Closes the listener and every connection, and waits for their threads.
    ~LoopbackHttpServer();

    quint16 Port() const { return port_; }

private:
    void Serve();
    void Talk(int socket);

    Handler handler_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread server_;
    std::mutex mutex_;
    std::set<int> sockets_;
    std::vector<std::thread> talks_;
};

}  // namespace velkor::test
