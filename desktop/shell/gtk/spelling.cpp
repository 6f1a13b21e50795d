/*
 * Gives WebKit's spell checker the languages of the user's locale in order of preference, and
 * switches it on only when at least one dictionary was loaded.
 */
#include "gtk/spelling.hpp"

#include <algorithm>
#include <string_view>

namespace taviq::shell::gtk {

std::vector<std::string> locale_languages(std::span<const char* const> language_names) {
    std::vector<std::string> languages;
    for (const char* name : language_names) {
        if (name == nullptr)
            continue;
        std::string_view language(name);
        language = language.substr(0, language.find_first_of(".@"));
        // Tested after the cut, so that "C.UTF-8" is dropped just like "C".
        if (language.empty() || language == "C" || language == "POSIX")
            continue;
        // "de_CH.UTF-8" and "de_CH" both come out as "de_CH"; the first one keeps its place in the
        // order.
        if (std::ranges::find(languages, language) == languages.end())
            languages.emplace_back(language);
    }
    return languages;
}

void turn_on_spelling(WebKitWebContext* context) {
    const char* const* names = g_get_language_names();
    std::size_t count = 0;
    while (names[count] != nullptr)
        ++count;
    const std::vector<std::string> wanted = locale_languages(std::span(names, count));
    if (wanted.empty())
        return;
    // These pointers borrow from the strings in wanted, which must stay unchanged until the call
    // below; the list ends with a null.
    std::vector<const char*> list;
    for (const auto& language : wanted)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(context, list.data());
    const char* const* loaded = webkit_web_context_get_spell_checking_languages(context);
    if (loaded != nullptr && loaded[0] != nullptr)
        webkit_web_context_set_spell_checking_enabled(context, TRUE);
}

}  // namespace taviq::shell::gtk
