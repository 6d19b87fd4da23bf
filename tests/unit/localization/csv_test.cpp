#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "localization/csv.h"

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
