#pragma once
// Slow links of this machine's own, as a modem's or a weak mobile link's: a network namespace made for the service
// and one for each link's client, each client's joined to the service's by a pair of
// virtual Ethernet devices whose both ends send at most so many bits a second (a token
// bucket with a queue of a few seconds, or of so many bytes, as a weak mobile link has: what
// overflows it is dropped, and TCP meets loss). Made with `ip` and `tc`, which need root; when
// they cannot be made, `failure` says why. The addresses are of the block kept for
// examples, 192.0.2.0/24, each link a /30 of it, and reach nothing outside the namespaces,
// which go when this does.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/LoopbackConnection.h"

// Moves the calling thread into the network namespace at `path` (a file of /run/netns)
// while this lives; only the thread moves, and the sockets it makes meanwhile stay there.
class InNetwork {
public:
    explicit InNetwork(const std::string& path) {
        const int theirs = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        own_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        entered_ = own_ >= 0 && theirs >= 0 && ::setns(theirs, CLONE_NEWNET) == 0;
        if (theirs >= 0) ::close(theirs);
    }
    ~InNetwork() {
        if (entered_ && ::setns(own_, CLONE_NEWNET) != 0) std::abort();
        if (own_ >= 0) ::close(own_);
    }
    InNetwork(const InNetwork&) = delete;
    InNetwork& operator=(const InNetwork&) = delete;
    bool entered() const { return entered_; }

private:
    int own_ = -1;
    bool entered_ = false;
};

// How fast a link sends, and how many bytes its bucket holds queued before it drops.
struct LinkSpeed {
    int bitsPerSecond = 8000;
    int queue = 0;  // 0: four seconds' bytes at the rate, and at least four full packets
};

class ThrottledLink {
public:
    ThrottledLink(int bitsPerSecond, int links) : ThrottledLink(std::vector<LinkSpeed>(links, {bitsPerSecond})) {}
    explicit ThrottledLink(const std::vector<LinkSpeed>& links) {
        // Several may be up at once in this process.
        static std::atomic<int> made = 0;
        const int instance = made++;
        const std::string id = std::to_string(::getpid()) + (instance > 0 ? "-" + std::to_string(instance) : "");
        const std::string device =
            "tvb" + std::to_string(::getpid()) + std::string(1, static_cast<char>('a' + instance % 26));
        service_ = "torvane-" + id + "-service";
        std::vector<std::string> commands = {"ip netns add " + service_, "ip -n " + service_ + " link set lo up"};
        for (std::size_t i = 0; i < links.size(); ++i) {
            const LinkSpeed& speed = links[i];
            const std::string bucket =
                " root tbf rate " + std::to_string(speed.bitsPerSecond) + "bit burst 1600 limit " +
                std::to_string(speed.queue > 0 ? speed.queue : std::max(speed.bitsPerSecond / 2, 6000));
            const std::string client = "torvane-" + id + "-client" + std::to_string(i);
            const std::string ours = device + "s" + std::to_string(i), theirs = device + "c" + std::to_string(i);
            clients_.push_back(client);
            addresses_.push_back("192.0.2." + std::to_string(4 * i + 1));
            peers_.push_back("192.0.2." + std::to_string(4 * i + 2));
            commands.insert(
                commands.end(),
                {"ip netns add " + client,
                 "ip -n " + service_ + " link add " + ours + " type veth peer name " + theirs + " netns " + client,
                 "ip -n " + service_ + " addr add " + addresses_.back() + "/30 dev " + ours,
                 "ip -n " + client + " addr add " + peers_.back() + "/30 dev " + theirs,
                 "ip -n " + service_ + " link set " + ours + " up", "ip -n " + client + " link set " + theirs + " up",
                 "tc -n " + service_ + " qdisc add dev " + ours + bucket,
                 "tc -n " + client + " qdisc add dev " + theirs + bucket});
        }
        for (const std::string& command : commands)
            if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
                failure_ = "`" + command + "` failed (it needs root, and iproute2)";
                return;
            }
    }
    ~ThrottledLink() {
        clients_.push_back(service_);
        for (const std::string& space : clients_)
            if (::access(("/run/netns/" + space).c_str(), F_OK) == 0 &&
                std::system(("ip netns del " + space + " >/dev/null 2>&1").c_str()) != 0)
                std::fprintf(stderr, "service: the network namespace %s could not be taken down\n", space.c_str());
    }
    ThrottledLink(const ThrottledLink&) = delete;
    ThrottledLink& operator=(const ThrottledLink&) = delete;

    // Why the links could not be made; empty when they were.
    const std::string& failure() const { return failure_; }
    // The service's namespace, for `ServiceProgram::start`.
    std::string serviceNetwork() const { return "/run/netns/" + service_; }
    // A connection over link `link` to the service's `port` there, with a receive buffer of
    // `receiveBuffer` bytes when given; -1 when it cannot be made.
    int connect(int link, int port, int receiveBuffer) const {
        const InNetwork in("/run/netns/" + clients_[link]);
        return in.entered()
                   ? LoopbackConnection{.receiveBuffer = receiveBuffer, .destination = addresses_[link].c_str()}.to(
                         port)
                   : -1;
    }
    // The segments the service's sockets to link `link`'s client have sent again in all, as
    // `ss` sees the sockets open now; nothing when `ss` cannot be run there.
    std::optional<long> retransmissions(int link) const {
        const std::string command = "ip netns exec " + service_ + " ss -tiH dst " + peers_[link] + " 2>/dev/null";
        std::FILE* listing = ::popen(command.c_str(), "r");
        if (!listing) return std::nullopt;
        long total = 0;
        char line[2048];
        while (std::fgets(line, sizeof line, listing))
            // " retrans:now/total", not "bytes_retrans:".
            for (const char* at = std::strstr(line, " retrans:"); at; at = std::strstr(at + 1, " retrans:"))
                if (const char* slash = std::strchr(at, '/')) total += std::atol(slash + 1);
        if (::pclose(listing) != 0) return std::nullopt;
        return total;
    }

private:
    std::string service_;
    std::vector<std::string> clients_;
    std::vector<std::string> addresses_;  // the service's end of each link
    std::vector<std::string> peers_;      // the client's end
    std::string failure_;
};
