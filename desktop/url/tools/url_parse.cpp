// url-parse: reads lines "input[TAB base]" from standard input and writes, for each, one JSON object
// with the URL API's view of the parsed URL, or {"failure":true}.

#include <iostream>
#include <string>

#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"

namespace {

void write_json_string(std::string& out, std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // As unsigned char, bytes from 0x80 up stay out of the control-character branch even where
        // char is signed, and are copied unchanged.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string describe(std::string_view line) {
    std::string_view input = line;
    std::optional<taviq::url::Url> base;
    // The first tab splits the line, so the input cannot hold one; a later tab goes to the parser
    // as part of the base.
    if (auto tab = line.find('\t'); tab != std::string_view::npos) {
        input = line.substr(0, tab);
        // A base that does not parse fails the line, even if the input would parse alone.
        auto parsed_base = taviq::url::parse(line.substr(tab + 1));
        if (!parsed_base)
            return R"({"failure":true})";
        base = std::move(*parsed_base);
    }
    auto url = taviq::url::parse(input, base ? &*base : nullptr);
    if (!url)
        return R"({"failure":true})";
    const std::pair<const char*, std::string> fields[] = {
        {"href", url->href()},
        {"origin", taviq::url::origin_of(*url).serialize()},
        {"protocol", url->protocol()},
        {"username", std::string(url->username())},
        {"password", std::string(url->password())},
        {"host", url->host_text()},
        {"hostname", url->hostname()},
        {"port", url->port_text()},
        {"pathname", url->pathname()},
        {"search", url->search()},
        {"hash", url->hash()},
    };
    std::string out = "{";
    for (const auto& [key, value] : fields) {
        // Before the first field out holds just the opening brace, so that field gets no comma.
        if (out.size() > 1)
            out += ',';
        write_json_string(out, key);
        out += ':';
        write_json_string(out, value);
    }
    out += '}';
    return out;
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    // An empty line is described too, so output lines match input lines one to one.
    while (std::getline(std::cin, line))
        std::cout << describe(line) << '\n';
    // Lines that fail to parse do not change the exit status; the state of cout decides it.
    return std::cout.good() ? 0 : 1;
}
