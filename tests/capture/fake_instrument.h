// A stand-in oscilloscope for the grab tests: it serves one client on 127.0.0.1 (an ephemeral
// port) or on a pseudo-terminal pair, takes the command line, and answers as told, in chunks,
// slowly, cut short, or not at all. It runs on a thread of the test process, and every wait in
// it is bounded, so a test that goes wrong ends rather than hangs.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace grabtest {

// The command the instrument must receive, line feed included.
inline constexpr std::string_view kDumpCommandLine =
    ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?\n";

inline constexpr std::string_view kIdentifyLine = "*IDN?\n";
// What the fake answers to *IDN? asked before its command, as an instrument does.
inline constexpr std::string_view kFakeIdentity = "HAMEG,HMO1024,012345678,04.530\n";

// What the fake does once its bytes are out.
enum class Ending {
    AwaitHangUp,  // stays connected and silent until the client closes (as an instrument does)
    Close,        // closes its end at once
};

struct Behaviour {
    std::string command{kDumpCommandLine};  // the line it answers, line feed included
    // Sent for each *IDN? line that comes before the dump command, as the instrument answers
    // it; empty: such lines are taken and left unanswered, as by an instrument that does not
    // know the question. A fake told another command takes every line as it comes.
    std::string identity{kFakeIdentity};
    std::chrono::milliseconds identityDelay{0};  // before the identity goes out: a slow answer
    std::vector<std::uint8_t> answer;            // the bytes it sends after the command
    std::size_t chunkSize = 0;                   // 0: everything in one write
    std::chrono::milliseconds pause{0};          // between two chunks: a slow instrument
    std::size_t sendOnly = std::numeric_limits<std::size_t>::max();  // cut the answer short
    // Sent after the answer as a chunk of its own, `pause` later: more of the same burst.
    std::vector<std::uint8_t> trailer;
    Ending ending = Ending::AwaitHangUp;
    std::size_t connections = 1;  // Tcp: clients served one after another, each the same way
    // Called on the fake's thread as the answer to connection 0, 1, ... starts going out.
    std::function<void(std::size_t connection)> onAnswer;
};

enum class Transport { Tcp, PseudoTerminal };

struct Report {
    std::string received;               // the last line read, its line feed included
    std::size_t identityQuestions = 0;  // *IDN? lines taken before the command
    bool answered = false;              // the command was exact, so the answer went out
    std::size_t served = 0;             // connections whose command was exact
    std::string error;                  // what went wrong on the fake's side, if anything
};

struct FakeInstrument {
    Transport transport = Transport::Tcp;
    Behaviour behaviour;
    int listenFd = -1;       // Tcp
    std::uint16_t port = 0;  // Tcp
    int masterFd = -1;       // PseudoTerminal
    int ownSlaveFd = -1;     // PseudoTerminal: keeps the pair up until the client opens it
    std::string slavePath;   // PseudoTerminal
    Report report;
    std::thread thread;

    ~FakeInstrument();
};

// Listens (or opens the pair) and starts serving on its own thread.
std::unique_ptr<FakeInstrument> startFake(Transport transport, Behaviour behaviour);

// A fake told *IDN? as its command, so that it answers the question itself with `answer`.
Behaviour identifyingFake(std::string_view answer);

// A loopback port that is bound but does not listen, so a connection to it is refused.
struct ClosedPort {
    int fd = -1;
    std::uint16_t port = 0;
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
};

// "127.0.0.1:PORT" or the pseudo-terminal's slave path.
std::string addressOf(const FakeInstrument& fake);

// Waits (bounded) for the fake to finish and hands back what it saw.
Report finishFake(FakeInstrument& fake);

// The instrument's answer on the wire: "#" n digits, the list, the separator, the catalog,
// the line end.
std::vector<std::uint8_t> wireAnswer(const std::vector<std::uint8_t>& list,
                                     std::string_view catalog, std::string_view separator = ";",
                                     std::string_view lineEnd = "\n");

// A display list like an instrument sends: two analog traces, a logic trace, dots, and among
// the samples every byte a careless reader might take for a delimiter ("\n", "\r", ";", "#").
std::vector<std::uint8_t> realisticList();

}  // namespace grabtest
