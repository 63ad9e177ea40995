#pragma once
// Honest clients that take their answers slowly, as on a modem or a weak mobile link, and
// the case "slow-readers" that weighs them. Each asks for its answers at once and reads
// them at 1 KiB a second, never faster, through a receive buffer of 2 KiB, 16 KiB or the
// system's. Against the service program under an open-file limit of 200, over a score
// database whose every table is full of long names (a high-score page of about 130 KB): a reader
// of the high-score page and one of 10 pipelined help pages at each buffer, all at once,
// with no flood; beside 120 idle connections and 100 more a second at the cap; and beside
// waves of 136 connections that read nothing (receive buffers of 1 KiB) every 1.0 s. Then
// the two readers with the system's buffer and with 2 KiB, each over a link of its own
// throttled to 8 kbit/s (a little under 1 KiB a second of answers), when such links can be
// made here. Goal: every reader reads every answer whole.
//
// Beside them, all against the service program under an open-file limit of 200, beside a
// flood at the cap: 136 connections from as many addresses that each send a head's first
// bytes, opened again as the service closes them, and 20 more a second doing the same.
// - lossy-links: a reader of the page that takes it as fast as it comes, over a link of its
//   own throttled to 12 kbit/s and one at 16 kbit/s, each with a queue of 6,000 bytes that
//   drops what overflows it, as a weak mobile link; beside them the readers of the
//   8 kbit/s links above, which carry less than the pace (measured, with no goal). Also
//   the two fast readers with no flood, at the same time over links of their own to a
//   service of their own. The segments the service sent again to each are counted as
//   `ss` sees its socket. Goal: every reader of a weak link reads every answer whole.
// - under-pace: a reader of the page with the smallest receive buffer that takes 576
//   bytes every 1.43 s (403 B/s), and one with 4 KiB that takes 4 KiB every 10 s, both
//   under the least pace the service asks for; beside them the readers of the page and of
//   the help pages at 1 KiB a second through 2 KiB. Goals: the service ends each reader
//   under the pace within 30 s of its requests, and each other reads every answer whole.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "IdleFlood.h"
#include "NewcomerCases.h"
#include "PeakSampler.h"
#include "ScoreTables.h"
#include "ServiceClients.h"
#include "ServiceProgram.h"
#include "SqliteScoreStore.h"
#include "Waves.h"
#include "support/ThrottledLink.h"

namespace bench {

// What a slow reader asks for at once.
struct SlowAsk {
    const char* name;
    std::string requests;
    int answers = 0;
};

inline const std::vector<SlowAsk>& slowAsks() {
    static const std::vector<SlowAsk> asks = [] {
        std::string help;
        for (int i = 0; i < 10; ++i) help += "GET /tv2/onlinehelp.php HTTP/1.1\r\nHost: x\r\n\r\n";
        return std::vector<SlowAsk>{
            {"the high-score page", "GET /tv2/highscoretable.php HTTP/1.1\r\nHost: x\r\n\r\n", 1},
            {"10 pipelined help pages", help, 10}};
    }();
    return asks;
}

// Counts the answers in what a connection reads, as it comes.
class AnswerStream {
public:
    void take(std::string_view bytes) {
        while (!bytes.empty()) {
            if (bodyLeft_ > 0) {
                const std::size_t n = std::min<std::size_t>(bodyLeft_, bytes.size());
                bodyLeft_ -= n;
                bytes.remove_prefix(n);
                if (bodyLeft_ == 0) ended();
                continue;
            }
            head_ += bytes.front();
            bytes.remove_prefix(1);
            if (!head_.ends_with("\r\n\r\n")) continue;
            const std::size_t length = head_.find("\r\nContent-Length: ");
            bodyLeft_ = length == std::string::npos ? 0 : std::strtoul(head_.c_str() + length + 18, nullptr, 10);
            status_ = head_.substr(0, head_.find("\r\n"));
            head_.clear();
            if (bodyLeft_ == 0) ended();
        }
    }
    // Answers with 200 read whole.
    int whole() const { return whole_; }
    // The status lines of the other answers read whole, each after a space.
    const std::string& others() const { return others_; }

private:
    void ended() {
        if (status_ == "HTTP/1.1 200 OK")
            ++whole_;
        else
            others_ += " [" + status_ + "]";
    }

    std::string head_;  // of the answer coming, so far
    std::string status_;
    std::size_t bodyLeft_ = 0;
    int whole_ = 0;
    std::string others_;
};

// What a slow reader read, and how its connection ended.
struct PacedRead {
    std::size_t bytes = 0;  // read in all
    int whole = 0;          // answers with 200 read whole
    std::string others;     // the status lines of the others
    std::string end;        // in words
    double seconds = 0;     // from its requests until its end
    double ended = -1;      // from its requests until the service's end of it showed; -1: it did not
};

// How a slow reader takes its answers: every `every` what it is due by then at
// `bytesPerSecond`, never faster; when that is 0, all that has come.
struct ReadingPace {
    double bytesPerSecond = 1024;
    std::chrono::milliseconds every{100};
};
inline constexpr ReadingPace kAllAsItComes{0};

// `pace` in words.
inline std::string describe(const ReadingPace& pace) {
    char text[128];
    if (pace.bytesPerSecond <= 0)
        std::snprintf(text, sizeof text, "taking all as it comes");
    else if (pace.every <= std::chrono::milliseconds(100))
        std::snprintf(text, sizeof text, "at %.0f bytes a second", pace.bytesPerSecond);
    else
        std::snprintf(text, sizeof text, "taking %.0f bytes every %.2f s (%.0f B/s)",
                      pace.bytesPerSecond * std::chrono::duration<double>(pace.every).count(),
                      std::chrono::duration<double>(pace.every).count(), pace.bytesPerSecond);
    return text;
}

// Sends `ask`'s requests on `fd` at once and reads its answers at `pace`, as a link of that
// speed would bring them, until it has read every answer whole, the connection has ended,
// or `guard` has passed; every 100 ms meanwhile it looks whether the service has ended the
// connection, which shows before what came ahead of the end is read. Closes `fd`.
inline PacedRead readAtPace(int fd, const SlowAsk& ask, const ReadingPace& pace, Clock::duration guard) {
    PacedRead result;
    const auto start = Clock::now();
    if (fd < 0) {
        result.end = "no connection";
        return result;
    }
    AnswerStream answers;
    if (::send(fd, ask.requests.data(), ask.requests.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(ask.requests.size()))
        result.end = "its requests could not be sent";
    char buffer[4096];
    for (auto tick = start; result.end.empty();) {
        tick += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(tick);
        const auto now = Clock::now();
        if (pollfd end{fd, POLLRDHUP, 0}; result.ended < 0 && ::poll(&end, 1, 0) == 1)
            result.ended = std::chrono::duration<double>(now - start).count();
        const auto rounds = (now - start) / pace.every;
        const auto due = pace.bytesPerSecond <= 0
                             ? std::numeric_limits<std::size_t>::max()
                             : static_cast<std::size_t>(pace.bytesPerSecond *
                                                        std::chrono::duration<double>(rounds * pace.every).count());
        while (result.bytes < due) {
            const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, due - result.bytes), MSG_DONTWAIT);
            if (n > 0) {
                result.bytes += static_cast<std::size_t>(n);
                answers.take(std::string_view(buffer, static_cast<std::size_t>(n)));
                continue;
            }
            if (n == 0) result.end = "closed by the service";
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                result.end = errno == ECONNRESET ? "reset by the service" : std::strerror(errno);
            break;
        }
        if (answers.whole() >= ask.answers)
            result.end = "all read";
        else if (result.end.empty() && now - start >= guard)
            result.end = "given up, still reading";
    }
    result.whole = answers.whole();
    result.others = answers.others();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(fd);
    return result;
}

// The receive buffer to ask for when the least the system allows is wanted: it raises any
// smaller one to that.
constexpr int kSmallestBuffer = 1;

// A slow reader of a run: what it asks, through which receive buffer (0: the system's), at
// which pace, over which link (in words; empty: loopback), whether that pace is under the
// least the service asks for, so that the service is to end it, and whether its link
// carries less than that pace, so that how it fares is only measured.
struct SlowReader {
    const SlowAsk* ask = nullptr;
    int receiveBuffer = 0;
    ReadingPace pace{};
    std::string link{};
    bool underPace = false;
    bool slowerLink = false;
    PacedRead read{};
    int turnedAway = 0;                   // connections answered only 503 before the one it read on
    std::optional<long> retransmitted{};  // segments the service sent it again; nothing: not known
};

// How long the service may take to end a reader under the pace.
constexpr auto kUnderPaceEnded = std::chrono::seconds(30);

// Prints how reader `r` fared, read `beside`; true when it met its goal: every answer read
// whole, or for one under the pace its end by the service within `kUnderPaceEnded`; one
// over a link slower than the pace has none.
inline bool slowReaderGoal(const SlowReader& r, const std::string& beside) {
    const double limit = std::chrono::duration<double>(kUnderPaceEnded).count();
    const bool met =
        r.slowerLink || (r.underPace ? r.read.ended >= 0 && r.read.ended < limit : r.read.whole == r.ask->answers);
    const std::string buffer = r.receiveBuffer == kSmallestBuffer ? std::string("the smallest")
                               : r.receiveBuffer > 0              ? std::to_string(r.receiveBuffer / 1024) + " KiB"
                                                                  : std::string("the system's");
    char ended[96] = "";
    if (r.read.ended >= 0) std::snprintf(ended, sizeof ended, ", the service's end seen after %.1f s", r.read.ended);
    const std::string retransmitted =
        r.retransmitted ? ", " + std::to_string(*r.retransmitted) + " segments sent again by the service" : "";
    char goal[96];
    const char* verdict = met ? "met" : "NOT met";
    if (r.slowerLink) {
        std::snprintf(goal, sizeof goal, "none: its link carries less than the pace");
        verdict = "measured";
    } else if (r.underPace) {
        std::snprintf(goal, sizeof goal, "reset or closed by the service within %.0f s", limit);
    } else {
        std::snprintf(goal, sizeof goal, "every answer whole");
    }
    std::printf(
        "service: a reader %s, receive buffer %s, %s%s%s, %s: %zu bytes read in %.1f s, %d of %d answers whole%s%s, "
        "%s%s%s, after %d connections turned away with 503 (goal %s): goal %s\n",
        describe(r.pace).c_str(), buffer.c_str(), r.ask->name, r.link.empty() ? "" : ", over ", r.link.c_str(),
        beside.c_str(), r.read.bytes, r.read.seconds, r.read.whole, r.ask->answers,
        r.read.others.empty() ? "" : "; also read:", r.read.others.c_str(), r.read.end.c_str(), ended,
        retransmitted.c_str(), r.turnedAway, goal, verdict);
    return met;
}

// Runs `readers` all at once, each on a connection `connect(i, receiveBuffer)` makes for
// reader `i`, and counts the segments the service sends each again by
// `retransmissions(i)` when given; prints each, read `beside`; true when each met its goal.
// A reader turned away at once with 503 asks again on a new connection once its
// Retry-After (1 s) has passed, as an honest client does, 10 times at most.
inline bool runSlowReaders(std::vector<SlowReader>& readers, const std::function<int(int, int)>& connect,
                           const std::string& beside,
                           const std::function<std::optional<long>(int)>& retransmissions = {}) {
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < readers.size(); ++i)
        threads.emplace_back([&, i] {
            SlowReader& r = readers[i];
            const int reader = static_cast<int>(i);
            const bool counted = retransmissions && retransmissions(reader);
            // Once a second: `ss` is a process of its own.
            PeakSampler resent([&] { return counted ? retransmissions(reader).value_or(0) : 0; },
                               std::chrono::seconds(1));
            const auto guard = r.underPace ? std::chrono::minutes(1) : std::chrono::minutes(4);
            while (true) {
                r.read = readAtPace(connect(reader, r.receiveBuffer), *r.ask, r.pace, guard);
                if (r.read.whole > 0 || !r.read.others.starts_with(" [HTTP/1.1 503") || r.turnedAway == 10) break;
                ++r.turnedAway;
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            if (counted) r.retransmitted = static_cast<long>(resent.finish());
        });
    for (std::thread& t : threads) t.join();
    bool met = true;
    for (const SlowReader& r : readers) met = slowReaderGoal(r, beside) && met;
    std::fflush(stdout);
    return met;
}

// Makes the data folder `data` for the service program with a score database whose every
// table is full, of names long enough that the high-score page is about 130 KB; false
// when it cannot.
inline bool fullScoreTables(const std::string& data) {
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    const std::string path = data + "/scores.sqlite3";
    return SqliteScoreStore(path).ok() && fillInstallations(path, 100, 112);
}

// Each slow reader of the page and of the help pages at each of `buffers`, at 1 KiB a
// second.
inline std::vector<SlowReader> slowReadersAt(std::initializer_list<int> buffers) {
    std::vector<SlowReader> readers;
    for (const int buffer : buffers)
        for (const SlowAsk& ask : slowAsks()) readers.push_back({&ask, buffer});
    return readers;
}

// No flood beside the readers.
inline void noFlood(int, const std::atomic<bool>&) {}

// Runs `readers` against the service program under an open-file limit of 200 over a
// folder `name` of full score tables, started with `options` and in the network namespace
// at `network` when given, beside `flood(port, flooding)` on a thread of its own (in that
// namespace too) from 2 s before them until they end; each reader `i` connects by
// `connect(port, i, receiveBuffer)`, and the segments sent it again are counted by
// `retransmissions(i)` when given. True when each met its goal and the service stayed up.
template <typename Flood, typename Connect>
bool slowReadersBeside(const std::string& folder, const std::string& name, std::vector<SlowReader> readers,
                       const std::string& beside, Flood flood, Connect connect,
                       const std::vector<std::string>& options = {}, const std::string& network = {},
                       const std::function<std::optional<long>(int)>& retransmissions = {}) {
    ServiceProgram program;
    if (!fullScoreTables(folder + "/" + name)) {
        std::printf("service: the score tables for the slow readers could not be made\n");
        return false;
    }
    const int port = startFor(program, folder, name, 200, options, network);
    if (port < 0) return false;
    std::atomic<bool> flooding = true;
    std::thread flooder([&] {
        std::optional<InNetwork> in;
        if (!network.empty()) in.emplace(network);
        flood(port, flooding);
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    bool met = runSlowReaders(
        readers, [&](int i, int receiveBuffer) { return connect(port, i, receiveBuffer); }, beside, retransmissions);
    flooding = false;
    flooder.join();
    if (const std::string fate = fateOf(program); !fate.empty()) {
        std::printf("service: the service %s beside the slow readers %s: goal NOT met\n", fate.c_str(), beside.c_str());
        met = false;
    }
    return met;
}

// `readers`, each from an address of its own from 127.0.11.1 on, beside `flood` as
// `slowReadersBeside` runs it, over a folder of run `run`.
template <typename Flood>
bool slowReadersOnLoopback(const std::string& folder, const std::string& run, std::vector<SlowReader> readers,
                           const std::string& beside, Flood flood) {
    return slowReadersBeside(folder, "slow-readers-" + run, std::move(readers), beside, flood,
                             [](int port, int i, int receiveBuffer) {
                                 return connectTo(port, ("127.0.11." + std::to_string(1 + i)).c_str(), receiveBuffer);
                             });
}

// `speed` in words.
inline std::string describe(const LinkSpeed& speed) {
    return "a link of its own throttled to " + std::to_string(speed.bitsPerSecond / 1000) + " kbit/s" +
           (speed.queue > 0 ? " with a queue of " + std::to_string(speed.queue) + " bytes" : "");
}

// `readers`, reader `i` over a link of its own of `speeds[i]`, against the service program
// in the links' namespace beside `flood`, over a folder `name`; left out, and said why,
// when such links cannot be made here.
template <typename Flood>
bool slowReadersOverLinks(const std::string& folder, const std::string& name, std::vector<SlowReader> readers,
                          const std::vector<LinkSpeed>& speeds, const std::string& beside, Flood flood) {
    const ThrottledLink link(speeds);
    if (!link.failure().empty()) {
        std::printf("service: the slow readers over throttled links %s are left out: %s\n", beside.c_str(),
                    link.failure().c_str());
        return true;
    }
    for (std::size_t i = 0; i < readers.size(); ++i) readers[i].link = describe(speeds[i]);
    return slowReadersBeside(
        folder, name, std::move(readers), beside, flood,
        [&](int port, int i, int receiveBuffer) { return link.connect(i, port, receiveBuffer); }, {"--host", "0.0.0.0"},
        link.serviceNetwork(), [&](int i) { return link.retransmissions(i); });
}

// The slow readers with the system's buffer and with 2 KiB, each over a link of its own
// throttled to 8 kbit/s.
inline std::vector<SlowReader> slowReadersOf8kbit() { return slowReadersAt({0, 2048}); }
inline const std::vector<LinkSpeed> k8kbitLinks(4, LinkSpeed{8000});

// The flood at the cap that the lossy links and the readers under the pace meet.
inline const IdleFloodPlan kHeadsAtTheCap{kPlacesAt200, 10000, 20, kPlacesAt200, "GET /tv2/"};
inline const std::string kHeadsAtTheCapText =
    "beside 136 connections sending a head's first bytes, opened again as they close, and 20 more a second, at the "
    "cap";
inline void floodHeadsAtTheCap(int port, const std::atomic<bool>& flooding) {
    floodIdly(port, kHeadsAtTheCap, flooding);
}

// Readers of the page that take it as it comes over weak lossy links of 12 and 16 kbit/s,
// beside the flood at the cap with the readers of the 8 kbit/s links (which carry less
// than the pace: measured only), and at the same time alone, to a service of their own.
inline bool lossyLinks(const std::string& folder) {
    const std::vector<LinkSpeed> weak = {{12000, 6000}, {16000, 6000}};
    const std::vector<SlowReader> fast(weak.size(), {.ask = &slowAsks()[0], .pace = kAllAsItComes});
    auto alone = std::async(std::launch::async, [&] {
        return slowReadersOverLinks(folder, "lossy-links-alone", fast, weak, "no flood", noFlood);
    });
    std::vector<SlowReader> readers = fast;
    std::vector<LinkSpeed> speeds = weak;
    for (SlowReader r : slowReadersOf8kbit()) {
        r.slowerLink = true;
        readers.push_back(r);
    }
    speeds.insert(speeds.end(), k8kbitLinks.begin(), k8kbitLinks.end());
    const bool met =
        slowReadersOverLinks(folder, "lossy-links-flood", readers, speeds, kHeadsAtTheCapText, floodHeadsAtTheCap);
    return alone.get() && met;
}

// Readers under the pace beside the flood at the cap, with honest readers at 1 KiB a
// second through 2 KiB.
inline bool underThePace(const std::string& folder) {
    const SlowAsk* page = &slowAsks()[0];
    std::vector<SlowReader> readers = {
        {.ask = page,
         .receiveBuffer = kSmallestBuffer,
         .pace = {576 / 1.43, std::chrono::milliseconds(1430)},
         .underPace = true},
        {.ask = page, .receiveBuffer = 4096, .pace = {4096 / 10.0, std::chrono::seconds(10)}, .underPace = true}};
    for (const SlowReader& r : slowReadersAt({2048})) readers.push_back(r);
    return slowReadersOnLoopback(folder, "under-pace", std::move(readers), kHeadsAtTheCapText, floodHeadsAtTheCap);
}

// Every run of the case; true when each reader read every answer whole.
inline bool slowReaders(const std::string& folder) {
    const auto all = [] { return slowReadersAt({2048, 16384, 0}); };
    bool met = slowReadersOnLoopback(folder, "0", all(), "no flood", noFlood);
    met = slowReadersOnLoopback(folder, "1", all(), "beside 120 idle connections and 100 more a second at the cap",
                                [](int port, const std::atomic<bool>& flooding) {
                                    floodIdly(port, {120, 10000, 100, 12}, flooding);
                                }) &&
          met;
    const WavePlan waves{.kind = WavePlan::Kind::unread,
                         .period = std::chrono::seconds(1),
                         .count = kPlacesAt200,
                         .receiveBuffer = 1024};
    met = slowReadersOnLoopback(
              folder, "2", all(), "beside " + describe(waves),
              [&](int port, const std::atomic<bool>& flooding) { floodInWaves(port, waves, flooding, [] {}); }) &&
          met;
    return slowReadersOverLinks(folder, "slow-readers-throttled", slowReadersOf8kbit(), k8kbitLinks, "no flood",
                                noFlood) &&
           met;
}

}  // namespace bench
