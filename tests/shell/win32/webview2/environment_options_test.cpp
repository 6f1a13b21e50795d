/*
 * Checks the COM object that carries the program's WebView2 environment options, calling it
 * through its interface as the runtime would. The tests cover three contracts: which interfaces it
 * answers and how it counts references, who owns the strings it hands out, and that put values
 * come back from the getters. Output variables start at a value the call must change, so a getter
 * that returns S_OK without writing fails the test.
 */
#include "win32/webview2/environment_options.hpp"

#include <gtest/gtest.h>

#include <string>

#include "win32/handles.hpp"

using namespace taviq::shell::win32;

namespace {

// ICoreWebView2EnvironmentOptions2, which the runtime may ask for and this object does not implement.
constexpr IID options2{0xff85c98a, 0x1ba7, 0x4a6b, {0x90, 0xc8, 0x2b, 0x75, 0x2c, 0x89, 0xe9, 0xe2}};

// Takes over the text, copies it and frees it on return, so a pointer may be passed here just
// once. A null becomes "(null)", which keeps it apart from an empty string.
std::wstring take(LPWSTR text) {
    const CoTaskString owned(text);
    return owned ? owned.get() : L"(null)";
}

TEST(EnvironmentOptions, AnswersItsOwnInterfacesAndNoOther) {
    auto options = make_environment_options(L"--a");
    void* object = nullptr;
    ASSERT_EQ(options->QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(object, static_cast<IUnknown*>(options.get()));
    // Gives back the first query's reference before the next query overwrites the pointer; the
    // count is 1 again.
    static_cast<IUnknown*>(object)->Release();
    ASSERT_EQ(options->QueryInterface(ICoreWebView2EnvironmentOptions::iid, &object), S_OK);
    EXPECT_EQ(object, options.get());
    // The two queries each added a reference: one more and one less leaves the object alive.
    EXPECT_EQ(options->AddRef(), 3u);
    // The count runs 1 from the making, 2 with the second query, 3 with AddRef and back to 2 here;
    // the Release below leaves the one that options owns.
    EXPECT_EQ(options->Release(), 2u);
    static_cast<IUnknown*>(object)->Release();

    // COM asks that a failed query null its output, which a pointer that was null already could
    // not show.
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(options->QueryInterface(options2, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(options->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(EnvironmentOptions, HandsOutAFreshCopyOfEachTextPerCall) {
    const std::wstring arguments =
        L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
        L"--autoplay-policy=no-user-gesture-required";
    auto options = make_environment_options(arguments);
    LPWSTR first = nullptr;
    LPWSTR second = nullptr;
    ASSERT_EQ(options->get_AdditionalBrowserArguments(&first), S_OK);
    ASSERT_EQ(options->get_AdditionalBrowserArguments(&second), S_OK);
    ASSERT_NE(first, nullptr);
    // Both copies are still allocated here, so equal pointers could only mean shared memory, which
    // the two calls to take would then free twice.
    EXPECT_NE(first, second);
    EXPECT_EQ(take(first), arguments);
    EXPECT_EQ(take(second), arguments);

    LPWSTR text = nullptr;
    ASSERT_EQ(options->get_TargetCompatibleBrowserVersion(&text), S_OK);
    EXPECT_EQ(take(text), L"86.0.616.0");
    text = reinterpret_cast<LPWSTR>(1);
    ASSERT_EQ(options->get_Language(&text), S_OK);
    EXPECT_EQ(text, nullptr);  // the system's language
    BOOL single_sign_on = TRUE;
    ASSERT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(&single_sign_on), S_OK);
    EXPECT_FALSE(single_sign_on);
    EXPECT_EQ(options->get_Language(nullptr), E_POINTER);
}

TEST(EnvironmentOptions, ReadsBackWhatWasPut) {
    auto options = make_environment_options(L"");
    LPWSTR text = reinterpret_cast<LPWSTR>(1);
    ASSERT_EQ(options->get_AdditionalBrowserArguments(&text), S_OK);
    // Empty arguments are reported as null, not as an empty string.
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(options->put_Language(L"de-CH"), S_OK);
    ASSERT_EQ(options->get_Language(&text), S_OK);
    EXPECT_EQ(take(text), L"de-CH");
    ASSERT_EQ(options->put_AllowSingleSignOnUsingOSPrimaryAccount(TRUE), S_OK);
    BOOL single_sign_on = FALSE;
    ASSERT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(&single_sign_on), S_OK);
    EXPECT_TRUE(single_sign_on);
}

}  // namespace
