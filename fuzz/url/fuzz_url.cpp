// Parses arbitrary bytes as a URL, alone and against a fixed base, and checks that what comes out is
// stable: the href parses again to the same href, and the origin serialises the same way twice. Where
// the fast path for common addresses takes the input, the state machine must make the same URL of it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "parser.hpp"
#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"
#include "url_record.hpp"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void check(const taviq::url::Url& url) {
    const std::string href = url.href();
    auto again = taviq::url::parse(href);
    require(again.has_value());
    require(again->href() == href);
    require(taviq::url::origin_of(url).serialize() == taviq::url::origin_of(url).serialize());
    require(taviq::url::origin_of(*again).serialize() == taviq::url::origin_of(url).serialize());
    // The URL API's attributes put back together give the href.
    const std::string username(url.username());
    const std::string password(url.password());
    std::string rebuilt = url.protocol();
    if (url.host())
        rebuilt += "//";
    if (!username.empty() || !password.empty())
        rebuilt += username + (password.empty() ? "" : ":" + password) + "@";
    rebuilt += url.host_text();
    if (!url.host() && !url.has_opaque_path() && url.pathname().starts_with("//"))
        rebuilt += "/.";
    rebuilt += url.pathname();
    if (auto query = url.query())
        rebuilt += "?" + std::string(*query);
    if (auto fragment = url.fragment())
        rebuilt += "#" + std::string(*fragment);
    require(rebuilt == href);
    // The components read back from the serialization are the ones it was made of.
    if (auto host = url.host())
        require(host->serialize() == url.hostname());
    // As a base, the URL is taken apart into the same components.
    require(taviq::url::serialize_record(taviq::url::UrlWriter::record_of(url)) == url);
    require(url.serialize(true) + (url.fragment() ? "#" + std::string(*url.fragment()) : "") == href);
}

void check_fast_path(std::string_view input, const taviq::url::Url& base) {
    taviq::url::Url fast;
    if (!taviq::url::parse_common_shape(input, fast))
        return;
    auto alone = taviq::url::run_state_machine(input, nullptr);
    auto with_base = taviq::url::run_state_machine(input, &base);
    require(alone && *alone == fast);
    require(with_base && *with_base == fast);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const taviq::url::Url base = *taviq::url::parse("https://user:pw@orenvaltis.com:8443/some/page?x#y");
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    check_fast_path(input, base);
    if (auto url = taviq::url::parse(input))
        check(*url);
    if (auto url = taviq::url::parse(input, &base)) {
        check(*url);
        // The query setter keeps the URL stable too.
        url->set_search(input.substr(0, input.size() / 2));
        check(*url);
    }
    return 0;
}
