/*
 * Runs one grab in process against a freshly started fake instrument, with the fake's own address
 * put in the settings. The fake is finished after the run returns, and its report joins the
 * captured output.
 */
#include "tests/grab/grab_from_fake.h"

#include <gtest/gtest.h>

#include <utility>

namespace grabtest {

Grab grabFrom(Transport transport, Behaviour behaviour, cli::GrabSettings settings) {
    auto fake = startFake(transport, std::move(behaviour));
    EXPECT_TRUE(fake) << "the fake instrument could not start";
    if (!fake) return {};
    settings.address = addressOf(*fake);
    CommandRun run = runInProcess([&](std::ostream& out, std::ostream& err) {
        return cli::runGrab(settings, out, err);
    });
    return {std::move(run), finishFake(*fake)};
}

const char* nameOf(Transport transport) {
    return transport == Transport::Tcp ? "over tcp" : "over a pty";
}

}  // namespace grabtest
