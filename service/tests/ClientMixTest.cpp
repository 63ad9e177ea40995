// The service at its open-file limit, driven by seeded random mixes of clients: keep-alive
// clients that ask again once answered, pipelining ones, idle ones and ones that never
// finish their head, crash reports and score uploads sent whole or in pieces (some on a
// connection that was answered before), uploads whose head comes in pieces a slow link
// apart, clients that take their answers at 1 KiB a second through a small receive
// window, and clients that pipeline many requests and never read their answers. A
// quarter of them, and half the waves of newcomers, come from one network of IPv6
// addresses, whose connections count together against one address's limit. The clients
// come and go while the server's clock moves on, so that connections give way at the
// cap, bodies lapse and answers wait. The clock moves only once the clients' kernels have
// acknowledged all the server sent them, since the server counts what a client took by
// what was acknowledged.
//
// Through every mix the service must stay up, and every request that got a place must
// hear a status that its kind of client may hear: each one sent on a connection the
// server took is answered, unless an answer before it said that the connection closes.
// A client that keeps its pace (a slow reader, a head in pieces) is never cut off or told
// it was slow. Once every deadline has passed, the places must all have come back: a full
// cap of newcomers is let in and answered, as many of them as one address may hold coming
// from the crowd's network, so that a closed connection still counted against its network
// shows.
//
// A failing mix names its seed; TORVANE_CLIENT_MIX=<seed> runs that one alone.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/ForkedService.h"
#include "support/GameForm.h"
#include "support/LoopbackConnection.h"
#include "support/ScoreRecordBuilder.h"

namespace {

using namespace std::chrono_literals;
using Random = std::mt19937;

int pick(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

std::string get(const std::string& target, const std::string& method = "GET") {
    return method + " " + target + " HTTP/1.1\r\nHost: x\r\n\r\n";
}

std::string post(const std::string& path, const std::string& body, bool expectContinue) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: " + std::string(GameForm::kContentType) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           (expectContinue ? "Expect: 100-continue\r\n" : "") + "\r\n" + body;
}

std::string crashReport(Random& random) {
    const std::string log(static_cast<std::size_t>(pick(random, 10, 40000)), 'l');
    return post("/tv2/crashreport.php", GameForm().standardFields().file("crashLog", "log.txt", log).body(),
                pick(random, 0, 3) == 0);
}

std::string upload(Random& random) {
    ScoreRecordBuilder record(static_cast<std::uint32_t>(pick(random, 1, 1 << 30)));
    record.entry(pick(random, 0, 4), 0, "Ann", pick(random, 1, 1000000));
    return post("/tv2/highscoreupload.php", GameForm().standardFields().file("HSTfile", "s.hst", record.bytes()).body(),
                pick(random, 0, 3) == 0);
}

// A page, or only its head.
std::string page(Random& random) {
    static const char* const targets[] = {"/tv2/onlinehelp.php", "/", "/tv2/highscoretable.php?table=2"};
    return get(targets[pick(random, 0, 2)], pick(random, 0, 4) == 0 ? "HEAD" : "GET");
}

// The statuses heard in a run, by status.
using Tally = std::map<int, int>;

// One client's connection: the requests it sends, how it sends them, and what it hears.
// Times are the server's clock, in milliseconds since the mix began.
class MixClient {
public:
    enum class Kind { keepAlive, pipelined, idle, crashReport, upload, unread, slowReader, splitHead, count };
    static constexpr int kPace = 1024;  // bytes a second a slow reader takes at most

    MixClient(Kind kind, bool crowd, Random& random) : kind_(kind), crowd_(crowd) {
        switch (kind) {
            case Kind::keepAlive:
                for (int i = pick(random, 1, 4); i > 0; --i) add(page(random));
                break;
            case Kind::pipelined:
                pipelined_ = true;
                for (int i = pick(random, 2, 6); i > 0; --i)
                    add(pick(random, 0, 4) == 0 ? upload(random) : page(random));
                break;
            case Kind::idle:
                // Nothing at all, or a head that never ends.
                if (pick(random, 0, 1) == 0) add("GET /tv2/onlinehelp.php HTTP/1.1\r\nHost: x\r\n");
                break;
            case Kind::crashReport:
                if (pick(random, 0, 3) != 0) add(page(random));
                add(crashReport(random));
                break;
            case Kind::upload:
                if (pick(random, 0, 1) == 0) add(page(random));
                add(upload(random));
                break;
            case Kind::unread:
                pipelined_ = true;
                reads_ = false;
                for (int i = pick(random, 20, 60); i > 0; --i) add(get("/tv2/onlinehelp.php"));
                break;
            case Kind::slowReader:
                // All its requests at once, as soon as it has connected, for more than
                // its window holds.
                pipelined_ = true;
                for (int i = pick(random, 4, 10); i > 0; --i) add(get("/tv2/onlinehelp.php"));
                pieces_ = {script_.size()};
                receiveBuffer_ = 2048 << pick(random, 0, 2);
                break;
            case Kind::splitHead: {
                // Its head in three pieces 50 to 200 ms apart, the body with the last.
                add(upload(random));
                const int headEnd = static_cast<int>(script_.find("\r\n\r\n"));
                const auto first = static_cast<std::size_t>(pick(random, 1, headEnd / 2));
                pieces_ = {first, static_cast<std::size_t>(pick(random, static_cast<int>(first) + 1, headEnd)),
                           script_.size()};
                break;
            }
            case Kind::count:
                break;
        }
        inPieces_ = pieces_.empty() && kind != Kind::unread && pick(random, 0, 2) == 0;
        for (std::size_t i = 1; i < pieces_.size(); ++i) gaps_.push_back(pick(random, 50, 200));
    }
    // A newcomer once the mix is over: one page, asked for once it has connected.
    MixClient(const std::string& request, bool crowd) : kind_(Kind::keepAlive), crowd_(crowd) {
        add(request);
        pieces_ = {script_.size()};
    }
    ~MixClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    MixClient(const MixClient&) = delete;
    MixClient& operator=(const MixClient&) = delete;

    // The socket to open for it: a client that never reads takes little, so that the
    // server's side fills up instead.
    LoopbackConnection connection() const { return {nullptr, reads_ ? receiveBuffer_ : 1024, true, true}; }
    // Begins with the connected socket `fd` at `now`: a client that keeps to a schedule
    // sends its first piece at once.
    void begin(int fd, long long now) {
        fd_ = fd;
        began_ = now;
        due_ = now;
        sendDue(now);
    }

    // Whether it has more to send when the mix picks it: a keep-alive client asks again
    // only once answered; one on a schedule of its own is never picked.
    bool ready() const {
        return pieces_.empty() && !ended_ && !left_ && !closeAnnounced_ && sent_ < script_.size() &&
               (pipelined_ || answers_.size() >= wholeRequestsSent());
    }

    // Sends its next request, or a piece of it (a pipelining client: of what is left).
    void sendNext(Random& random) {
        const std::size_t boundary = pipelined_ ? script_.size() : nextEnd();
        std::size_t size = boundary - sent_;
        if (inPieces_) size = std::min<std::size_t>(size, static_cast<std::size_t>(pick(random, 1, 3000)));
        send(size);
    }

    // Sends what its schedule holds due by `now`: a piece is due once the one before it has
    // gone whole and its gap has passed.
    void sendDue(long long now) {
        while (!ended_ && !left_ && piece_ < pieces_.size() && now >= due_) {
            send(pieces_[piece_] - sent_);
            if (sent_ < pieces_[piece_]) return;  // the rest when the socket takes it
            if (piece_ < gaps_.size()) due_ = now + gaps_[piece_];
            ++piece_;
        }
    }

    // Closes the connection as a client that gives up does, with a reset or not.
    void leave(bool reset) {
        if (reset) {
            const linger abort{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        ::close(fd_);
        fd_ = -1;
        left_ = true;
    }

    // Reads what has come by `now`, unless it never reads; a slow reader takes no more
    // than its pace allows since it began.
    void read(long long now) {
        if (!reads_ || ended_ || left_) return;
        char buffer[65536];
        while (true) {
            std::size_t most = sizeof buffer;
            if (kind_ == Kind::slowReader) {
                const auto allowed = static_cast<std::size_t>((now - began_) * kPace / 1000);
                if (allowed <= received_.size()) break;
                most = std::min(most, allowed - received_.size());
            }
            const ssize_t n = ::recv(fd_, buffer, most, MSG_DONTWAIT);
            if (n > 0) {
                received_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n < 0 && errno == EINTR) continue;
            ended_ = true;
            reset_ = n < 0;
            break;
        }
        while (parseAnswer()) {
        }
    }

    // What is wrong with what it heard, once every deadline has passed; empty when
    // nothing is. Only a client that reads and stayed to the end is judged.
    std::string fault() const {
        if (!reads_ || left_) return {};
        for (const int status : answers_)
            if (!mayHear(status)) return "heard " + std::to_string(status);
        const std::size_t whole = wholeRequestsSent();
        const std::size_t owed = whole + (sent_ > (whole > 0 ? ends_[whole - 1] : 0) ? 1 : 0);
        const std::size_t heard = answers_.size();
        if (!ended_) return "still open after every deadline";
        if (closeAnnounced_ ? heard >= 1 && heard <= std::max<std::size_t>(owed, 1) : heard == owed) return {};
        return "heard " + std::to_string(heard) + " answers to " + std::to_string(owed) + " requests";
    }
    // Whether it has heard an answer to each of its requests, every one a 200.
    bool servedWhole() const {
        return answers_.size() == ends_.size() &&
               std::all_of(answers_.begin(), answers_.end(), [](int status) { return status == 200; });
    }

    void count(Tally& tally) const {
        for (const int status : answers_) ++tally[status];
    }
    bool open() const { return !ended_ && !left_; }
    // Whether the time between its steps matters to it now: it has pieces still due, or
    // answers still to take at its pace.
    bool onSchedule() const {
        return open() && (piece_ < pieces_.size() || (kind_ == Kind::slowReader && answers_.size() < ends_.size()));
    }
    std::string describe() const {
        static const char* const names[] = {"keep-alive", "pipelined", "idle",        "crash report",
                                            "upload",     "unread",    "slow reader", "split head"};
        std::string text = names[static_cast<int>(kind_)];
        if (crowd_) text += " of the crowd";
        text += inPieces_ ? " in pieces, sent " : ", sent ";
        text += std::to_string(sent_) + " of " + std::to_string(script_.size()) + " bytes, heard";
        for (int status : answers_) text += " " + std::to_string(status);
        return text + (closeAnnounced_ ? " (close)" : "") +
               (reset_   ? ", then a reset"
                : ended_ ? ", then the end"
                         : "");
    }

private:
    // What the README names for a client of its kind: anyone may be told there is no room
    // (at the door, pushed out, or the queue full); a crash report may meet its address's
    // limits on reports, and a client of the crowd its network's on connections; only one
    // that leaves its head unfinished or its requests in pieces long apart is told it was
    // slow.
    bool mayHear(int status) const {
        const bool keepsPace = kind_ == Kind::slowReader || kind_ == Kind::splitHead;
        switch (status) {
            case 200:
                return kind_ != Kind::idle;
            case 503:
                return true;
            case 429:
                return crowd_ || kind_ == Kind::crashReport;
            case 408:
                return !keepsPace;
            default:
                return false;
        }
    }

    void add(const std::string& request) {
        heads_.push_back(request.starts_with("HEAD "));
        script_ += request;
        ends_.push_back(script_.size());
    }
    void send(std::size_t size) {
        const ssize_t n = ::send(fd_, script_.data() + sent_, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) sent_ += static_cast<std::size_t>(n);
    }
    std::size_t wholeRequestsSent() const {
        std::size_t whole = 0;
        while (whole < ends_.size() && ends_[whole] <= sent_) ++whole;
        return whole;
    }
    // The end of the request that byte `at` belongs to.
    std::size_t endAfter(std::size_t at) const {
        for (const std::size_t end : ends_)
            if (end > at) return end;
        return script_.size();
    }
    std::size_t nextEnd() const { return endAfter(sent_); }

    // Takes one answer off what was received; 100 Continue is not one.
    bool parseAnswer() {
        const std::size_t headEnd = received_.find("\r\n\r\n", parsed_);
        if (headEnd == std::string::npos) return false;
        const std::string head = received_.substr(parsed_, headEnd + 4 - parsed_);
        int status = 0;
        std::from_chars(head.data() + std::min<std::size_t>(9, head.size()), head.data() + head.size(), status);
        std::size_t length = 0;
        if (const std::size_t at = head.find("\r\nContent-Length: "); at != std::string::npos)
            std::from_chars(head.data() + at + 18, head.data() + head.size(), length);
        const bool toHead = answers_.size() < heads_.size() && heads_[answers_.size()];
        const std::size_t body = status == 100 || toHead ? 0 : length;
        if (received_.size() < headEnd + 4 + body) return false;
        parsed_ = headEnd + 4 + body;
        if (status == 100) return true;
        answers_.push_back(status);
        closeAnnounced_ = head.find("\r\nConnection: close\r\n") != std::string::npos;
        return true;
    }

    Kind kind_;
    bool crowd_;              // comes from the crowd's network
    bool pipelined_ = false;  // sends without waiting for answers
    bool reads_ = true;
    bool inPieces_ = false;
    int receiveBuffer_ = 0;            // the system's when 0
    std::string script_;               // every request, one after another
    std::vector<std::size_t> ends_;    // where each request ends in the script
    std::vector<bool> heads_;          // which are HEAD requests, answered without a body
    std::vector<std::size_t> pieces_;  // a schedule of its own: where each piece ends
    std::vector<int> gaps_;            // and how long after the one before it each is due
    std::size_t piece_ = 0;
    long long began_ = 0, due_ = 0;
    std::size_t sent_ = 0;
    int fd_ = -1;
    std::string received_;
    std::size_t parsed_ = 0;
    std::vector<int> answers_;  // their statuses
    bool closeAnnounced_ = false;
    bool ended_ = false;  // the server closed or reset the connection
    bool left_ = false;   // the client closed it
    bool reset_ = false;  // the server's end came as a reset
};

// One mix: the service at an open-file limit of 100 to 200, which leaves its connections
// 50 to 136 places (it keeps 64 files, or half its limit below 128, for its own: the child
// holds far fewer than that), at most 64 connections from one address, and the clients
// the seed makes.
class Mix {
public:
    explicit Mix(unsigned seed) : random_(seed) {
        ForkedService::Options options;
        options.files = static_cast<rlim_t>(pick(random_, 100, 200));
        places_ = options.files - std::min<std::size_t>(64, options.files / 2);
        perAddress_ = options.limits.connectionsPerAddress;
        service_ = std::make_unique<ForkedService>(options);
        crowd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(crowd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(crowd_, SOMAXCONN) == 0 &&
            ::getsockname(crowd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            crowdPort_ = ntohs(address.sin_port);
    }
    ~Mix() { ::close(crowd_); }
    Mix(const Mix&) = delete;
    Mix& operator=(const Mix&) = delete;

    // Plays the mix and lets every deadline pass; what went wrong, or nothing. What the
    // clients heard is added to `tally`.
    std::string play(Tally& tally) {
        if (service_->port() <= 0 || crowdPort_ <= 0) return "the service did not start";
        for (int step = 0; step < kSteps; ++step) {
            if (!act() || !service_->turn(3)) return "the service went down: " + service_->fate();
            readAll();
        }
        for (int second = 0; second < 80; ++second) {
            if (!pass(1000) || !service_->work(1024) || !service_->turn(3))
                return "the service went down while its deadlines passed: " + service_->fate();
            readAll();
        }
        for (const auto& client : clients_) client->count(tally);
        for (const auto& client : clients_)
            if (const std::string fault = client->fault(); !fault.empty()) return client->describe() + ": " + fault;
        if (const std::string fault = newcomersFit(); !fault.empty()) return fault;
        if (!service_->stop()) return "the service did not stop: " + service_->fate();
        if (!service_->finish()) return "the service did not end cleanly: " + service_->fate();
        return {};
    }

private:
    static constexpr int kSteps = 400;
    static constexpr std::size_t kMostClients = 600;
    static constexpr long long kStepMs = 250;  // the most the clock moves before clients act again
    static constexpr auto kSettleGuard = std::chrono::seconds(5);

    // One thing the clients or the clock do.
    bool act() {
        const int what = pick(random_, 0, 99);
        if (what < 20) return connect();
        if (what < 25) return wave();
        if (what < 70) {
            if (MixClient* client = any([](const MixClient& c) { return c.ready(); })) client->sendNext(random_);
            return true;
        }
        if (what < 85) return pass(pick(random_, 0, 3) == 0 ? pick(random_, 0, 6000) : pick(random_, 0, 800));
        if (what < 97) return service_->work(pick(random_, 1, 8));
        if (MixClient* client = any([](const MixClient& c) { return c.open(); }))
            client->leave(pick(random_, 0, 1) == 0);
        return true;
    }

    // Moves the clock on by `ms`: while a client keeps to a schedule of its own, in steps
    // after each of which the server turns and such clients act, as they would while time
    // passes. Each step waits for the kernels first (see `settle`).
    bool pass(long long ms) {
        while (ms > 0) {
            const bool scheduled =
                std::any_of(clients_.begin(), clients_.end(), [](const auto& client) { return client->onSchedule(); });
            const long long step = scheduled ? std::min(ms, kStepMs) : ms;
            if (!settle() || !service_->advance(std::chrono::milliseconds(step)) || !service_->turn(1)) return false;
            now_ += step;
            ms -= step;
            for (const auto& client : clients_) {
                if (!client->onSchedule()) continue;
                client->sendDue(now_);
                client->read(now_);
            }
        }
        return true;
    }

    // Waits, in real time, until the clients' kernels have acknowledged all the server has
    // sent them, turning the server meanwhile: the server counts what a client took by
    // what was acknowledged, and a client's acknowledgement may be held back a while
    // (delayed acknowledgements, on a busy machine longer). A client that took its answers
    // would otherwise be judged by the moved clock to have stopped. A few seconds at most,
    // so that a connection that never settles cannot hold the test; false only when the
    // service went down.
    bool settle() {
        const auto guard = std::chrono::steady_clock::now() + kSettleGuard;
        long long bytes = 0;
        while (service_->inFlight(bytes)) {
            if (bytes == 0 || std::chrono::steady_clock::now() >= guard) return true;
            // An acknowledgement raises no event the test could wait on: it looks again
            // a millisecond on.
            if (!service_->turn(1)) return false;
            ::poll(nullptr, 0, 1);
        }
        return false;
    }

    // A wave of newcomers, taken one by one, that may fill every place; half the waves
    // come from the crowd alone, which may fill its network's share.
    bool wave() {
        const bool crowd = pick(random_, 0, 1) == 0;
        for (int i = pick(random_, 1, 60); i > 0; --i)
            if (!connect(crowd) || !service_->turn(3)) return false;
        return true;
    }

    // A new client of a kind drawn by its share in 20: crash reports and idle clients come
    // most, so that many ask for files where few places are left; few never read, since
    // each holds much of the kernel's memory.
    bool connect(bool fromCrowd = false) {
        static constexpr int kShares[] = {2, 2, 5, 5, 2, 1, 1, 2};  // in the order of `MixClient::Kind`
        if (clients_.size() >= kMostClients) return true;
        int share = pick(random_, 0, 19), kind = 0;
        while (share >= kShares[kind]) share -= kShares[kind++];
        const bool crowd = pick(random_, 0, 3) == 0 || fromCrowd;
        auto client = std::make_unique<MixClient>(static_cast<MixClient::Kind>(kind), crowd, random_);
        const int fd = crowd ? adoptFromCrowd(client->connection())
                             : connectFrom(client->connection(), "127.0.0." + std::to_string(pick(random_, 2, 200)));
        if (fd >= 0) {
            client->begin(fd, now_);
            clients_.push_back(std::move(client));
        }
        return service_->fate().empty();
    }

    int connectFrom(LoopbackConnection connection, const std::string& source) const {
        connection.source = source.c_str();
        return connection.to(service_->port());
    }

    // Connects `connection` to the test's own listener and hands the far end to the
    // service, as if it came from an address of the crowd's /64; the client's socket, or
    // -1 when it could not be made or the service did not take it.
    int adoptFromCrowd(LoopbackConnection connection) {
        connection.nonBlocking = false;
        const int fd = connection.to(crowdPort_);
        if (fd < 0) return -1;
        const int far = ::accept4(crowd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        char address[64];
        std::snprintf(address, sizeof address, "2001:db8:5:6:%x:%x:%x:%x", pick(random_, 0, 0xffff),
                      pick(random_, 0, 0xffff), pick(random_, 0, 0xffff), pick(random_, 1, 0xffff));
        bool taken = false;
        if (far < 0 || !service_->adopt(far, address, taken) || !taken) {
            ::close(fd);
            return -1;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        return fd;
    }

    // Once the mix is over, a full cap of newcomers, each asking for a page as soon as it
    // has connected, must all be let in and answered whole: as many as one address may
    // hold from the crowd's network (or all, with fewer places), the rest from as many
    // fresh addresses. They are all let in before any is answered, so that each holds its
    // place meanwhile: with a place the mix left taken, the last would be turned away, and
    // with a connection of the crowd's still counted against its network though closed, the
    // crowd's last would be told it has too many.
    std::string newcomersFit() {
        std::vector<std::unique_ptr<MixClient>> newcomers;
        const std::size_t fromCrowd = std::min(perAddress_, places_);
        for (std::size_t i = 0; i < places_; ++i) {
            const bool crowd = i < fromCrowd;
            auto client = std::make_unique<MixClient>(get("/"), crowd);
            const std::string source = "127.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1);
            const int fd = crowd ? adoptFromCrowd(client->connection()) : connectFrom(client->connection(), source);
            if (fd < 0)
                return "newcomer " + std::to_string(i) + (crowd ? " of the crowd was not taken" : " could not connect");
            client->begin(fd, now_);
            newcomers.push_back(std::move(client));
        }
        if (!service_->turn(static_cast<int>(places_) / 8 + 2))
            return "the service went down with the newcomers: " + service_->fate();
        for (int round = 0; round < 200; ++round) {
            if (!service_->work(1024) || !service_->turn(3))
                return "the service went down with the newcomers: " + service_->fate();
            std::size_t served = 0;
            for (const auto& client : newcomers) {
                client->sendDue(now_);
                client->read(now_);
                served += client->servedWhole() ? 1 : 0;
            }
            if (served == newcomers.size()) return {};
        }
        for (std::size_t i = 0; i < newcomers.size(); ++i)
            if (!newcomers[i]->servedWhole())
                return "newcomer " + std::to_string(i) + " of " + std::to_string(places_) +
                       " places: " + newcomers[i]->describe();
        return {};
    }

    // One of the clients for which `holds` holds, drawn at random; null when none does.
    template <typename Holds>
    MixClient* any(const Holds& holds) {
        std::vector<MixClient*> found;
        for (const auto& client : clients_)
            if (holds(*client)) found.push_back(client.get());
        return found.empty() ? nullptr
                             : found[static_cast<std::size_t>(pick(random_, 0, static_cast<int>(found.size()) - 1))];
    }

    void readAll() {
        for (const auto& client : clients_) client->read(now_);
    }

    Random random_;
    std::size_t places_ = 0;
    std::size_t perAddress_ = 0;  // connections from one address (or the crowd's network) at most
    std::unique_ptr<ForkedService> service_;
    int crowd_ = -1;  // the test's own listener, where the crowd's connections are made
    int crowdPort_ = 0;
    long long now_ = 0;  // the server's clock since the mix began, in milliseconds
    std::vector<std::unique_ptr<MixClient>> clients_;
};

// The 48 mixes run as four tests of 12, side by side under the test runner: in one test,
// under the sanitizers on a busy machine, they would take over a third of its time limit.
constexpr unsigned kMixesAShard = 12;

class ClientMixTest : public testing::TestWithParam<unsigned> {};

TEST_P(ClientMixTest, atTheFileLimitTheServiceStaysUpAndEveryRequestGivenAPlaceHearsAStatusOfItsKind) {
    const unsigned first = GetParam();
    std::vector<unsigned> seeds;
    if (const char* one = std::getenv("TORVANE_CLIENT_MIX")) {
        if (first != 1) GTEST_SKIP() << "the first shard replays the mix";
        seeds.push_back(static_cast<unsigned>(std::strtoul(one, nullptr, 10)));
    } else {
        for (unsigned seed = first; seed < first + kMixesAShard; ++seed) seeds.push_back(seed);
    }
    Tally tally;
    for (const unsigned seed : seeds) {
        const std::string fault = Mix(seed).play(tally);
        EXPECT_EQ(fault, "") << "mix " << seed << " (replay it with TORVANE_CLIENT_MIX=" << seed << ")";
    }
    // The mixes reach every limit they are meant to: want of room, a network's share and
    // a head's time.
    if (seeds.size() > 1) {
        for (const int status : {200, 408, 429, 503}) EXPECT_GT(tally[status], 0) << "no " << status << " was heard";
    }
}

INSTANTIATE_TEST_SUITE_P(Mixes, ClientMixTest, testing::Values(1u, 13u, 25u, 37u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return "from" + std::to_string(info.param);
                         });

}  // namespace
