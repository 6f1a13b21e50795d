#include "win32/webview2/environment_options.hpp"

#include <utility>

#include "win32/webview2/co_task_string.hpp"
#include "win32/webview2/com_object.hpp"
#include "win32/webview2/runtime_discovery.hpp"

namespace taviq::shell::win32 {

namespace {

class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
public:
    explicit EnvironmentOptions(std::wstring browser_arguments)
        : browser_arguments_(std::move(browser_arguments)), target_version_(minimum_runtime_version) {}

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
        return copy_out(browser_arguments_, value);
    }
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override {
        return store(browser_arguments_, value);
    }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return copy_out(language_, value); }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override { return store(language_, value); }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
        return copy_out(target_version_, value);
    }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
        return store(target_version_, value);
    }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
        if (!allow)
            return E_POINTER;
        *allow = single_sign_on_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override {
        single_sign_on_ = allow;
        return S_OK;
    }

private:
    // The runtime frees what a getter hands out, so each call gets a copy of its own; an unset text is null.
    static HRESULT copy_out(const std::wstring& text, LPWSTR* value) {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        if (text.empty())
            return S_OK;
        *value = co_task_copy(text);
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT store(std::wstring& text, LPCWSTR value) {
        text = value ? value : L"";
        return S_OK;
    }

    std::wstring browser_arguments_;
    std::wstring language_;
    std::wstring target_version_;
    BOOL single_sign_on_ = FALSE;
};

}  // namespace

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(std::wstring additional_browser_arguments) {
    return ComPtr<ICoreWebView2EnvironmentOptions>::adopt(
        new EnvironmentOptions(std::move(additional_browser_arguments)));
}

}  // namespace taviq::shell::win32
