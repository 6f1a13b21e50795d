/*
 * Default implementations for the COM objects of a fake WebView2 runtime used in tests: each class
 * derives from ComObject over one WebView2 interface and answers its methods with E_NOTIMPL. The
 * concrete test objects derive from these classes and replace just the calls the program makes, so
 * a call nobody planned for comes back as a failed HRESULT. No class here holds data, writes
 * through an out parameter or invokes a handler, so there is no shared state and no required call
 * order. The classes don't refer to one another; linking an environment to its controller, or an
 * event to its arguments, is left to the overriding objects.
 */
#pragma once

// Every method of the interfaces the stand-in runtime implements, answering E_NOTIMPL; the stand-in's
// objects override the ones the program calls.

#include "win32/webview2/com_object.hpp"
#include "win32/webview2/core_web_view2.hpp"

namespace taviq::stand_in {

using namespace taviq::shell::win32;

// Base for the object from which a program obtains its controller. The IUnknown methods are not
// declared in this class or the ones below, so reference counting and QueryInterface have to come
// from ComObject or from a derived class. Because a class with an unimplemented pure virtual can't
// be instantiated, giving each interface method a body here is what lets a derived object define
// only a few of them.
class EnvironmentStub : public ComObject<ICoreWebView2Environment> {
public:
    // The failure is returned synchronously and the completed handler is never invoked. A caller
    // that ignores the HRESULT and waits for the callback would wait forever. An override that
    // returns success takes on the duty of calling the handler, and needs its own reference to it
    // if the call happens after this method returns.
    HRESULT STDMETHODCALLTYPE
    CreateCoreWebView2Controller(HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*) override {
        return E_NOTIMPL;
    }
    // The parameters are left unnamed because nothing reads them. The stream is neither read nor
    // referenced, and the response pointer is not written, so a caller may use its out variable
    // only after checking the HRESULT.
    HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream*, int, LPCWSTR, LPCWSTR,
                                                        ICoreWebView2WebResourceResponse**) override {
        return E_NOTIMPL;
    }
    // Strings returned through LPWSTR* in WebView2 are owned by the caller, who frees them with
    // CoTaskMemFree. An override must therefore allocate the text with CoTaskMemAlloc or a helper
    // built on it; handing out a literal or a pointer into a std::wstring would corrupt the heap
    // when the caller frees it.
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR*) override { return E_NOTIMPL; }
    // This pattern repeats for the add_ methods below: the handler gets no AddRef and the token is
    // not filled in. An override has to do both, since the caller may drop its own reference right
    // after registering and later passes the token back to remove_.
    HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(
        ICoreWebView2NewBrowserVersionAvailableEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    // The token arrives by value and is not examined, so an unknown token and a valid one get the
    // same failure. A derived class that overrides the add_ method should override this one too;
    // otherwise its handler can't be unregistered and stays referenced.
    HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
};

// Base for the object that ties a web view to its host window. The override keyword on each method
// matters when the SDK header changes: a signature that no longer matches the interface stops the
// build here, instead of quietly adding an unrelated overload.
class ControllerStub : public ComObject<ICoreWebView2Controller> {
public:
    // Flags cross this interface as BOOL, a four-byte int, not as C++ bool. An override declared
    // with bool* would not match the virtual function and would be rejected by the compiler.
    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT*) override { return E_NOTIMPL; }
    // The rectangle is passed by value and dropped, so get_Bounds can't report it afterwards. A
    // test that checks layout needs a derived object that stores the rectangle here.
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(ICoreWebView2ZoomFactorChangedEventHandler*,
                                                    EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken) override { return E_NOTIMPL; }
    // Does not forward to put_Bounds or put_ZoomFactor. A derived object that records sizes
    // through those two sees nothing when the program uses this combined call, unless it overrides
    // this method as well.
    HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT, double) override { return E_NOTIMPL; }
    // No focus change is simulated: neither the GotFocus nor the MoveFocusRequested handlers are
    // called as a result.
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler*,
                                                     EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler*,
                                           EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler*,
                                            EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken) override { return E_NOTIMPL; }
    // Registration fails like the other events, so a keyboard shortcut test needs an override that
    // keeps the handler and later invokes it with an arguments object of its own.
    HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler*,
                                                        EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return E_NOTIMPL; }
    // Even shutdown reports failure. Nothing is released here, as this class owns nothing; a
    // derived object that holds handlers or a web view can use its override to drop them and so
    // break reference cycles between itself and the program.
    HRESULT STDMETHODCALLTYPE Close() override { return E_NOTIMPL; }
    // The step from the controller to the web view. With the failure left in place a program gets
    // a controller but no page object. An override hands out a counted reference, so it must
    // AddRef before returning the pointer, because the caller will Release it.
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2**) override { return E_NOTIMPL; }
};

// ICoreWebView2 with the newer interfaces that extend it, on one object.
class WebViewStub : public ComObject<ICoreWebView2_24> {
public:
    // Deriving from the newest interface in the chain covers the older ones, since each numbered
    // ICoreWebView2 interface inherits from the one before it. The single vtable therefore serves
    // a caller holding any of them. Slot order is fixed by the interface declarations, so
    // reordering the methods in this class changes nothing for callers. This first group, down to
    // remove_WindowCloseRequested, belongs to the original ICoreWebView2.
    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR*) override { return E_NOTIMPL; }
    // A navigation started here raises no events: NavigationStarting, ContentLoading and
    // NavigationCompleted are separate registrations, and nothing in this class connects them. An
    // override that imitates a page load has to invoke the stored handlers itself, in the order
    // the program relies on.
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler*,
                                                     EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler*,
                                                 EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler*,
                                                EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler*,
                                                 EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler*,
                                                      EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken) override { return E_NOTIMPL; }
    // Frame navigations reuse the handler interface types of the top-level events, so one handler
    // object can be registered for both. An override must keep the two lists apart, as the
    // handler's type doesn't tell which event it was registered for.
    HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler*,
                                                          EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(ICoreWebView2NavigationCompletedEventHandler*,
                                                           EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(ICoreWebView2ScriptDialogOpeningEventHandler*,
                                                      EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler*,
                                                      EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler*,
                                                EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken) override { return E_NOTIMPL; }
    // The script identifier is delivered through the completed handler and not through an out
    // parameter. With no callback, the caller never receives the id that
    // RemoveScriptToExecuteOnDocumentCreated expects.
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR) override { return E_NOTIMPL; }
    // No script is run and no result is produced. In the real API the result reaches the handler
    // as JSON text, so an override that fakes a string result must include its quotes: the script
    // value ok is delivered as "ok", four characters long.
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR, ICoreWebView2ExecuteScriptCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,
                                             ICoreWebView2CapturePreviewCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Reload() override { return E_NOTIMPL; }
    // The two posting methods are independent. A derived object that captures outgoing messages
    // from only one of them still answers E_NOTIMPL for the other.
    HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR) override { return E_NOTIMPL; }
    // The channel from page to program. A test feeds messages in by overriding this method,
    // keeping the handler and invoking it; the PostWebMessage methods above carry data the other
    // way.
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler*,
                                                     EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(
        LPCWSTR, LPCWSTR, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
    // The receiver is a separate COM object, chosen by event name, and events are subscribed on it
    // and not on the web view. An override has to supply such an object as a counted reference.
    HRESULT STDMETHODCALLTYPE
    GetDevToolsProtocolEventReceiver(LPCWSTR, ICoreWebView2DevToolsProtocolEventReceiver**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler*,
                                                     EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler*,
                                                       EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR*) override { return E_NOTIMPL; }
    // The VARIANT stays the caller's: it is neither copied nor cleared here. An override that
    // keeps the host object past this call needs its own copy, for example through VariantCopy,
    // which also takes a reference on a contained interface.
    HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
        ICoreWebView2ContainsFullScreenElementChangedEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL*) override { return E_NOTIMPL; }
    // In WebView2 this event is raised only for requests that match a filter, so serving content
    // takes two calls: this registration and AddWebResourceRequestedFilter. A derived object that
    // overrides one and not the other leaves the program with a failed HRESULT halfway through its
    // setup.
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler*,
                                                       EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR,
                                                            COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR,
                                                               COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler*,
                                                       EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken) override { return E_NOTIMPL; }
    // The methods that ICoreWebView2_2 adds start here and run to get_Environment. This event
    // reports a response that has already arrived, unlike WebResourceRequested above, through
    // which the program can supply one.
    HRESULT STDMETHODCALLTYPE add_WebResourceResponseReceived(
        ICoreWebView2WebResourceResponseReceivedEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_WebResourceResponseReceived(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(ICoreWebView2DOMContentLoadedEventHandler*,
                                                   EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CookieManager(ICoreWebView2CookieManager**) override { return E_NOTIMPL; }
    // Completes the path back from a web view to its environment, which is where
    // CreateWebResourceResponse lives. An override should return the same environment object the
    // program started with, with a reference added for the caller.
    HRESULT STDMETHODCALLTYPE get_Environment(ICoreWebView2Environment**) override { return E_NOTIMPL; }
    // Start of the ICoreWebView2_3 group, which runs to ClearVirtualHostNameToFolderMapping. The
    // outcome of a suspend request goes to the handler, so the HRESULT alone would not tell a
    // caller that the view was suspended; here the handler stays uncalled.
    HRESULT STDMETHODCALLTYPE TrySuspend(ICoreWebView2TrySuspendCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsSuspended(BOOL*) override { return E_NOTIMPL; }
    // No mapping is recorded, so a later Navigate to the virtual host has no folder behind it. A
    // derived object that resolves such addresses must store the name and folder text itself,
    // because the LPCWSTR arguments are only guaranteed to live for the duration of the call.
    HRESULT STDMETHODCALLTYPE
    SetVirtualHostNameToFolderMapping(LPCWSTR, LPCWSTR, COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearVirtualHostNameToFolderMapping(LPCWSTR) override { return E_NOTIMPL; }
    // FrameCreated and DownloadStarting come from ICoreWebView2_4. The groups that follow, from
    // ICoreWebView2_5 to ICoreWebView2_10, cover client certificates, the task manager, PDF
    // output, audio, the download dialog and basic authentication, in that order.
    HRESULT STDMETHODCALLTYPE add_FrameCreated(ICoreWebView2FrameCreatedEventHandler*,
                                               EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_FrameCreated(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler*,
                                                   EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_ClientCertificateRequested(
        ICoreWebView2ClientCertificateRequestedEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ClientCertificateRequested(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OpenTaskManagerWindow() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PrintToPdf(LPCWSTR, ICoreWebView2PrintSettings*,
                                         ICoreWebView2PrintToPdfCompletedHandler*) override {
        return E_NOTIMPL;
    }
    // Setting and observing are unconnected: put_IsMuted stores nothing and raises no
    // IsMutedChanged. An override that keeps the flag should cover the getter, the setter and the
    // event together, or the program sees a value that contradicts what it set.
    HRESULT STDMETHODCALLTYPE add_IsMutedChanged(ICoreWebView2IsMutedChangedEventHandler*,
                                                 EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_IsMutedChanged(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsMuted(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsMuted(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_IsDocumentPlayingAudioChanged(
        ICoreWebView2IsDocumentPlayingAudioChangedEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_IsDocumentPlayingAudioChanged(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_IsDocumentPlayingAudio(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_IsDefaultDownloadDialogOpenChanged(
        ICoreWebView2IsDefaultDownloadDialogOpenChangedEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_IsDefaultDownloadDialogOpenChanged(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_IsDefaultDownloadDialogOpen(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenDefaultDownloadDialog() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CloseDefaultDownloadDialog() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE
    get_DefaultDownloadDialogCornerAlignment(COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    put_DefaultDownloadDialogCornerAlignment(COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT) override {
        return E_NOTIMPL;
    }
    // POINT is a pointer in the getter and a value in the setter, matching the interface. The
    // value left in the caller's variable after the failed getter is whatever it held before the
    // call.
    HRESULT STDMETHODCALLTYPE get_DefaultDownloadDialogMargin(POINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_DefaultDownloadDialogMargin(POINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_BasicAuthenticationRequested(
        ICoreWebView2BasicAuthenticationRequestedEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_BasicAuthenticationRequested(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    // ICoreWebView2_11 begins here. The extra leading string is the session id; this is a separate
    // virtual function and not an overload of CallDevToolsProtocolMethod, so overriding the
    // shorter one does not catch calls made for a session.
    HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethodForSession(
        LPCWSTR, LPCWSTR, LPCWSTR, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_ContextMenuRequested(ICoreWebView2ContextMenuRequestedEventHandler*,
                                                       EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ContextMenuRequested(EventRegistrationToken) override { return E_NOTIMPL; }
    // The status bar group is ICoreWebView2_12, followed by the profile in _13, server certificate
    // errors in _14 and the favicon in _15.
    HRESULT STDMETHODCALLTYPE add_StatusBarTextChanged(ICoreWebView2StatusBarTextChangedEventHandler*,
                                                       EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_StatusBarTextChanged(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StatusBarText(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_ServerCertificateErrorDetected(
        ICoreWebView2ServerCertificateErrorDetectedEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ServerCertificateErrorDetected(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearServerCertificateErrorActions(
        ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_FaviconChanged(ICoreWebView2FaviconChangedEventHandler*,
                                                 EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_FaviconChanged(EventRegistrationToken) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FaviconUri(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFavicon(COREWEBVIEW2_FAVICON_IMAGE_FORMAT,
                                         ICoreWebView2GetFaviconCompletedHandler*) override {
        return E_NOTIMPL;
    }
    // Print, ShowPrintUI and PrintToPdfStream form ICoreWebView2_16. They are separate from
    // PrintToPdf, which belongs to ICoreWebView2_7 and writes to a path, whereas PrintToPdfStream
    // delivers its data to the handler.
    HRESULT STDMETHODCALLTYPE Print(ICoreWebView2PrintSettings*, ICoreWebView2PrintCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PrintToPdfStream(ICoreWebView2PrintSettings*,
                                               ICoreWebView2PrintToPdfStreamCompletedHandler*) override {
        return E_NOTIMPL;
    }
    // From this method on, each interface from ICoreWebView2_17 to ICoreWebView2_24 adds one small
    // feature, in the order of the code. When the base is raised to a newer interface, the added
    // methods need bodies after the last group, or the class becomes abstract and the derived
    // objects stop compiling.
    HRESULT STDMETHODCALLTYPE PostSharedBufferToScript(ICoreWebView2SharedBuffer*,
                                                       COREWEBVIEW2_SHARED_BUFFER_ACCESS, LPCWSTR) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_LaunchingExternalUriScheme(
        ICoreWebView2LaunchingExternalUriSchemeEventHandler*, EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_LaunchingExternalUriScheme(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_FrameId(UINT32*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE
    ExecuteScriptWithResult(LPCWSTR, ICoreWebView2ExecuteScriptWithResultCompletedHandler*) override {
        return E_NOTIMPL;
    }
    // A distinct method from AddWebResourceRequestedFilter, with the request source kinds added. A
    // derived object that collects filters has to override both forms to see each filter the
    // program may add.
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilterWithRequestSourceKinds(
        LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilterWithRequestSourceKinds(
        LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    PostWebMessageAsJsonWithAdditionalObjects(LPCWSTR, ICoreWebView2ObjectCollectionView*) override {
        return E_NOTIMPL;
    }
    // Entry point for web notifications and the reason the class reaches up to ICoreWebView2_24.
    // The handler's arguments lead to an ICoreWebView2Notification, for which the next class is
    // the base.
    HRESULT STDMETHODCALLTYPE add_NotificationReceived(ICoreWebView2NotificationReceivedEventHandler*,
                                                       EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_NotificationReceived(EventRegistrationToken) override { return E_NOTIMPL; }
};

// Base for a single web notification. The program reads the getters to show it and uses the Report
// methods to tell the runtime what became of it, so a useful derived object supplies text on one
// side and records calls on the other.
class NotificationStub : public ComObject<ICoreWebView2Notification> {
public:
    // Lets the runtime tell the program that the page closed the notification. It runs opposite to
    // ReportClosed, through which the program tells the runtime.
    HRESULT STDMETHODCALLTYPE add_CloseRequested(ICoreWebView2NotificationCloseRequestedEventHandler*,
                                                 EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_CloseRequested(EventRegistrationToken) override { return E_NOTIMPL; }
    // The three reports are independent here and no order among them is checked. A test that cares
    // whether shown precedes clicked or closed has to record the sequence in its overrides.
    HRESULT STDMETHODCALLTYPE ReportShown() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReportClicked() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReportClosed() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Body(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Direction(COREWEBVIEW2_TEXT_DIRECTION_KIND*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Tag(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IconUri(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Title(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_BadgeUri(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_BodyImageUri(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ShouldRenotify(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RequiresInteraction(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsSilent(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Timestamp(double*) override { return E_NOTIMPL; }
    // Two out values that belong together, the element count and the array. An override must set
    // both consistently: for a pattern of 200, 100, 200 the count is 3 elements and not 24 bytes.
    HRESULT STDMETHODCALLTYPE GetVibrationPattern(UINT32*, UINT64**) override { return E_NOTIMPL; }
};

// Base for the arguments passed to a NavigationStarting handler, for the page and for frames
// alike, since both events share the handler type.
class NavigationStartingEventArgsStub : public ComObject<ICoreWebView2NavigationStartingEventArgs> {
public:
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL*) override { return E_NOTIMPL; }
    // The program's decision to block a navigation arrives here as a value and is discarded. A
    // derived object must store it, and the code that invoked the handler must read it afterwards,
    // for a cancelled navigation to differ from an allowed one.
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64*) override { return E_NOTIMPL; }
};

// Base for the arguments of a request to open another window. The program answers through
// put_Handled and put_NewWindow, so those are the calls through which a test can see its choice.
class NewWindowRequestedEventArgsStub : public ComObject<ICoreWebView2NewWindowRequestedEventArgs> {
public:
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR*) override { return E_NOTIMPL; }
    // The web view pointer is borrowed for the call and gets no reference here. An override that
    // keeps it for get_NewWindow must AddRef it, and release it when the arguments object is
    // destroyed.
    HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL*) override { return E_NOTIMPL; }
    // A deferral lets the program answer after its handler has returned. Since none is handed out
    // here, the caller has nothing to complete later; an override that does supply one must delay
    // reading the result until Complete is called on it.
    HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures**) override { return E_NOTIMPL; }
};

// Joins the two classes below: the request is read through get_Request and the answer comes back
// through put_Response. A derived object usually needs both, plus GetDeferral if the program
// answers asynchronously.
class WebResourceRequestedEventArgsStub : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
public:
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse**) override { return E_NOTIMPL; }
    // Takes the response without a reference. An override has to AddRef the pointer, because the
    // program may release its own reference as soon as the handler ends, before the content is
    // read.
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT*) override {
        return E_NOTIMPL;
    }
};

// Base for the request side of an intercepted load. The setters exist because the interface lets a
// handler alter the request; here they keep nothing, so no getter reflects a change.
class WebResourceRequestStub : public ComObject<ICoreWebView2WebResourceRequest> {
public:
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return E_NOTIMPL; }
    // The stream is returned as a COM pointer, so an override adds a reference for the caller. Its
    // read position is shared by everyone holding the same IStream, so a body meant to be read
    // twice must be rewound or cloned.
    HRESULT STDMETHODCALLTYPE get_Content(IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders**) override { return E_NOTIMPL; }
};

// Base for the response side, the kind of object CreateWebResourceResponse in EnvironmentStub
// would produce. An override of that method passes on the stream, status code, reason phrase and
// headers it was given, and a test reads them back from the derived response.
class WebResourceResponseStub : public ComObject<ICoreWebView2WebResourceResponse> {
public:
    HRESULT STDMETHODCALLTYPE get_Content(IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
    // Uses the response header interface, which is a different type from the
    // ICoreWebView2HttpRequestHeaders returned by the request. One headers object can't stand for
    // both unless it implements both interfaces.
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders**) override { return E_NOTIMPL; }
    // The status is a plain int behind a pointer, with the HRESULT as a separate channel. A faked
    // 404 is written to the int while the method itself still returns S_OK.
    HRESULT STDMETHODCALLTYPE get_StatusCode(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_StatusCode(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR) override { return E_NOTIMPL; }
};

}  // namespace taviq::stand_in
