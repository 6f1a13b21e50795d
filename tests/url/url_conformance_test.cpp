// The URL layer against the web-platform-tests URL data (the folder named by TAVIQ_WPT_DIR) and our own
// extra cases in the same format (TAVIQ_URL_TEST_DIR). Each row is its own test, named after its file
// and its index there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "json.hpp"
#include "taviq/url/idna.hpp"
#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"

namespace taviq::url::test {
namespace {

struct Row {
    std::string label;  // file and index, e.g. "urltestdata_17"
    Json json;
};

// gtest names the failing row by this.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.label;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool wpt_present() {
    std::error_code error;
    return !env("TAVIQ_WPT_DIR").empty() && std::filesystem::is_directory(env("TAVIQ_WPT_DIR"), error);
}

// Problems met while loading data; the Data test reports them, so that unreadable data fails.
std::vector<std::string>& load_errors() {
    static std::vector<std::string> errors;
    return errors;
}

std::optional<Json> load(const std::string& path) {
    auto json = read_json_file(path);
    if (!json) {
        load_errors().push_back(json.error());
        return std::nullopt;
    }
    if (json->array() == nullptr) {
        load_errors().push_back(path + ": not a JSON array");
        return std::nullopt;
    }
    return std::move(*json);
}

// The object rows of an array file; strings in it are comments.
std::vector<Row> rows_of(const std::optional<Json>& json, const std::string& prefix) {
    std::vector<Row> rows;
    if (!json)
        return rows;
    const std::vector<Json>& items = *json->array();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == Json::Kind::Object)
            rows.push_back({prefix + "_" + std::to_string(i), items[i]});
    }
    if (rows.empty())
        load_errors().push_back(prefix + ": no cases");
    return rows;
}

std::vector<Row> wpt_rows(const std::string& file, const std::string& prefix) {
    if (!wpt_present())
        return {};
    return rows_of(load(env("TAVIQ_WPT_DIR") + "/" + file), prefix);
}

std::vector<Row> extra_rows() {
    return rows_of(load(env("TAVIQ_URL_TEST_DIR") + "/extra_cases.json"), "extra");
}

std::vector<Row> setter_rows(const std::string& attribute) {
    if (!wpt_present())
        return {};
    auto json = read_json_file(env("TAVIQ_WPT_DIR") + "/setters_tests.json");
    if (!json) {
        load_errors().push_back(json.error());
        return {};
    }
    const Json* cases = json->find(attribute);
    if (cases == nullptr || cases->array() == nullptr) {
        load_errors().push_back("setters_tests.json: no \"" + attribute + "\" cases");
        return {};
    }
    return rows_of(*cases, "setters_" + attribute);
}

std::string text(const Row& row, std::string_view key) {
    const Json* value = row.json.find(key);
    return value != nullptr && value->string() != nullptr ? *value->string() : std::string();
}

bool is_true(const Json* value) {
    return value != nullptr && value->is_true();
}

// The URL API's attribute of that name.
std::optional<std::string> attribute(const Url& url, std::string_view key) {
    if (key == "href")
        return url.href();
    if (key == "origin")
        return origin_of(url).serialize();
    if (key == "protocol")
        return url.protocol();
    if (key == "username")
        return std::string(url.username());
    if (key == "password")
        return std::string(url.password());
    if (key == "host")
        return url.host_text();
    if (key == "hostname")
        return url.hostname();
    if (key == "port")
        return url.port_text();
    if (key == "pathname")
        return url.pathname();
    if (key == "search")
        return url.search();
    if (key == "hash")
        return url.hash();
    return std::nullopt;
}

constexpr std::string_view attributes[] = {"href",     "origin", "protocol", "username", "password", "host",
                                           "hostname", "port",   "pathname", "search",   "hash"};

// Where the expected attributes differ from the URL's, one line each.
std::vector<std::string> differences(const Url& url, const Json& expected) {
    std::vector<std::string> out;
    for (std::string_view key : attributes) {
        const Json* want = expected.find(key);
        if (want == nullptr || want->string() == nullptr)
            continue;
        std::string got = *attribute(url, key);
        if (got != *want->string())
            out.push_back(std::string(key) + ": got \"" + got + "\", expected \"" + *want->string() + "\"");
    }
    return out;
}

// Reports the row's differences as failures.
void report(const std::vector<std::string>& problems) {
    for (const auto& problem : problems)
        ADD_FAILURE() << problem;
}

std::string describe(const Row& row) {
    return "input \"" + text(row, "input") + "\"" +
           (row.json.find("base") && !row.json.find("base")->is_null() ? ", base \"" + text(row, "base") + "\""
                                                                       : "");
}

struct RowName {
    std::string operator()(const testing::TestParamInfo<Row>& info) const { return info.param.label; }
};

TEST(Data, Loads) {
    // Loading happens when the row tests are registered; this reports how it went.
    for (const auto& error : load_errors())
        ADD_FAILURE() << error;
    if (!wpt_present())
        GTEST_SKIP() << "the web-platform-tests URL data folder is absent (TAVIQ_WPT_DIR=\""
                     << env("TAVIQ_WPT_DIR") << "\"): conformance suites not run";
}

// Every row runs through ICU's UTS #46, which Windows provides as icu.dll: where it cannot be loaded the URL
// layer falls back to IdnToAscii, and the rows would test that instead.
TEST(Data, ConvertsHostsWithIcu) {
    EXPECT_EQ(idna_library(), IdnaLibrary::Icu) << "icu.dll is missing or lacks the UTS #46 functions";
}

// urltestdata.json and extra_cases.json: parse input against base, compare every attribute or the failure.
class Parsing : public testing::TestWithParam<Row> {};

TEST_P(Parsing, MatchesExpected) {
    const Row& row = GetParam();
    SCOPED_TRACE(describe(row));
    const std::string input = text(row, "input");
    std::optional<Url> base;
    if (const Json* base_text = row.json.find("base"); base_text != nullptr && !base_text->is_null()) {
        auto parsed = parse(text(row, "base"));
        if (!parsed) {
            EXPECT_TRUE(is_true(row.json.find("failure"))) << "the base does not parse";
            return;
        }
        base = std::move(*parsed);
    }
    auto url = parse(input, base ? &*base : nullptr);
    if (is_true(row.json.find("failure"))) {
        if (url) {
            report({"parsed as \"" + url->href() + "\", expected failure"});
        } else if (row.json.find("error") != nullptr) {
            EXPECT_EQ(name(url.error()), text(row, "error"));
        }
        return;
    }
    if (!url) {
        report({std::string("failed with ") + std::string(name(url.error())) + ", expected \"" +
                text(row, "href") + "\""});
        return;
    }
    report(differences(*url, row.json));
}

INSTANTIATE_TEST_SUITE_P(Wpt, Parsing, testing::ValuesIn(wpt_rows("urltestdata.json", "urltestdata")),
                         RowName());
INSTANTIATE_TEST_SUITE_P(Ours, Parsing, testing::ValuesIn(extra_rows()), RowName());

// setters_tests.json, the "search" cases: the query setter.
class SearchSetter : public testing::TestWithParam<Row> {};

TEST_P(SearchSetter, MatchesExpected) {
    const Row& row = GetParam();
    SCOPED_TRACE("href \"" + text(row, "href") + "\", new value \"" + text(row, "new_value") + "\"");
    auto url = parse(text(row, "href"));
    ASSERT_TRUE(url) << "the href does not parse";
    url->set_search(text(row, "new_value"));
    for (const auto& problem : differences(*url, *row.json.find("expected")))
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Wpt, SearchSetter, testing::ValuesIn(setter_rows("search")), RowName());

// toascii.json and IdnaTestV2.json: a host through the whole parser, as "https://HOST/x".
// The hosts listed in idna_expected_failures.json, with the reason each fails.
std::map<std::string, std::string>& idna_expected_failures() {
    static std::map<std::string, std::string> reasons;
    return reasons;
}

std::vector<Row> idna_rows() {
    auto listed = load(env("TAVIQ_URL_TEST_DIR") + "/idna_expected_failures.json");
    for (const Row& row : rows_of(listed, "idna_expected_failures"))
        idna_expected_failures()[text(row, "input")] = text(row, "reason");
    return wpt_rows("IdnaTestV2.json", "IdnaTestV2");
}

class DomainToAscii : public testing::TestWithParam<Row> {};

TEST_P(DomainToAscii, MatchesExpected) {
    const Row& row = GetParam();
    const std::string input = text(row, "input");
    SCOPED_TRACE("host \"" + input + "\"" +
                 (row.json.find("comment") ? " (" + text(row, "comment") + ")" : ""));
    // An empty host cannot be given through a URL.
    if (input.empty())
        GTEST_SKIP() << "empty input";
    const Json* output = row.json.find("output");
    auto url = parse("https://" + input + "/x");
    std::vector<std::string> problems;
    if (output == nullptr || output->is_null()) {
        if (url)
            problems.push_back("parsed as \"" + url->href() + "\", expected failure");
    } else if (!url) {
        problems.push_back(std::string("failed with ") + std::string(name(url.error())) + ", expected \"" +
                           *output->string() + "\"");
    } else {
        Json expected;
        expected.kind = Json::Kind::Object;
        expected.members = {{"host", *output},
                            {"hostname", *output},
                            {"pathname", Json::of("/x")},
                            {"href", Json::of("https://" + *output->string() + "/x")}};
        problems = differences(*url, expected);
    }
    if (auto listed = idna_expected_failures().find(input); listed != idna_expected_failures().end()) {
        EXPECT_FALSE(problems.empty()) << "listed as an expected failure but passes: remove it from the list";
        GTEST_SKIP() << "expected failure: " << listed->second;
    }
    report(problems);
}

INSTANTIATE_TEST_SUITE_P(Wpt, DomainToAscii, testing::ValuesIn(wpt_rows("toascii.json", "toascii")), RowName());
INSTANTIATE_TEST_SUITE_P(Idna, DomainToAscii, testing::ValuesIn(idna_rows()), RowName());

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Parsing);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SearchSetter);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DomainToAscii);

}  // namespace
}  // namespace taviq::url::test
