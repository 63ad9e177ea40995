// Clients that take their answers slowly, over real connections with small receive
// buffers, on the server's own clock: one that keeps the answers' pace reads every answer
// whole and keeps its place, while one that has stopped reading gives way. The pace is
// four times the service's, so that what takes a minute there takes seconds here; the
// reader keeps a quarter ahead of it, so that a busy machine that wakes it late costs it
// nothing.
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

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kAnswer = 16 * 1024;

// Answers every request with `kAnswer` bytes.
class BulkHandler : public HttpServer::Handler {
public:
    HttpServer::Admission admit(const HttpServer::Request&) override { return {}; }
    HttpServer::Response handle(HttpServer::Request&) override {
        HttpServer::Response response;
        response.contentType = "text/plain";
        response.body = std::string(kAnswer, 'x');
        return response;
    }
};

class SlowReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        limits.connections = 4;  // two readers, one that reads nothing, and one more
        limits.headTime = 2s;
        limits.answer.bytesPerSecond *= 4;
        limits.answer.longestStep *= 4;
        limits.answer.time = 5s;  // far shorter than the answers take at the pace
        server = std::make_unique<HttpServer>(handler, limits);
        port = server->bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->run(); });
    }
    void TearDown() override {
        server->stop();
        thread.join();
    }

    static std::string get(bool close = false) {
        return std::string("GET / HTTP/1.1\r\nHost: x\r\n") + (close ? "Connection: close\r\n" : "") + "\r\n";
    }

    BulkHandler handler;
    HttpServer::Limits limits;
    std::unique_ptr<HttpServer> server;
    std::thread thread;
    int port = 0;
};

// How a connection ended once all it had was read: 0 for an orderly end, else the error;
// -1 when it has not ended within 10 s.
int endOf(int fd) {
    char buffer[4096];
    while (true) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 10000) != 1) return -1;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0) return 0;
        if (n < 0) return errno;
    }
}

// A client that reads what has come at `rate` bytes a second from when it asked.
struct PacedReader {
    PacedReader(int fd, double rate) : fd(fd), rate(rate) {}

    int fd;
    double rate;
    std::string taken;
    int end = -1;  // 0 for an orderly end, else the error; -1 while open

    void readDue(Clock::duration since) {
        const auto due = static_cast<std::size_t>(std::chrono::duration<double>(since).count() * rate);
        char buffer[4096];
        while (end < 0 && taken.size() < due) {
            const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, due - taken.size()), MSG_DONTWAIT);
            if (n > 0) taken.append(buffer, static_cast<std::size_t>(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) end = n == 0 ? 0 : errno;
            if (n <= 0) break;
        }
    }
};

// Four answers taken at a quarter over the pace through a receive buffer of 8 KiB, whose
// window reopens in steps seconds apart, take longer than an answer's time, and beside
// them a flood of connections that each send a byte of a head holds every other place at
// the cap: the reader keeps its place through the steps and between its answers, reads
// them all whole, and then the orderly end its last asked for. The client that reads none
// of its answers gives way to the flood within seconds, and is reset; so, a little later,
// does one that reads them at 40% of the pace through a small buffer, however often its
// window reopens.
TEST_F(SlowReaderTest, aClientThatTakesItsAnswersAtThePaceReadsThemWholeBesideAFloodAtTheCap) {
    const double pace = static_cast<double>(limits.answer.bytesPerSecond);
    PacedReader reader{LoopbackConnection{"127.0.0.1", 8 * 1024}.to(port), 1.25 * pace};
    PacedReader underPace{LoopbackConnection{"127.0.0.4", 1024}.to(port), 0.4 * pace};
    const int stopped = LoopbackConnection{"127.0.0.2", 1024}.to(port);
    ASSERT_GE(reader.fd, 0);
    ASSERT_GE(underPace.fd, 0);
    ASSERT_GE(stopped, 0);
    const std::string requests = get() + get() + get() + get(true);
    for (const int fd : {reader.fd, underPace.fd, stopped}) ::send(fd, requests.data(), requests.size(), MSG_NOSIGNAL);

    HeadFlood flood([this] { return LoopbackConnection{"127.0.0.3"}.to(port); }, 20ms);

    // Read at their rates from when they were asked, until the end, or for a minute at most.
    for (const auto begun = Clock::now(); (reader.end < 0 || underPace.end < 0) && Clock::now() - begun < 60s;
         std::this_thread::sleep_for(50ms)) {
        reader.readDue(Clock::now() - begun);
        underPace.readDue(Clock::now() - begun);
    }
    flood.stop();

    const HttpServer::Response answer = handler.handle(*std::make_unique<HttpServer::Request>());
    const std::string kept = AnswerWriter::serialize(answer, true, false);
    const std::string whole = kept + kept + kept + AnswerWriter::serialize(answer, false, false);
    EXPECT_EQ(reader.taken.size(), whole.size());
    EXPECT_TRUE(reader.taken == whole);
    EXPECT_EQ(reader.end, 0);
    EXPECT_EQ(underPace.end, ECONNRESET) << underPace.taken.size() << " bytes taken";
    EXPECT_EQ(endOf(stopped), ECONNRESET);
    for (const int fd : {reader.fd, underPace.fd, stopped}) ::close(fd);
}

}  // namespace
