#include "AnswerPace.h"

#include <algorithm>

// `t` and `span` later, or the end of time: a connection is ended as at the end of time
// when nothing is sent any more.
AnswerPace::Clock::time_point AnswerPace::later(Clock::time_point t, Clock::duration span) {
    return t > Clock::time_point::max() - span ? Clock::time_point::max() : t + span;
}

void AnswerPace::owe(std::uint64_t bytes, std::uint64_t owed, Clock::time_point now) {
    if (owed == bytes) {
        paidUntil_ = std::max(paidUntil_, later(now, rules_.patience));
        forgivable_ = rules_.recovery;
        deadline_ = later(now, rules_.time + timeFor(bytes));
    } else {
        // An answer added behind others adds its own time, so that pipelined answers taken
        // under the pace still meet a deadline.
        deadline_ = later(deadline_, timeFor(bytes));
    }
}

void AnswerPace::took(std::uint64_t bytes, Clock::time_point now) {
    pay(timeFor(bytes), now);
    forgivable_ += timeFor(bytes);
}

void AnswerPace::forgive(Clock::duration span, Clock::time_point now) {
    span = std::min(span, forgivable_);
    forgivable_ -= span;
    pay(span, now);
}

void AnswerPace::pay(Clock::duration span, Clock::time_point now) {
    paidUntil_ = std::min(later(paidUntil_, span), later(now, timeFor(rules_.longestStep)));
}

// In milliseconds, so that a step of a few bytes still pays for its part.
AnswerPace::Clock::duration AnswerPace::timeFor(std::uint64_t bytes) const {
    if (rules_.bytesPerSecond == 0) return Clock::duration::zero();
    return std::chrono::milliseconds(bytes / rules_.bytesPerSecond * 1000 +
                                     bytes % rules_.bytesPerSecond * 1000 / rules_.bytesPerSecond);
}
