#pragma once
// Comma-separated text tables. The reader follows the table files' field rules exactly:
// a field is empty (directly followed by a comma or line end), quoted ("..." with "" for a
// quote; no line breaks inside), or plain (up to the next comma or line end); one comma after a
// field is consumed, so a trailing comma adds no field while two in a row add an empty one.
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// grid[column][row]: as many columns as the longest line has fields, one row per line plus one
// empty row; missing cells read as empty. Kept line by line, so a table costs memory in
// proportion to its text: one long line of commas over many short lines would otherwise make
// width x rows cells.
class CsvGrid {
public:
    class Column {
    public:
        const std::string& operator[](std::size_t row) const { return grid_->cell(x_, row); }
        std::size_t size() const { return grid_->rows(); }

    private:
        friend class CsvGrid;
        Column(const CsvGrid* grid, std::size_t x) : grid_(grid), x_(x) {}
        const CsvGrid* grid_;
        std::size_t x_;
    };
    class ColumnIterator {
    public:
        Column operator*() const { return (*grid_)[x_]; }
        ColumnIterator& operator++() { ++x_; return *this; }
        bool operator==(const ColumnIterator& other) const { return x_ == other.x_; }

    private:
        friend class CsvGrid;
        ColumnIterator(const CsvGrid* grid, std::size_t x) : grid_(grid), x_(x) {}
        const CsvGrid* grid_;
        std::size_t x_;
    };

    CsvGrid() = default;
    explicit CsvGrid(std::vector<std::vector<std::string>> lines);

    std::size_t size() const { return width_; }  // columns
    bool empty() const { return width_ == 0; }
    std::size_t rows() const { return width_ ? lines_.size() + 1 : 0; }
    Column operator[](std::size_t column) const { return {this, column}; }
    ColumnIterator begin() const { return {this, 0}; }
    ColumnIterator end() const { return {this, width_}; }
    const std::string& cell(std::size_t column, std::size_t row) const;
    // The fields of one line, in order; the closing empty row has none.
    const std::vector<std::string>& line(std::size_t row) const;

private:
    std::vector<std::vector<std::string>> lines_;
    std::size_t width_ = 0;
};

class CSVReader {
public:
    // The largest table read: the shipped tables are a few KiB.
    static constexpr std::size_t kMaxTableBytes = 1024 * 1024;

    static CsvGrid SplitCsvGrid(std::string_view text);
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
