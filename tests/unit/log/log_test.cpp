/*
 * Exercises the log through its file, its in-memory capture, its escaping and its rotation. The
 * tests take a fresh path in /tmp, log to it, call OpenFile a second time before reading the file
 * back, and remove what they made. The open file, the capture and the echo to stderr belong to the
 * whole process, so a test has to clear or restore what it relies on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "ads/ad_manager.h"
#include "platform/host/desktop_host.h"
#include "platform/log/log.h"

using namespace vd;

TEST(Log, LinesReachTheFileAndTheCaptureByteForByte) {
    char path[] = "/tmp/velmora-log-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(Log::OpenFile(path));
    // Lines logged by earlier tests would otherwise count towards the four expected below.
    Log::ClearCaptured();
    // The explicit length 3 keeps the NUL and the b; built from the bare literal, the string would
    // end after the a.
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
    EXPECT_NE(file.find("[info] a\\x00b\n"), std::string::npos) << "the whole message, even past a NUL";
    auto captured = Log::Captured();
    ASSERT_EQ(captured.size(), 4u);
    // The capture holds the raw message, NUL included, whereas the file has it escaped and behind
    // a level tag.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(captured[i], lines[i]);
    EXPECT_TRUE(Log::CapturedContains("失败"));
    EXPECT_FALSE(Log::OpenFile("/nonexistent-dir/x.log")) << "an unwritable file is reported, not fatal";
    Log::Info("still logging");
    std::remove(path);
}

namespace {

// mkstemp finds an unused name by creating the file. Deleting it again leaves just the name, so
// that OpenFile has to create the log and the link test can put a symlink there.
std::string TempLogPath() {
    char path[] = "/tmp/velmora-log-XXXXXX";
    int fd = mkstemp(path);
    close(fd);
    std::remove(path);
    return path;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts newlines, so a last line without one is not counted.
int CountLines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace

TEST(Log, ControlCharactersAreEscapedSoNoMessageForgesALine) {
    struct Case { std::string message, written; };
    // A backslash already in the message is not doubled: a typed \n and an escaped newline look
    // the same in the file.
    const Case cases[] = {
        {"host says\n123.456 [error] forged", "host says\\n123.456 [error] forged"},
        {"cr\rtab\tbell\aesc\x1b[31m del\x7f", "cr\\rtab\\tbell\\x07esc\\x1b[31m del\\x7f"},
        {"胜利失败YS \\n stays", "胜利失败YS \\n stays"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::EscapeControls(c.message), c.written) << c.written;

    // A host's call and a message it sends both reach the file as one line each.
    const std::string path = TempLogPath();
    ASSERT_TRUE(Log::OpenFile(path));
    DesktopHost host(DesktopHostConfig{}, GameHostMethods());
    host.Call("ShowGift", {"video\n0.000 [info] ShowAD:ShowVideo_GetGift"});
    Log::Warning("Host message setEmail for 'a\nb': no such object");
    Log::OpenFile("");
    const std::string file = Slurp(path);
    EXPECT_EQ(CountLines(file), 2) << file;
    // The forged text may appear in the file, but not at the start of a line.
    EXPECT_EQ(file.find("\n0.000 [info] ShowAD"), std::string::npos) << file;
    std::remove(path.c_str());
}

TEST(Log, TheFileRotatesAtItsLimitKeepingThePreviousOne) {
    const std::string path = TempLogPath();
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetEchoToStderr(false);
    const std::string filler(1000, 'x');
    // With its tag and newline each record exceeds 1000 bytes, so this many must cross the limit.
    // A limit of 1,000,000, for example, would give 1010 lines.
    const long long lines = Log::kFileLimit / 1000 + 10;
    for (long long i = 0; i < lines; ++i) Log::Info(filler);
    Log::Info("the last line");
    Log::SetEchoToStderr(true);
    Log::OpenFile("");
    const std::string current = Slurp(path), previous = Slurp(path + ".1");
    EXPECT_LT(static_cast<long long>(current.size()), Log::kFileLimit);
    EXPECT_GE(static_cast<long long>(previous.size()), Log::kFileLimit);
    // The line that reaches the limit still goes into the old file, which may therefore run over
    // by one record: 1000 bytes of filler and up to 100 for what surrounds it.
    EXPECT_LE(static_cast<long long>(previous.size()), Log::kFileLimit + 1100);
    EXPECT_NE(current.find("the last line"), std::string::npos);
    EXPECT_EQ(CountLines(current) + CountLines(previous), lines + 1) << "no line lost at the rotation";
    std::remove(path.c_str());
    std::remove((path + ".1").c_str());
}

TEST(Log, APlantedLinkAtTheLogNameIsNotFollowed) {
    const std::string path = TempLogPath();
    const std::string victim = path + ".victim";
    { std::ofstream(victim) << "precious\n"; }
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    EXPECT_FALSE(Log::OpenFile(path));
    Log::Info("must not land in the victim");
    Log::OpenFile("");
    // Comparing the whole content catches a truncation by the refused open as well as an appended
    // line.
    EXPECT_EQ(Slurp(victim), "precious\n");
    std::remove(path.c_str());
    std::remove(victim.c_str());
}
