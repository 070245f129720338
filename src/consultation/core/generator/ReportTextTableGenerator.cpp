// Turns the tab-separated report text table into the constant array that the
// library compiles in. The build fails here, not at run time, when the table
// file has a wrong row count or an empty cell.
//
// Usage: report-text-table-generator <table.tsv> <out.inc> <row count>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string cLiteral(const std::string &text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\' || c == '?') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", unsigned(c));
            out += buffer;
        } else {
            out += char(c);
        }
    }
    out += '"';
    return out;
}

int fail(const std::string &message)
{
    std::fprintf(stderr, "report text table: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return fail("usage: report-text-table-generator <table.tsv> <out.inc> <row count>");
    const long expectedRows = std::strtol(argv[3], nullptr, 10);
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
        return fail(std::string("cannot read ") + argv[1]);

    std::vector<std::vector<std::string>> rows;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            return fail("line " + std::to_string(lineNumber) + " ends with a carriage return");
        std::vector<std::string> cells;
        std::stringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, '\t'))
            cells.push_back(cell);
        if (!line.empty() && line.back() == '\t')
            cells.push_back(std::string());
        if (cells.size() != 3)
            return fail("line " + std::to_string(lineNumber) + " has " + std::to_string(cells.size())
                        + " cells, expected 3");
        for (const std::string &c : cells) {
            if (c.empty())
                return fail("line " + std::to_string(lineNumber) + " has an empty cell");
        }
        rows.push_back(cells);
    }
    if (long(rows.size()) != expectedRows)
        return fail("the table has " + std::to_string(rows.size()) + " rows, expected " + std::to_string(expectedRows));

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << "// Generated from ReportTextTable.tsv by the build; edit the table file.\n";
    for (const auto &row : rows)
        out << "{" << cLiteral(row[0]) << ", " << cLiteral(row[1]) << ", " << cLiteral(row[2]) << "},\n";
    out.close();
    if (!out)
        return fail(std::string("cannot write ") + argv[2]);
    return 0;
}
