#include "gtk/spelling.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviq::shell::gtk {
namespace {

TEST(SpellingTest, TheLocalesLanguagesInTheOrderTheUserWantsThem) {
    struct Case {
        const char* name;
        std::vector<const char*> names;
        std::vector<std::string> languages;
    } cases[] = {
        {"one locale with its codeset", {"en_US.UTF-8", "en_US", "en.UTF-8", "en", "C"}, {"en_US", "en"}},
        {"a modifier", {"de_DE.UTF-8@euro", "de_DE@euro", "de_DE", "de@euro", "de", "C"}, {"de_DE", "de"}},
        {"several languages", {"fr_CH", "fr", "de_CH", "de", "C"}, {"fr_CH", "fr", "de_CH", "de"}},
        {"the C locale names none", {"C.UTF-8", "C", "POSIX"}, {}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(locale_languages(c.names), c.languages) << c.name;
}

}  // namespace
}  // namespace taviq::shell::gtk
