// The page's moves on recorded facts: what the engine, the page's document and the web process
// extension told, in order, and what the program was asked and answered.
#include "gtk/frame_gate/page_moves.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace taviq::shell::gtk {
namespace {

using frames::AddressKind;
using frames::Destination;
using frames::Step;

// The rule below lets the page stay under the first address and refuses the second, so a refusal
// elsewhere comes from the address and a refusal at home from who asked.
constexpr const char* home = "https://a.example/";
constexpr const char* elsewhere = "https://b.example/";

// One question put to the program, without the user's action, which the last test compares by
// itself.
struct Asked {
    std::string target;
    Gesture gesture;
    Initiator initiator;
    friend bool operator==(const Asked&, const Asked&) = default;
};

std::ostream& operator<<(std::ostream& out, const Asked& asked) {
    return out << asked.target << (asked.gesture == Gesture::User ? " by the user" : " by itself")
               << (asked.initiator == Initiator::Page ? " from the page" : " from another origin");
}

// The moments, each with what the class answers where it answers.
struct Click {
    Gesture gesture;
};
struct Over {};
struct Action {
    // The facts go in, and allowed is what navigation_action must return. True with no question
    // recorded means the load went ahead undecided, to be settled at a later moment.
    NavigationFacts facts;
    bool allowed;
};
struct Held {
    std::string address;
};
struct PageRequest {
    std::string address;
    // The extension's word that another origin asked for the move; it can overrule what the
    // action's referer said.
    bool by_another_origin = false;
};
struct Response {
    std::string address;
    // False for a response that belongs to a frame and not to the page.
    bool main;
    bool download;
    bool allowed;
};
using Moment = std::variant<Click, Over, Action, Held, PageRequest, Response>;

NavigationFacts link(std::string address, Gesture gesture = Gesture::User) {
    return {.address = std::move(address), .link_or_form = true, .gesture = gesture};
}
// The referer defaults to the page, which is also what a frame's move looks like when it sends no
// Referer.
NavigationFacts script(std::string address, Initiator referer = Initiator::Page) {
    return {.address = std::move(address), .referer = referer};
}
NavigationFacts redirect(std::string address, Destination destination = Destination::Document) {
    return {.address = std::move(address), .step = Step::Redirect, .destination = destination};
}
NavigationFacts program(std::string address) {
    return {.address = std::move(address), .program_mark = true};
}

// The program's rule, as far as these tests need it: the home origin stays, and a frame of another
// origin moves the page only by the user's action.
bool program_rule(const Navigation& navigation) {
    if (navigation.initiator == Initiator::FrameOfAnotherOrigin && navigation.gesture == Gesture::None)
        return false;
    // The home address ends in a slash, so a longer host name that merely begins the same does not
    // pass.
    return navigation.target.starts_with(home);
}

struct Case {
    const char* name;
    std::vector<Moment> moments;
    std::vector<Asked> asked;
};

// Feeds one moment to the class and checks the answer where there is one. The last branch takes
// Response by elimination, so a new kind of moment needs a branch of its own before it.
void run(PageMoves& moves, const Moment& moment, std::size_t index) {
    SCOPED_TRACE("moment " + std::to_string(index));
    std::visit(
        [&moves](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Click>)
                moves.click_reported(m.gesture);
            else if constexpr (std::is_same_v<M, Over>)
                moves.click_over();
            else if constexpr (std::is_same_v<M, Action>)
                EXPECT_EQ(moves.navigation_action(m.facts), m.allowed) << m.facts.address;
            else if constexpr (std::is_same_v<M, Held>)
                moves.held(m.address);
            else if constexpr (std::is_same_v<M, PageRequest>)
                moves.page_request(m.address, m.by_another_origin);
            else
                EXPECT_EQ(moves.response(m.address, m.main, m.download), m.allowed) << m.address;
        },
        moment);
}

void run_cases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Asked> asked;
        // Records the question before answering it, so refused moves are in the list too.
        // Comparing the whole list afterwards also catches a question asked twice, left out or put
        // in the wrong order.
        PageMoves moves([&asked](const Navigation& navigation) {
            asked.push_back({std::string(navigation.target), navigation.gesture, navigation.initiator});
            return program_rule(navigation);
        });
        for (std::size_t i = 0; i < c.moments.size(); ++i)
            run(moves, c.moments[i], i);
        EXPECT_EQ(asked, c.asked);
    }
}

const std::string away = std::string(elsewhere) + "away";
const std::string there = std::string(home) + "there";
const std::string bounce = std::string(home) + "bounce";

TEST(PageMovesTest, TheDocumentsClickReport) {
    // A reported click lets a matching link be decided at its action. In the first row the program
    // is asked about away with the user's gesture, and the rule refuses it because it is not under
    // home. With Over between the two, the same link passes with nobody asked, since it may be a
    // frame's. One navigation uses the report up, whatever its address.
    run_cases({
        {"a link followed in its click is decided at its action",
         {Click{Gesture::User}, Action{link(away), false}},
         {{away, Gesture::User, Initiator::Page}}},
        {"a submitted form alike",
         {Click{Gesture::User}, Action{link(there), true}},
         {{there, Gesture::User, Initiator::Page}}},
        {"a click the page cancelled is over before a frame's link to the same address",
         {Click{Gesture::User}, Over{}, Action{link(away), true}},
         {}},
        {"forgotten at the next navigation of any address",
         {Click{Gesture::User}, Action{script(there), true}, Action{link(away), true}},
         {}},
        {"a user's click is not a gesture-less link's",
         {Click{Gesture::User}, Action{link(away, Gesture::None), true}},
         {}},
        {"a script's click is followed with or without a gesture",
         {Click{Gesture::None}, Action{link(away, Gesture::None), false}},
         {{away, Gesture::None, Initiator::Page}}},
        {"a script's move in the click's moment is no link",
         {Click{Gesture::User}, Action{script(away), true}},
         {}},
    });
}

TEST(PageMovesTest, TheNavigationAction) {
    // The facts claim a user's gesture, yet the question is put with Gesture::None: no click was
    // reported before it.
    NavigationFacts unreadable{.address = "http://[::1", .readable = false, .gesture = Gesture::User};
    NavigationFacts local{.address = "data:text/html,", .kind = AddressKind::Local};
    // An unreadable or local address is asked about at the action, as no later moment is waited
    // for. In the last row the response passes without a second question, because the load was
    // decided when it started.
    run_cases({
        {"the program's own load", {Action{program(there), true}}, {{there, Gesture::None, Initiator::Page}}},
        {"an address the program cannot read",
         {Action{unreadable, false}},
         {{"http://[::1", Gesture::None, Initiator::Page}}},
        {"a local address", {Action{local, false}}, {{"data:text/html,", Gesture::None, Initiator::Page}}},
        {"a move that may be a frame's goes ahead undecided", {Action{script(away), true}}, {}},
        {"a decided load is not asked about again at its response",
         {Action{program(there), true}, Response{there, true, false, true}},
         {{there, Gesture::None, Initiator::Page}}},
    });
}

TEST(PageMovesTest, ARedirectIsTheMoveItBelongsTo) {
    // A redirect takes over the initiator and gesture of the load it continues, and is asked about
    // anew. In the first row the frame's move to bounce passes undecided, the page request ties it
    // to the page, and the redirect to there is refused although it is at home, because a frame
    // started it without a gesture. In the link's row the click survives, so bounce is allowed,
    // and away is refused for its address.
    run_cases({
        {"a frame's move through a home redirect, with no click",
         {Action{script(bounce, Initiator::FrameOfAnotherOrigin), true}, PageRequest{bounce},
          Action{redirect(there), false}},
         {{there, Gesture::None, Initiator::FrameOfAnotherOrigin}}},
        {"the same, told by the extension, through two redirects",
         {Action{script(bounce), true}, PageRequest{bounce, true}, Action{redirect(bounce + "?2"), false},
          Action{redirect(there), false}},
         {{bounce + "?2", Gesture::None, Initiator::FrameOfAnotherOrigin},
          {there, Gesture::None, Initiator::FrameOfAnotherOrigin}}},
        {"an unmarked redirect is decided at its response as the first request",
         {Action{script(bounce, Initiator::FrameOfAnotherOrigin), true}, PageRequest{bounce},
          Action{redirect(there, Destination::Unmarked), true}, Response{there, true, false, false}},
         {{there, Gesture::None, Initiator::FrameOfAnotherOrigin}}},
        {"the page's own link through a redirect keeps its click",
         {Click{Gesture::User}, Action{link(bounce), true}, PageRequest{bounce}, Action{redirect(away), false}},
         {{bounce, Gesture::User, Initiator::Page}, {away, Gesture::User, Initiator::Page}}},
        {"a frame's redirect is the frame's", {Action{redirect(away, Destination::Frame), true}}, {}},
    });
}

TEST(PageMovesTest, TheExtensionsHeldRequestAndItsWord) {
    // The held move is asked about when it is held, so its response passes without another
    // question. In the second row the referer named the page, but the extension's word wins: the
    // move counts as another origin's and is refused at home.
    run_cases({
        {"a held move is the program's to hand off",
         {Action{script(away), true}, Held{away}, Response{away, true, false, true}},
         {{away, Gesture::None, Initiator::Page}}},
        {"a frame's move sending no Referer, told by the extension",
         {Action{script(there), true}, PageRequest{there, true}, Response{there, true, false, false}},
         {{there, Gesture::None, Initiator::FrameOfAnotherOrigin}}},
    });
}

TEST(PageMovesTest, TheResponse) {
    // In the first row the frame's response settles the load, so the page's response for the same
    // address finds nothing undecided and passes. In the last row the response of the program's
    // load clears what the old page left open: away then passes unasked, though the rule would
    // refuse it.
    run_cases({
        {"a frame's response decides nothing",
         {Action{script(there, Initiator::FrameOfAnotherOrigin), true}, Response{there, false, false, true},
          Response{there, true, false, true}},
         {}},
        {"the page's own response of an undecided move",
         {Action{script(there, Initiator::FrameOfAnotherOrigin), true}, Response{there, true, false, false}},
         {{there, Gesture::None, Initiator::FrameOfAnotherOrigin}}},
        {"a new page forgets the old one's undecided loads",
         {Action{script(away, Initiator::FrameOfAnotherOrigin), true}, Action{program(there), true},
          Response{there, true, false, true}, Response{away, true, false, true}},
         {{there, Gesture::None, Initiator::Page}}},
    });
}

TEST(PageMovesTest, AFullTableStillRefusesAFramesMove) {
    std::vector<Moment> moments{Action{script(there, Initiator::FrameOfAnotherOrigin), true}};
    // The bound is inclusive, so table_limit + 1 loads follow the first one and the table cannot
    // hold them all. The response must still be put to the program as a frame's move without a
    // gesture, which the rule refuses.
    for (std::size_t i = 0; i <= PageMoves::table_limit; ++i)
        moments.emplace_back(Action{script(std::string(elsewhere) + "frame/" + std::to_string(i)), true});
    moments.emplace_back(Response{there, true, false, false});
    run_cases({{"more loads than the table holds",
                moments,
                {{there, Gesture::None, Initiator::FrameOfAnotherOrigin}}}});
}

TEST(PageMovesTest, DownloadsAskWhoStartedTheirLoad) {
    PageMoves moves(program_rule);
    const std::string file = std::string(home) + "file.txt";
    const std::string attachment = std::string(elsewhere) + "attachment";
    // The report has to come before the link's action, or the load would not be tied to the user's
    // click.
    moves.click_reported(Gesture::User);
    EXPECT_TRUE(moves.navigation_action(link(file)));
    EXPECT_TRUE(moves.navigation_action(script(attachment, Initiator::FrameOfAnotherOrigin)));
    EXPECT_TRUE(moves.response(file, true, true));
    EXPECT_TRUE(moves.response(attachment, false, true));
    const auto by_click = moves.starter_of(file);
    ASSERT_TRUE(by_click.has_value());
    EXPECT_EQ(by_click->gesture, Gesture::User);
    const auto by_frame = moves.starter_of(attachment);
    ASSERT_TRUE(by_frame.has_value());
    EXPECT_EQ(by_frame->initiator, Initiator::FrameOfAnotherOrigin);
    // While the table has not overflowed, an unknown address means that no load of the page
    // started the download, so there is no starter to name.
    EXPECT_FALSE(moves.starter_of(std::string(home) + "chosen-in-the-menu").has_value());

    for (std::size_t i = 0; i <= PageMoves::table_limit; ++i)
        moves.navigation_action(script(std::string(elsewhere) + "frame/" + std::to_string(i)));
    // After the overflow an unknown address may be one that was dropped. The answer is then a
    // frame of another origin without a gesture, the starter the program's rule refuses, instead
    // of none.
    const auto lost = moves.starter_of(std::string(home) + "lost");
    ASSERT_TRUE(lost.has_value());
    EXPECT_EQ(lost->initiator, Initiator::FrameOfAnotherOrigin);
    EXPECT_EQ(lost->gesture, Gesture::None);
}

// The user's action of a load's navigation action goes with the load to every later moment, whatever
// action is the latest by then.
TEST(PageMovesTest, TheUsersActionGoesWithItsLoad) {
    std::vector<std::string> asked;
    PageMoves moves([&asked](const Navigation& navigation) {
        asked.push_back(std::string(navigation.target) + " " +
                        std::to_string(static_cast<std::uint64_t>(navigation.action)));
        return program_rule(navigation);
    });
    // Sets the gesture along with the action number, so each load can be followed by its number
    // through the list of questions.
    const auto in = [](NavigationFacts facts, std::uint64_t action) {
        facts.gesture = Gesture::User;
        facts.action = UserAction{action};
        return facts;
    };
    const std::string file = std::string(home) + "file.txt";
    moves.click_reported(Gesture::User);
    EXPECT_FALSE(moves.navigation_action(in(link(away), 3)));  // decided at once
    EXPECT_TRUE(moves.navigation_action(in(script(away + "?held"), 4)));
    moves.held(away + "?held");
    moves.click_reported(Gesture::User);
    EXPECT_TRUE(moves.navigation_action(in(link(bounce), 5)));
    moves.page_request(bounce, false);
    // The redirect arrives with action 9, but the question must carry 5, the action of the link to
    // bounce that began the load.
    EXPECT_FALSE(moves.navigation_action(in(redirect(away + "?redirected"), 9)));
    // Nothing is asked at this action; the question with action 6 comes at the response on the
    // next line.
    EXPECT_TRUE(moves.navigation_action(in(script(file), 6)));
    EXPECT_TRUE(moves.response(file, true, true));
    // The order is that of the questions: 3 at the link's action, 4 when the move is held, 5 at
    // the link and again at its redirect, and 6 at the file's response.
    EXPECT_EQ(asked, (std::vector<std::string>{away + " 3", away + "?held 4", bounce + " 5",
                                               away + "?redirected 5", file + " 6"}));
    const auto starter = moves.starter_of(file);
    ASSERT_TRUE(starter.has_value());
    EXPECT_EQ(starter->action, UserAction{6});
}

}  // namespace
}  // namespace taviq::shell::gtk
