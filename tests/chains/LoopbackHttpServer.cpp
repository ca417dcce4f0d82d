#include "chains/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velkor::test {

namespace {

// The largest request a wallet sends is a batch of a few dozen calls or a block request.
constexpr qsizetype kMaxRequest = 8 * 1024 * 1024;

bool SendWhole(int socket, const QByteArray& data) {
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(socket, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += n;
    }
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) {
        throw std::runtime_error("no socket for the stand-in");
    }
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("the stand-in cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    server_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    server_.join();
    ::close(listener_);
    std::vector<std::thread> talks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const int socket : sockets_) {
            ::shutdown(socket, SHUT_RDWR);
        }
        talks.swap(talks_);
    }
    for (auto& talk : talks) {
        talk.join();
    }
}

void LoopbackHttpServer::Serve() {
    while (!stopping_) {
        pollfd wait{listener_, POLLIN, 0};
        if (::poll(&wait, 1, 100) <= 0) {
            continue;
        }
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket < 0) {
            continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        sockets_.insert(socket);
        talks_.emplace_back([this, socket] { Talk(socket); });
    }
}

void LoopbackHttpServer::Talk(int socket) {
    QByteArray buffer;
    char chunk[65536];
    bool open = true;
    while (open && !stopping_) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            const ssize_t n = ::recv(socket, chunk, sizeof(chunk), 0);
            if (n <= 0 || buffer.size() > kMaxRequest) {
                break;
            }
            buffer.append(chunk, qsizetype(n));
            continue;
        }
        const QByteArray head = buffer.left(end);
        const QByteArray lower = head.toLower();
        qsizetype length = 0;
        QByteArray contentType;
        for (const QByteArray& line : lower.split('\n')) {
            if (line.startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            } else if (line.startsWith("content-type:")) {
                contentType = line.mid(13).trimmed();
            }
        }
        if (length < 0 || length > kMaxRequest) {
            break;
        }
        while (buffer.size() < end + 4 + length) {
            const ssize_t n = ::recv(socket, chunk, sizeof(chunk), 0);
            if (n <= 0) {
                open = false;
                break;
            }
            buffer.append(chunk, qsizetype(n));
        }
        if (!open) {
            break;
        }
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        request.content_type = contentType;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        const bool close = lower.contains("connection: close");
        QByteArray response;
        try {
            const Reply reply = handler_(request);
            response = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Error") +
                       "\r\nContent-Type: " + reply.content_type +
                       "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
        } catch (const NoAnswer&) {
            break;
        } catch (const std::exception&) {
            // The node did not answer: the client sees what it sees of a node gone.
            response = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            open = false;
        }
        open = SendWhole(socket, response) && open && !close;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    sockets_.erase(socket);
    ::close(socket);
}

}  // namespace velkor::test
