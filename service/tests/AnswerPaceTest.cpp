#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "AnswerPace.h"

namespace {

using namespace std::chrono_literals;
using Clock = AnswerPace::Clock;

constexpr std::uint64_t KiB = 1024;
const Clock::time_point kStart{1h};

// A reader of `owed` bytes that takes them at `rate` bytes a second through a window of
// `window` bytes, as a slow client's kernel does: the window is taken whole at once, then
// nothing until the client has read `step` of it, when the window reopens by that much,
// `late` seconds after (a round trip, a look of the server's that comes late). Looked at
// every 100 ms; true when it never stopped taking its answer before it had all.
bool keepsItsPlace(double rate, std::uint64_t window, std::uint64_t step, std::uint64_t owed, double late = 0) {
    AnswerPace pace;
    pace.owe(owed, owed, kStart);
    std::uint64_t taken = 0;
    for (int round = 0; taken < owed; ++round) {
        const double t = round / 10.0;
        const Clock::time_point now = kStart + round * 100ms;
        if (now >= pace.stalledAt()) return false;
        // What the client has read by now, the last reopening it has made, and so what its
        // side has taken.
        const auto read = static_cast<std::uint64_t>(std::max(t - late, 0.0) * rate);
        const std::uint64_t open = std::min(owed, window + read / step * step);
        if (open > taken) {
            pace.took(open - taken, now);
            taken = open;
        }
    }
    return true;
}

// A client that keeps the pace keeps its place through the steps its window takes, however
// large (up to the longest step a slow reader's window takes) and however late each is
// seen, within the slack; one a little slower than the pace does not, once it has spent
// what its first window paid for.
TEST(AnswerPaceTest, aReaderAtThePaceKeepsItsPlaceBetweenTheStepsOfItsWindow) {
    const double pace = static_cast<double>(AnswerPace::Rules{}.bytesPerSecond);
    EXPECT_TRUE(keepsItsPlace(pace, 2 * KiB, 2 * KiB, 128 * KiB));
    EXPECT_TRUE(keepsItsPlace(pace, 2 * KiB, KiB, 128 * KiB, 0.3));
    EXPECT_TRUE(keepsItsPlace(pace, 24 * KiB, 8 * KiB, 128 * KiB, 0.3));
    EXPECT_TRUE(keepsItsPlace(pace, 64 * KiB, 32 * KiB, 256 * KiB, 0.3));
    EXPECT_TRUE(keepsItsPlace(10 * pace, 16 * KiB, 16 * KiB, 1024 * KiB));
    EXPECT_FALSE(keepsItsPlace(0.8 * pace, 2 * KiB, 2 * KiB, 128 * KiB));
    EXPECT_FALSE(keepsItsPlace(0.8 * pace, 24 * KiB, 8 * KiB, 128 * KiB));
}

// A client that has taken nothing since it began to be owed has its patience for the
// round trip of its first bytes; one that takes its window and then nothing more falls
// behind as soon as what its window took would have been read at the pace and the slack
// has passed; one that takes much at once has banked no more than the longest step pays
// for.
TEST(AnswerPaceTest, aClientThatStopsTakingFallsBehindOnceWhatItTookIsPaidFor) {
    const AnswerPace::Rules rules;
    AnswerPace pace(rules);
    pace.owe(40 * KiB, 40 * KiB, kStart);
    EXPECT_EQ(pace.stalledAt(), kStart + rules.patience + rules.slack);

    pace.took(1152, kStart + 10ms);  // a receive buffer of 1 KiB: 1.125 s at the pace
    EXPECT_EQ(pace.stalledAt(), kStart + rules.patience + 1125ms + rules.slack);
    pace.took(100, kStart + 20ms);
    EXPECT_EQ(pace.stalledAt(), kStart + rules.patience + 1222ms + rules.slack);

    pace.owe(300 * KiB, 300 * KiB, kStart + 1h);  // owed nothing in between: it begins anew
    EXPECT_EQ(pace.stalledAt(), kStart + 1h + rules.patience + rules.slack);
    pace.took(300 * KiB, kStart + 1h);
    EXPECT_EQ(pace.stalledAt(), kStart + 1h + 64s + rules.slack);
}

// Every step pays for its own bytes and no more, so a client that takes its answers
// under the pace falls behind for good, however it spaces its steps: the smallest
// window taken every 1.4 s, 4 KiB every 10 s, or a byte a second.
TEST(AnswerPaceTest, aReaderUnderThePaceFallsBehindForGood) {
    struct Steps {
        std::uint64_t bytes;
        Clock::duration every;
    };
    for (const Steps steps : {Steps{576, 1400ms}, Steps{4 * KiB, 10s}, Steps{1, 1s}}) {
        AnswerPace pace;
        pace.owe(130 * KiB, 130 * KiB, kStart);
        Clock::time_point behind = Clock::time_point::max();  // first seen behind
        for (Clock::time_point now = kStart; now < kStart + 120s; now += steps.every) {
            pace.took(steps.bytes, now);
            if (behind != Clock::time_point::max()) {
                EXPECT_LE(pace.stalledAt(), now + 1s) << steps.bytes;  // it never catches up
            } else if (now + steps.every > pace.stalledAt()) {
                behind = pace.stalledAt();
            }
        }
        EXPECT_LT(behind, kStart + 30s) << steps.bytes;
    }
}

// A client that has taken all it was sent may still be reading it: the next answer, added
// once it owes nothing, keeps the time what it took paid for.
TEST(AnswerPaceTest, aNewAnswerKeepsTheTimeTheLastOnePaidFor) {
    const AnswerPace::Rules rules;
    AnswerPace pace(rules);
    pace.owe(16 * KiB, 16 * KiB, kStart);
    pace.took(16 * KiB, kStart + 10ms);
    pace.owe(4 * KiB, 4 * KiB, kStart + 100ms);
    EXPECT_EQ(pace.stalledAt(), kStart + rules.patience + 16s + rules.slack);
}

// An answer's deadline starts when its client begins to be owed, and each answer added
// behind others adds its own time to it, however late it comes: a client that pipelines
// requests cannot put it off by asking more.
TEST(AnswerPaceTest, eachAnswerAddsItsOwnTimeToTheDeadline) {
    const AnswerPace::Rules rules;
    AnswerPace pace(rules);
    pace.owe(130 * KiB, 130 * KiB, kStart);
    EXPECT_EQ(pace.deadline(), kStart + rules.time + 130s);
    pace.owe(KiB, 20 * KiB, kStart + 100s);
    EXPECT_EQ(pace.deadline(), kStart + rules.time + 131s);
    pace.owe(KiB, 60 * KiB, kStart + 150s);
    EXPECT_EQ(pace.deadline(), kStart + rules.time + 132s);
    pace.owe(KiB, KiB, kStart + 1h);  // owed nothing in between: it begins anew
    EXPECT_EQ(pace.deadline(), kStart + 1h + rules.time + 1s);
}

// Time spent resending lost segments is not the client's to pay, but at most the
// recovery allowance and as much again as its bytes paid for is forgiven: a client
// that provokes resending without taking more gains that much and no more.
TEST(AnswerPaceTest, timeSpentResendingIsForgivenWithinABound) {
    const AnswerPace::Rules rules;
    AnswerPace pace(rules);
    pace.owe(130 * KiB, 130 * KiB, kStart);
    pace.took(6 * KiB, kStart + 1s);
    const Clock::time_point paid = pace.stalledAt();
    pace.forgive(3s, kStart + 5s);
    EXPECT_EQ(pace.stalledAt(), paid + 3s);
    for (int i = 0; i < 100; ++i) pace.forgive(1s, kStart + 10s);
    EXPECT_EQ(pace.stalledAt(), paid + rules.recovery + 6s);
    pace.took(2 * KiB, kStart + 11s);  // earns its time again: 2 s to be paid, 2 s to be forgiven
    pace.forgive(5s, kStart + 12s);
    EXPECT_EQ(pace.stalledAt(), paid + rules.recovery + 6s + 4s);

    pace.owe(KiB, KiB, kStart + 1h);  // begins anew, with the allowance whole
    const Clock::time_point anew = pace.stalledAt();
    pace.forgive(10s, kStart + 1h + 1s);
    EXPECT_EQ(pace.stalledAt(), anew + rules.recovery);
}

}  // namespace
