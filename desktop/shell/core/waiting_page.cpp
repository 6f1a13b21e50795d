#include "taviq/shell/waiting_page.hpp"

#include <string_view>

namespace taviq::shell {

namespace {

constexpr std::string_view page_key = "/waiting.html";
constexpr std::string_view address_mark = "{{ADDRESS}}";

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> waiting_page(const AssetLookup& assets, const url::Url& address) {
    auto page = assets ? assets(page_key) : std::nullopt;
    if (!page)
        return std::nullopt;
    const std::string href = escaped(address.href());
    for (auto at = page->find(address_mark); at != std::string::npos;
         at = page->find(address_mark, at + href.size()))
        page->replace(at, address_mark.size(), href);
    return page;
}

}  // namespace taviq::shell
