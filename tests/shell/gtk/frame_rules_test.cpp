/*
 * Checks the rules that sort page loads from frame loads and say when a navigation can be decided.
 * They are functions of recorded facts: who started a load, its address, whether it is a first
 * request or a redirect, and what it is for. From these follow the moment of decision, whether a
 * document request is held or sent, and whether another origin asked for the move. The last test
 * covers the address form that carries a held target.
 */
#include "gtk/frame_gate/frame_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace taviq::shell::gtk::frames {
namespace {

TEST(FrameRulesTest, DecisionMoment) {
    using enum StartedBy;
    using enum AddressKind;
    // A network address the page started waits for its request, because at the action it may still
    // be a frame's. The exceptions are settled at once: the program's load, a move the page's
    // document told of, a local address, and a redirect marked as the page's document.
    struct Case {
        const char* name;
        ActionFacts facts;
        Moment moment;
    } cases[] = {
        {"the program's load", {Program, Network, Step::First, Destination::Unmarked}, Moment::Now},
        {"a link or form the page's document told of",
         {PageDocument, Network, Step::First, Destination::Unmarked},
         Moment::Now},
        {"a local address", {Page, Local, Step::First, Destination::Unmarked}, Moment::Now},
        {"the page's link or script", {Page, Network, Step::First, Destination::Unmarked}, Moment::Request},
        {"a redirect of the page's document",
         {Page, Network, Step::Redirect, Destination::Document},
         Moment::Now},
        {"a redirect of a frame", {Page, Network, Step::Redirect, Destination::Frame}, Moment::Request},
        {"an unmarked redirect", {Page, Network, Step::Redirect, Destination::Unmarked}, Moment::Request},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decision_moment(c.facts), c.moment) << c.name;
    }
    // A blob address counts as network although it names no host in its scheme part, while a data
    // address is local.
    EXPECT_EQ(address_kind(*url::parse_address("blob:https://a.example/1")), AddressKind::Network);
    EXPECT_EQ(address_kind(*url::parse_address("data:text/html,")), AddressKind::Local);
    EXPECT_EQ(destination("iframe"), Destination::Frame);
}

TEST(FrameRulesTest, PageDocument) {
    // A mark decides by itself: the marked frame has the page's own address and is still no page.
    // Without a mark, the page's address is compared with the request's or, on a redirect, with
    // the address that led there: c.example counts because b.example, which it came from, is the
    // page's.
    struct Case {
        const char* name;
        RequestFacts facts;
        bool page;
    } cases[] = {
        {"marked document", {"document", "https://b.example/", nullptr, "https://a.example/"}, true},
        {"marked frame", {"iframe", "https://a.example/", nullptr, "https://a.example/"}, false},
        {"unmarked, the page's new address",
         {nullptr, "http://b.example/", nullptr, "http://b.example/"},
         true},
        {"unmarked, a frame's", {nullptr, "http://b.example/", nullptr, "http://a.example/"}, false},
        {"unmarked redirect of the page",
         {nullptr, "http://c.example/", "http://b.example/", "http://b.example/"},
         true},
        {"no page address", {nullptr, "http://b.example/", nullptr, nullptr}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_page_document(c.facts), c.page) << c.name;
    }
}

TEST(FrameRulesTest, GateDocumentRequest) {
    struct Case {
        const char* name;
        const char* target;
        const char* home;  // an address on the home origin, or none for an opaque one
        Step step;
        Gate gate;
    } cases[] = {
        {"the home origin", "https://a.example/next", "https://a.example/", Step::First, Gate::Send},
        {"its default port written out", "https://a.example:443/", "https://a.example/", Step::First,
         Gate::Send},
        {"another origin", "https://b.example/", "https://a.example/", Step::First, Gate::Hold},
        {"another port", "https://a.example:8443/", "https://a.example/", Step::First, Gate::Hold},
        {"another scheme", "http://a.example/", "https://a.example/", Step::First, Gate::Hold},
        {"an opaque home origin", "https://a.example/", nullptr, Step::First, Gate::Hold},
        {"a redirect", "https://b.example/", "https://a.example/", Step::Redirect, Gate::Send},
        {"a data document", "data:text/html,", "https://a.example/", Step::First, Gate::Send},
    };
    for (const auto& c : cases) {
        const auto home = url::parse_address(c.home);
        // Origins are compared, not text, so port 443 written out on https is still home while
        // 8443 is not. A redirect or a data document is sent even though it is not on the home
        // origin.
        const DocumentRequest request{url::parse_address(c.target),
                                      home ? std::optional(url::origin_of(*home)) : std::nullopt, c.step};
        EXPECT_EQ(gate_document_request(request), c.gate) << c.name;
    }
}

TEST(FrameRulesTest, FetchSiteTellsAMoveAskedByAnotherOrigin) {
    // A header that was not sent counts as no other origin, but a value that is not known counts
    // as one, and same-site is not enough to be the same origin.
    struct Case {
        const char* header;
        bool another;
    } cases[] = {{"same-origin", false}, {"none", false},      {nullptr, false},
                 {"same-site", true},    {"cross-site", true}, {"something new", true}};
    for (const auto& c : cases)
        EXPECT_EQ(asked_by_another_origin(fetch_site(c.header)), c.another)
            << (c.header ? c.header : "none sent");
}

TEST(FrameRulesTest, HeldAddressCarriesTheTargetOnlyWithTheToken) {
    // Holds a space, an escape, a separator, bytes beyond ASCII and a fragment, all of which must
    // come back unchanged. %41 must not return as A, so the percent sign has to be encoded as
    // well.
    const std::string target = "https://b.example/a path?q=%41&x=\xC3\xA9#f";
    const std::string held = held_address("token", target);
    EXPECT_TRUE(held.starts_with("taviq-held:token:"));
    EXPECT_EQ(held_target("token", held), target);
    EXPECT_EQ(held_target("other", held), std::nullopt);
    EXPECT_EQ(held_target("", held_address("", target)), std::nullopt);
    // An escape cut short, or one with digits that are not hexadecimal, makes the whole address
    // unreadable; no partial target is given.
    EXPECT_EQ(held_target("token", "taviq-held:token:%4"), std::nullopt);
    EXPECT_EQ(held_target("token", "taviq-held:token:a%zz"), std::nullopt);
}

}  // namespace
}  // namespace taviq::shell::gtk::frames
