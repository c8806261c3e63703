#include "flight/flight_exchange.h"

#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(FlightExchange, AFailureIsTakenOnceAndTheFirstTextWins) {
    FlightExchange exchange;
    EXPECT_EQ(exchange.takeFailure(), std::nullopt);
    exchange.reportFailure("motors: first");
    exchange.reportFailure("drag: second");
    EXPECT_EQ(exchange.takeFailure(), std::optional<std::string>("motors: first"));
    EXPECT_EQ(exchange.takeFailure(), std::nullopt);
    exchange.reportFailure("rotation: later");
    EXPECT_EQ(exchange.takeFailure(), std::optional<std::string>("rotation: later"));
}

// The main thread looks every frame without locking while nothing failed; a
// worker's report must still reach it.
TEST(FlightExchange, AFailureReportedByAWorkerThreadIsNeverLost) {
    for (int round = 0; round < 200; ++round) {
        FlightExchange exchange;
        std::thread worker([&exchange] { exchange.reportFailure("worker failed"); });
        std::optional<std::string> taken;
        while (!taken) taken = exchange.takeFailure();
        worker.join();
        EXPECT_EQ(*taken, "worker failed");
        EXPECT_EQ(exchange.takeFailure(), std::nullopt);
    }
}

}  // namespace
