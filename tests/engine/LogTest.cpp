// The log sink writes exactly what it is given and can be captured or silenced.
#include <gtest/gtest.h>

#include "engine/Log.h"

TEST(Log, CapturesFormattedTextExactly) {
    engine::Log::startCapture();
    engine::Log::print("[%s] %s:%d\r\n", "conn", "127.0.0.1", 8886);
    engine::Log::line("RC_FAIL");
    EXPECT_EQ(engine::Log::stopCapture(), "[conn] 127.0.0.1:8886\r\nRC_FAIL\n");
}

TEST(Log, SilencedDropsEverything) {
    engine::Log::startCapture();
    engine::Log::setSilenced(true);
    engine::Log::print("dropped %d\n", 1);
    engine::Log::setSilenced(false);
    EXPECT_EQ(engine::Log::stopCapture(), "");
}
