#pragma once
// A flood that holds every place at the cap and keeps coming: on a thread of its own, a
// new connection every so often that sends a head's first byte and nothing more, the last
// 16 of them held open, from construction until `stop`.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

class HeadFlood {
public:
    // `connect` opens one connection, on the flood's thread; -1 when it cannot.
    HeadFlood(std::function<int()> connect, std::chrono::milliseconds every)
        : thread_([this, connect = std::move(connect), every] { run(connect, every); }) {}
    ~HeadFlood() { stop(); }
    HeadFlood(const HeadFlood&) = delete;
    HeadFlood& operator=(const HeadFlood&) = delete;

    void stop() {
        flooding_ = false;
        if (thread_.joinable()) thread_.join();
    }

private:
    void run(const std::function<int()>& connect, std::chrono::milliseconds every) {
        std::vector<int> heads;
        while (flooding_) {
            const int fd = connect();
            if (fd >= 0) {
                ::send(fd, "G", 1, MSG_NOSIGNAL);
                heads.push_back(fd);
            }
            if (heads.size() > 16) {
                ::close(heads.front());
                heads.erase(heads.begin());
            }
            std::this_thread::sleep_for(every);
        }
        for (const int fd : heads) ::close(fd);
    }

    std::atomic<bool> flooding_ = true;  // before the thread that reads it
    std::thread thread_;
};
