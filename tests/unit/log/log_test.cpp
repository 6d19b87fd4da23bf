#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/log/log.h"

using namespace vd;

TEST(Log, LinesReachTheFileAndTheCaptureByteForByte) {
    char path[] = "/tmp/velmora-log-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(Log::OpenFile(path));
    Log::ClearCaptured();
    const std::string lines[] = {"胜利失败YS", "ShowAD:ShowWinAndLose", "Çığ düştü: İğne", std::string("a\0b", 3)};
    Log::Info(lines[0]);
    Log::Warning(lines[1]);
    Log::Error(lines[2]);
    Log::Info(lines[3]);
    Log::OpenFile("");
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string file = ss.str();
    EXPECT_NE(file.find("[info] 胜利失败YS\n"), std::string::npos);
    EXPECT_NE(file.find("[warning] ShowAD:ShowWinAndLose\n"), std::string::npos);
    EXPECT_NE(file.find("[error] Çığ düştü: İğne\n"), std::string::npos);
    EXPECT_NE(file.find(std::string("a\0b\n", 4)), std::string::npos) << "the whole message, even past a NUL";
    auto captured = Log::Captured();
    ASSERT_EQ(captured.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(captured[i], lines[i]);
    EXPECT_TRUE(Log::CapturedContains("失败"));
    EXPECT_FALSE(Log::OpenFile("/nonexistent-dir/x.log")) << "an unwritable file is reported, not fatal";
    Log::Info("still logging");
    std::remove(path);
}
