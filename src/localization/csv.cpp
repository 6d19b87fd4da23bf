#include "localization/csv.h"

#include <algorithm>

#include "platform/log/log.h"

namespace vd {
namespace {

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// A quoted field starting at the quote at p: the end of its text (the closing quote), or npos.
// The inner run takes any character but a quote, and pairs of quotes; when it runs to the end
// of the line without a closing quote, it gives back its last pair and closes on that pair's
// first quote, as the pattern's backtracking does.
std::size_t QuotedEnd(std::string_view s, std::size_t p) {
    std::size_t i = p + 1;
    std::size_t lastPair = std::string_view::npos;
    std::size_t tokens = 0;
    std::size_t tokensBeforeLastPair = 0;
    while (i < s.size()) {
        if (s[i] != '"') {
            ++i;
            ++tokens;
        } else if (i + 1 < s.size() && s[i + 1] == '"') {
            lastPair = i;
            tokensBeforeLastPair = tokens;
            i += 2;
            ++tokens;
        } else {
            return tokens > 0 ? i : std::string_view::npos;
        }
    }
    if (lastPair != std::string_view::npos && tokensBeforeLastPair > 0) return lastPair;
    return std::string_view::npos;
}

std::string Unquote(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        out += field[i];
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
    }
    return out;
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view s) {
    std::vector<std::string> fields;
    std::size_t p = 0;
    while (p < s.size()) {
        if (IsBreak(s[p])) {
            // The empty field: consumes a comma after it, and matches nothing before a line end.
            fields.emplace_back();
            ++p;
            continue;
        }
        if (s[p] == '"') {
            std::size_t end = QuotedEnd(s, p);
            if (end != std::string_view::npos) {
                fields.push_back(Unquote(s.substr(p + 1, end - p - 1)));
                p = end + 1;
                if (p < s.size() && s[p] == ',') ++p;
                continue;
            }
        }
        std::size_t q = p;
        while (q < s.size() && !IsBreak(s[q])) ++q;
        fields.push_back(Unquote(s.substr(p, q - p)));
        p = q;
        if (p < s.size() && s[p] == ',') ++p;
    }
    return fields;
}

CsvGrid::CsvGrid(std::vector<std::vector<std::string>> lines) : lines_(std::move(lines)) {
    for (const auto& l : lines_) width_ = std::max(width_, l.size());
}

const std::vector<std::string>& CsvGrid::line(std::size_t row) const {
    static const std::vector<std::string> none;
    return row < lines_.size() ? lines_[row] : none;
}

const std::string& CsvGrid::cell(std::size_t column, std::size_t row) const {
    static const std::string empty;
    const std::vector<std::string>& fields = line(row);
    return column < fields.size() ? fields[column] : empty;
}

CsvGrid CSVReader::SplitCsvGrid(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t pos = 0;
    while (true) {
        std::size_t end = text.find('\n', pos);
        rows.push_back(SplitCsvLine(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos)));
        rows.back().shrink_to_fit();
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return CsvGrid(std::move(rows));
}

CSVWriter::CSVWriter(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {
    ok_ = static_cast<bool>(out_);
    if (!ok_) Log::Error("CSVWriter: cannot write " + path);
}

std::string CSVWriter::JoinRow(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        const std::string& c = cells[i];
        if (c.find('"') != std::string::npos || c.find(',') != std::string::npos) {
            line += '"';
            for (char ch : c) {
                if (ch == '"') line += '"';
                line += ch;
            }
            line += '"';
        } else {
            line += c;
        }
    }
    return line;
}

void CSVWriter::WriteRow(CSVRow& row) {
    row.LineText = JoinRow(row.cells);
    out_ << row.LineText << '\n';
    out_.flush();
    ok_ = ok_ && static_cast<bool>(out_);
}

}  // namespace vd
