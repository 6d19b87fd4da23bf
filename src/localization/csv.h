#pragma once
// Comma-separated text tables. The reader follows the table files' field rules exactly:
// a field is empty (directly followed by a comma or line end), quoted ("..." with "" for a
// quote; no line breaks inside), or plain (up to the next comma or line end); one comma after a
// field is consumed, so a trailing comma adds no field while two in a row add an empty one.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class CSVReader {
public:
    // grid[column][row]: as many columns as the longest line has fields, one row per line
    // plus one empty row; missing cells are empty.
    static std::vector<std::vector<std::string>> SplitCsvGrid(std::string_view text);
    static std::vector<std::string> SplitCsvLine(std::string_view line);
};

struct CSVRow {
    std::vector<std::string> cells;
    std::string LineText;  // the last line written for this row
};

// Writes a UTF-8 table file, replacing an existing one. A tool for making table files.
class CSVWriter {
public:
    explicit CSVWriter(const std::string& path);
    CSVWriter(const CSVWriter&) = delete;
    CSVWriter& operator=(const CSVWriter&) = delete;
    bool ok() const { return ok_; }
    void WriteRow(CSVRow& row);
    // The line a row is written as: cells joined by commas, a cell holding a quote or a comma
    // quoted with its quotes doubled.
    static std::string JoinRow(const std::vector<std::string>& cells);

private:
    std::ofstream out_;
    bool ok_ = true;
};

}  // namespace vd
