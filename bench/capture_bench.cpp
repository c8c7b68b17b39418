// Captures from the fake instrument over loopback TCP and a pseudo-terminal: how the answer's
// bytes arrive (the gaps between the chunks a read gets), and what a whole capture costs from
// an instrument that stays on the line after answering, as the instrument does, beside one
// that needs no wait for stray bytes, each with and without *IDN? asked first. Over TCP that is an
// instrument that hangs up at once. A pseudo-terminal has no such end (the master's close throws
// away what the other side has not read yet), so there the answer's arrival alone, read as the
// capture reads it, is the yardstick.
//
//   velumar_bench --benchmark_filter='BM_Capture|BM_AnswerArrival'
//                 --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/synthetic_capture.h"
#include "capture/capture.h"
#include "capture/identity.h"
#include "capture/transport.h"
#include "tests/capture/fake_instrument.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum LinkKind : std::int64_t {
    kTcp,        // loopback, as fast as the system moves bytes
    kPty,        // a pseudo-terminal, as fast as its line discipline moves them
    kPty115200,  // the same, paced as a serial line at 115200 baud delivers the bytes
};
enum EndingKind : std::int64_t { kStaysOnLine, kHangsUp };
enum QuestionKind : std::int64_t { kDumpOnly, kIdentityFirst };

// 8N1: ten bits a byte, so 11520 bytes a second, about a dozen a millisecond.
constexpr std::size_t kBytesPerMsAt115200 = 12;
constexpr std::size_t kReadBuffer = 64 * 1024;
constexpr milliseconds kTimeout{5000};

const char* linkName(std::int64_t link) {
    switch (link) {
        case kTcp:
            return "tcp";
        case kPty:
            return "pty";
        default:
            return "pty at 115200 baud";
    }
}

// The busy synthetic screen fast; on the paced line the smaller realistic list, so that one
// capture takes about a second rather than five.
grabtest::Behaviour behaviourFor(std::int64_t link, std::int64_t ending) {
    grabtest::Behaviour behaviour;
    if (link == kPty115200) {
        behaviour.answer = grabtest::wireAnswer(grabtest::realisticList(), "CH1,CH2,POD1");
        behaviour.chunkSize = kBytesPerMsAt115200;
        behaviour.pause = milliseconds{1};
    } else {
        behaviour.answer =
            grabtest::wireAnswer(velumarbench::busyCaptureList(), "CH1,CH2,CH3,CH4,POD1");
    }
    behaviour.ending = ending == kHangsUp ? grabtest::Ending::Close : grabtest::Ending::AwaitHangUp;
    return behaviour;
}

grabtest::Transport transportOf(std::int64_t link) {
    return link == kTcp ? grabtest::Transport::Tcp : grabtest::Transport::PseudoTerminal;
}

// One capture, with *IDN? asked on the same connection first when told to.
capture::Capture captureFrom(const capture::Address& address,
                             const capture::CaptureSettings& settings, std::int64_t question) {
    if (question == kIdentityFirst) return capture::captureIdentified(address, settings).capture;
    return capture::captureOnce(address, settings);
}

void BM_Capture(benchmark::State& state) {
    const std::int64_t link = state.range(0);
    const std::int64_t ending = state.range(1);
    const std::int64_t question = state.range(2);
    capture::CaptureSettings settings;
    settings.timeout = kTimeout;
    for (auto _ : state) {
        state.PauseTiming();
        auto fake = grabtest::startFake(transportOf(link), behaviourFor(link, ending));
        if (!fake) {
            state.SkipWithError("the fake instrument could not start");
            break;
        }
        const auto address = capture::parseAddress(grabtest::addressOf(*fake)).address;
        state.ResumeTiming();
        const capture::Capture captured = captureFrom(*address, settings, question);
        state.PauseTiming();
        grabtest::finishFake(*fake);
        if (!captured) {
            state.SkipWithError(captured.error.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.SetLabel(std::string(linkName(link)) +
                   (ending == kHangsUp ? ", hangs up" : ", stays on the line") +
                   (question == kIdentityFirst ? ", *IDN? first" : ""));
}

// Each capture with *IDN? first beside the same without: what asking for the identity costs.
void captureArguments(benchmark::internal::Benchmark* bench) {
    for (const std::int64_t question : {kDumpOnly, kIdentityFirst}) {
        bench->Args({kTcp, kStaysOnLine, question})
            ->Args({kTcp, kHangsUp, question})
            ->Args({kPty, kStaysOnLine, question})
            ->Args({kPty115200, kStaysOnLine, question});
    }
    bench->ArgNames({"link", "hangs_up", "identify"});
}
BENCHMARK(BM_Capture)->Apply(captureArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

// The answer read chunk by chunk as the capture reads it, the arrival of each chunk noted:
// the longest gap between two chunks, the gap before the last one, and how many there were.
struct Arrival {
    std::size_t chunks = 0;
    Clock::duration longestGap{};
    Clock::duration lastGap{};
    bool complete = false;
};

Arrival readArrival(capture::Link& link, std::size_t expected) {
    Arrival arrival;
    std::vector<std::uint8_t> buffer(kReadBuffer);
    std::size_t received = 0;
    Clock::time_point previous{};
    while (received < expected) {
        const capture::ChunkRead chunk = capture::readSome(link, buffer, kTimeout);
        if (chunk.outcome != capture::ChunkOutcome::Data) return arrival;
        const auto now = Clock::now();
        if (arrival.chunks > 0) {
            arrival.lastGap = now - previous;
            arrival.longestGap = std::max(arrival.longestGap, arrival.lastGap);
        }
        previous = now;
        ++arrival.chunks;
        received += chunk.count;
    }
    arrival.complete = received == expected;
    return arrival;
}

void BM_AnswerArrival(benchmark::State& state) {
    const std::int64_t link = state.range(0);
    const grabtest::Behaviour behaviour = behaviourFor(link, kStaysOnLine);
    const std::string_view command = grabtest::kDumpCommandLine;
    const std::vector<std::uint8_t> commandBytes(command.begin(), command.end());
    double longestUs = 0;
    double worstUs = 0;
    double lastUs = 0;
    double chunks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fake = grabtest::startFake(transportOf(link), behaviour);
        if (!fake) {
            state.SkipWithError("the fake instrument could not start");
            break;
        }
        const auto address = capture::parseAddress(grabtest::addressOf(*fake));
        state.ResumeTiming();
        capture::LinkOpen opened =
            capture::openLink(*address.address, capture::kDefaultBaud, kTimeout);
        Arrival arrival;
        if (opened.link && capture::sendAll(*opened.link, commandBytes, kTimeout).error.empty())
            arrival = readArrival(*opened.link, behaviour.answer.size());
        state.PauseTiming();
        opened.link.reset();
        grabtest::finishFake(*fake);
        if (!arrival.complete) {
            state.SkipWithError("the answer did not arrive whole");
            break;
        }
        using Us = std::chrono::duration<double, std::micro>;
        longestUs += Us(arrival.longestGap).count();
        worstUs = std::max(worstUs, Us(arrival.longestGap).count());
        lastUs += Us(arrival.lastGap).count();
        chunks += static_cast<double>(arrival.chunks);
        state.ResumeTiming();
    }
    // Means over the iterations, and the longest gap of all of them.
    using benchmark::Counter;
    state.counters["longest_gap_us"] = Counter(longestUs, Counter::kAvgIterations);
    state.counters["worst_gap_us"] = worstUs;
    state.counters["last_gap_us"] = Counter(lastUs, Counter::kAvgIterations);
    state.counters["chunks"] = Counter(chunks, Counter::kAvgIterations);
    state.SetLabel(linkName(link));
}
BENCHMARK(BM_AnswerArrival)
    ->Arg(kTcp)
    ->Arg(kPty)
    ->Arg(kPty115200)
    ->ArgName("link")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
