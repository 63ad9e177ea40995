#pragma once
// How fast a connection's client is asked to take its answers, and when it has fallen
// behind.
//
// A client is asked to take what it is owed at `bytesPerSecond` or faster. A reader that
// keeps that pace cannot be told from one that has stopped by how long it goes without
// taking anything: its side takes bytes in steps, as its receive window reopens, and
// between two steps it takes nothing for as long as it needs to read what the last step
// brought (2 s for 2 KiB at 1 KiB a second, a minute for 64 KiB). So the bytes it takes
// pay for its time at the pace, and it keeps the pace until what it has taken in all is
// paid for, and `slack` more for the jitter of the steps' round trips. Each step pays for
// its own bytes and no more: a client that takes a little now and then falls behind as
// surely as one that takes nothing, only later. `patience` is given once, when a client
// that owed nothing begins to be owed, for the round trip of its first bytes; what it
// took before still pays for the time it may take to read it. What one step pays for
// beyond now is bounded by `longestStep`, the most a slow reader's window takes at once:
// a client that takes much and then nothing holds its place only as long as that would
// take to read.
//
// Time in which the service's own side is resending segments lost on the way, while the
// client goes on acknowledging what arrives, is not the client's to pay (`forgive`): over
// a lossy link the point it has taken up to stands still meanwhile, however fast it
// reads. A client could provoke such resending without ever taking more, so at most
// `recovery`, and as much again as the bytes it has taken paid for, is forgiven: such a
// client still falls behind at half the pace.
//
// Answers also have a deadline, which grows with what the client is owed: `time` from
// when a client that owed nothing begins to be owed, and a second for every
// `bytesPerSecond` of each answer added. A client that keeps the pace takes all it is
// owed well before it.
#include <chrono>
#include <cstdint>

class AnswerPace {
public:
    using Clock = std::chrono::steady_clock;

    struct Rules {
        std::uint64_t bytesPerSecond = 1024;       // the least pace a reader is asked to keep
        std::chrono::milliseconds time{30000};     // any answer's, before the time its length adds
        std::chrono::milliseconds patience{1500};  // for the first bytes' round trip
        std::chrono::milliseconds slack{500};      // past what the bytes taken have paid for
        std::uint64_t longestStep = 64 * 1024;     // the most bytes whose time is banked at once
        std::chrono::milliseconds recovery{4000};  // forgiven for lost segments before any is taken
    };

    AnswerPace() = default;
    explicit AnswerPace(const Rules& rules) : rules_(rules) {}

    // The client is owed `bytes` more from `now` on, `owed` in all with them. One that was
    // owed nothing before begins anew: it has its patience, and its deadline starts now.
    void owe(std::uint64_t bytes, std::uint64_t owed, Clock::time_point now);
    // The client has taken `bytes` more by `now`.
    void took(std::uint64_t bytes, Clock::time_point now);
    // The service's side spent `span` up to `now` resending what was lost on the way while
    // the client went on acknowledging what arrived: that time is not charged to it, as
    // far as it has any left to be forgiven.
    void forgive(Clock::duration span, Clock::time_point now);

    // When the client will have fallen behind the pace unless it takes more.
    Clock::time_point stalledAt() const { return later(paidUntil_, rules_.slack); }
    // By when the client must have taken all it is owed.
    Clock::time_point deadline() const { return deadline_; }

private:
    static Clock::time_point later(Clock::time_point t, Clock::duration span);
    Clock::duration timeFor(std::uint64_t bytes) const;
    // `paidUntil_` moved on by `span`, no further than the longest step pays for past `now`.
    void pay(Clock::duration span, Clock::time_point now);

    Rules rules_;
    Clock::time_point paidUntil_{};  // what the bytes taken have paid for at the pace
    Clock::duration forgivable_{};   // what is left to be forgiven
    Clock::time_point deadline_{};
};
