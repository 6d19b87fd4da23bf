#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>

#include "localization/csv.h"
#include "localization/localization_service.h"

using namespace vd;
using Fields = std::vector<std::string>;

TEST(CSVReader, LinesSplitIntoFieldsByTheTablePattern) {
    struct Case { const char* line; Fields fields; };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"key,Hello, world", {"key", "Hello", " world"}},
        {"key,\"Hello, world\"", {"key", "Hello, world"}},          // quoted comma kept
        {"key,\"say \"\"hi\"\"\"", {"key", "say \"hi\""}},           // doubled quotes
        {"a,b,", {"a", "b"}},                                        // trailing comma: no field
        {"a,,b", {"a", "", "b"}},                                    // empty field
        {",a", {"", "a"}},
        {",,", {"", ""}},
        {"a,b\r", {"a", "b", ""}},                                   // a CR ends the line with an empty match
        {"a\rb", {"a", "", "b"}},
        {"\"x\"\r", {"x", ""}},
        {"", {}},
        {"\"\",x", {"\"", "x"}},                                     // an empty quote pair reads as plain text
        {"\"abc", {"\"abc"}},                                        // unterminated: plain
        {"\"ab\"cd,e", {"ab", "cd", "e"}},                           // text after a closing quote starts a field
        {"\"abc\"\"", {"abc", "\""}},                                 // closes on the last pair's first quote
        {"k,\"a\\nb\"", {"k", "a\\nb"}},                             // \n stays two characters here
        {"tr,Çık,Işık", {"tr", "Çık", "Işık"}},
        {"a,\"b,c\",,\"d\"\"e\",", {"a", "b,c", "", "d\"e"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.fields) << c.line;
}

TEST(CSVReader, GridHasTheLongestLinesWidthAndOneExtraRow) {
    auto grid = CSVReader::SplitCsvGrid("Key,English\r\nplay,Play\r\nback\nquit,Quit,Dup");
    ASSERT_EQ(grid.size(), 3u);          // columns: the longest line has three fields
    ASSERT_EQ(grid[0].size(), 5u);       // four lines plus one empty row
    EXPECT_EQ(grid[0][0], "Key");
    EXPECT_EQ(grid[1][1], "Play");
    EXPECT_EQ(grid[2][1], "") << "the CR's empty field";
    EXPECT_EQ(grid[0][2], "back");
    EXPECT_EQ(grid[1][2], "");
    EXPECT_EQ(grid[2][3], "Dup");
    EXPECT_EQ(grid[0][4], "");
    EXPECT_TRUE(CSVReader::SplitCsvGrid("").empty()) << "no fields, no columns";
}

TEST(CSVWriter, QuotesOnlyWhatNeedsItAndReadsBackTheSame) {
    const std::vector<Fields> rows = {{"Key", "English"}, {"greet", "Hello, \"friend\""}, {"plain", "Işık"}};
    EXPECT_EQ(CSVWriter::JoinRow(rows[1]), "greet,\"Hello, \"\"friend\"\"\"");
    char path[] = "/tmp/velmora-csv-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        std::ofstream(path) << "old content that must go\n";
        CSVWriter w(path);
        ASSERT_TRUE(w.ok());
        for (const Fields& r : rows) {
            CSVRow row{r, ""};
            w.WriteRow(row);
            EXPECT_EQ(row.LineText, CSVWriter::JoinRow(r));
        }
    }
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    auto grid = CSVReader::SplitCsvGrid(ss.str());
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) EXPECT_EQ(grid[x][y], rows[y][x]);
    }
    std::remove(path);
}

namespace {

// Runs `body` in a child whose address space is capped, so a reader that grows as width x rows
// fails there with bad_alloc instead of taking the machine down. Address and leak checkers
// reserve terabytes of address space, so under them the cap is left off.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCapAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCapAddressSpace = false;
#else
constexpr bool kCapAddressSpace = true;
#endif
#else
constexpr bool kCapAddressSpace = true;
#endif

int RunCapped(std::size_t extraBytes, const std::function<void()>& body) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        if (kCapAddressSpace) {
            std::size_t pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            rlimit cap{};
            cap.rlim_cur = cap.rlim_max = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
            if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(3);
        }
        try {
            body();
        } catch (const std::bad_alloc&) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// Tables that cost width x rows cells in a grid: one long line of commas over many short lines.
TEST(CsvReader, MemoryStaysLinearInTheText) {
    struct Case { const char* name; std::string text; };
    std::string halfAndHalf = std::string(30000, ',') + std::string(30000, '\n');
    std::string alternating;
    for (int i = 0; i < 30000; ++i) alternating += i % 2 ? "\n" : ",";
    alternating = std::string(20000, ',') + "\n" + alternating;
    const Case cases[] = {{"commas then newlines (60 KB)", halfAndHalf}, {"commas and newlines mixed", alternating}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t lines = 0;
        for (char ch : c.text) lines += ch == '\n';
        int code = RunCapped(256u << 20, [&] {
            CsvGrid grid = CSVReader::SplitCsvGrid(c.text);
            if (grid.size() < 20000 || grid.rows() != lines + 2) _exit(5);
            if (!grid[grid.size() - 1][grid.rows() - 1].empty()) _exit(6);
            Localization::LocalizationService::ParseLocalizeFile(grid);
        });
        EXPECT_EQ(code, 0) << "4: out of memory under a 256 MiB cap; 5, 6: wrong grid";
    }
}
