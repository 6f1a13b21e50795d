#pragma once

#include <webkit/webkit.h>

#include <span>
#include <string>
#include <vector>

namespace taviq::shell::gtk {

// The languages of the user's locale, most wanted first, from GLib's names for it ("de_CH.UTF-8",
// "de_CH", "de", "C"): each name without its codeset or modifier, once; the C locale names none.
std::vector<std::string> locale_languages(std::span<const char* const> language_names);

// WebKitGTK leaves spell checking off. It is turned on with the locale's languages that have a
// dictionary installed (WebKit keeps only those it could load); without any, it stays off.
void turn_on_spelling(WebKitWebContext* context);

}  // namespace taviq::shell::gtk
