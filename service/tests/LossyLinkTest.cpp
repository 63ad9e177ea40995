// A client behind a slow link that drops what overflows its queue, as a weak mobile link
// does, reads an answer as fast as it comes, beside a flood of connections that each send
// a byte of a head and hold every other place at the cap. While TCP resends what the link
// dropped, the point the client has taken up to stands still for seconds, though the
// client goes on acknowledging what arrives: that time is the service's side's, not the
// client's, so the client keeps its place and reads the answer whole. Needs root, and
// iproute2 to make the link; skipped where they cannot be had.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "AnswerWriter.h"
#include "HttpServer.h"
#include "support/HeadFlood.h"
#include "support/LoopbackConnection.h"
#include "support/ThrottledLink.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A page of 45 s over the link: long enough for TCP's window to overflow the link's queue
// again and again.
class PageHandler : public HttpServer::Handler {
public:
    HttpServer::Admission admit(const HttpServer::Request&) override { return {}; }
    HttpServer::Response handle(HttpServer::Request&) override {
        HttpServer::Response response;
        response.contentType = "text/plain";
        response.body = std::string(64 * 1024, 'p');
        return response;
    }
};

TEST(LossyLinkTest, aReaderOverASlowLinkThatDropsPacketsReadsItsAnswerWholeBesideAFloodAtTheCap) {
    std::signal(SIGPIPE, SIG_IGN);
    // 12 kbit/s: 1.5 KB a second, a little over the answers' pace of 1 KiB.
    const ThrottledLink link(12000, 1);
    if (!link.failure().empty()) GTEST_SKIP() << link.failure();
    PageHandler handler;
    HttpServer::Limits limits;
    limits.connections = 3;  // the reader and two of the flood's
    HttpServer server(handler, limits);
    int port = -1;
    {
        const InNetwork in(link.serviceNetwork());
        port = server.bind("0.0.0.0", 0);
    }
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.run(); });

    HeadFlood flood(
        [&] {
            const InNetwork in(link.serviceNetwork());
            return LoopbackConnection{}.to(port);
        },
        50ms);

    const int reader = link.connect(0, port, 0);
    ASSERT_GE(reader, 0);
    const std::string request = "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ::send(reader, request.data(), request.size(), MSG_NOSIGNAL);
    std::string taken;
    int end = -1;  // 0 for an orderly end, else the error
    char buffer[4096];
    for (const auto begun = Clock::now(); end < 0 && Clock::now() - begun < 90s;) {
        pollfd readable{reader, POLLIN, 0};
        if (::poll(&readable, 1, 1000) != 1) continue;
        const ssize_t n = ::recv(reader, buffer, sizeof buffer, 0);
        if (n > 0) taken.append(buffer, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EINTR)) end = n == 0 ? 0 : errno;
    }
    flood.stop();
    server.stop();
    serving.join();
    ::close(reader);

    HttpServer::Request none;
    const std::string whole = AnswerWriter::serialize(handler.handle(none), false, false);
    EXPECT_EQ(taken.size(), whole.size());
    EXPECT_EQ(end, 0);
}

}  // namespace
