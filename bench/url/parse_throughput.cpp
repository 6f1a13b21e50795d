// Times parse-and-href over a corpus file of lines "input[TAB base]", the way url_bench.mjs times the
// same corpus in Node.js: the whole file in memory, one warm-up pass, then passes for at least a second.
// Prints one JSON object: addresses, input bytes, the bytes of all hrefs, ns per address and MB/s.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "taviq/url/url.hpp"

namespace {

struct Line {
    std::string input;
    std::string base;
    bool has_base = false;
};

std::size_t run_pass(const std::vector<Line>& lines) {
    std::size_t total = 0;
    for (const Line& line : lines) {
        if (line.has_base) {
            auto base = taviq::url::parse(line.base);
            if (!base)
                continue;
            if (auto url = taviq::url::parse(line.input, &*base))
                total += url->href().size();
        } else if (auto url = taviq::url::parse(line.input)) {
            total += url->href().size();
        }
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: url-parse-throughput CORPUS\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<Line> lines;
    std::size_t bytes = 0;
    for (std::string text; std::getline(file, text);) {
        Line line;
        if (auto tab = text.find('\t'); tab != std::string::npos) {
            line.input = text.substr(0, tab);
            line.base = text.substr(tab + 1);
            line.has_base = true;
        } else {
            line.input = text;
        }
        bytes += line.input.size();
        lines.push_back(std::move(line));
    }
    if (lines.empty()) {
        std::cerr << "empty corpus\n";
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const std::size_t href_bytes = run_pass(lines);
    std::size_t checksum = 0;
    std::size_t passes = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    do {
        checksum += run_pass(lines);
        ++passes;
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::seconds(1));

    const double ns =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    const double addresses = static_cast<double>(lines.size() * passes);
    std::printf(
        "{\"addresses\":%zu,\"bytes\":%zu,\"href_bytes\":%zu,\"ns_per_address\":%.1f,\"mb_per_s\":%.2f,"
        "\"checksum\":%zu}\n",
        lines.size(), bytes, href_bytes, ns / addresses, static_cast<double>(bytes * passes) / ns * 1e3,
        checksum);
    return 0;
}
