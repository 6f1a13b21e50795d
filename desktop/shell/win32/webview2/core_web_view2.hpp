/*
 * Gives the host the binary contracts for driving a WebView2 browser. An environment, delivered to
 * a completion handler, creates a controller for a parent window, and the controller hands out the
 * page's ICoreWebView2. The host registers handlers through the add_ methods, and an event's
 * Invoke gets an args object from which it reads the details and through which it gives its
 * answer. ComPtr::query and ComObject::QueryInterface pick interfaces by the iid members, and
 * Callback takes its signature from a handler's Invoke. Calls go by vtable position, so neither
 * compiler nor linker notices a wrong order.
 */
#pragma once

// The WebView2 COM interfaces the web view uses, declared by the project: each interface's IID and
// its complete method order, unused slots included, so that every vtable slot lines up with the
// runtime's. Interfaces the program only passes around are declared but not defined.
//
// Rules that keep the layout right: single inheritance (from IUnknown, or from the interface a newer
// one extends), no virtual destructor (it would add slots), no overloaded method names, RECT and
// EventRegistrationToken passed by value where the runtime takes them so.

#include <eventtoken.h>
#include <objidl.h>
#include <unknwn.h>
#include <windows.h>

namespace taviq::shell::win32 {

// These names let the interfaces below refer to one another whatever their order. A forward
// declaration is enough for a pointer parameter but not for make_callback, whose Callback needs
// the handler's iid and Invoke. To subscribe to an event whose handler is only declared here,
// define that handler first.
struct ICoreWebView2;
struct ICoreWebView2AcceleratorKeyPressedEventHandler;
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler;
struct ICoreWebView2BasicAuthenticationRequestedEventHandler;
struct ICoreWebView2CallDevToolsProtocolMethodCompletedHandler;
struct ICoreWebView2CapturePreviewCompletedHandler;
struct ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler;
struct ICoreWebView2ClientCertificateRequestedEventHandler;
struct ICoreWebView2ContainsFullScreenElementChangedEventHandler;
struct ICoreWebView2ContentLoadingEventHandler;
struct ICoreWebView2ContextMenuRequestedEventHandler;
struct ICoreWebView2Controller;
struct ICoreWebView2CookieManager;
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
struct ICoreWebView2DOMContentLoadedEventHandler;
// Declared without methods, so what GetDeferral returns can be neither completed nor released
// through this type. It needs a definition before a GetDeferral below is called.
struct ICoreWebView2Deferral;
struct ICoreWebView2DevToolsProtocolEventReceiver;
struct ICoreWebView2DocumentTitleChangedEventHandler;
struct ICoreWebView2DownloadStartingEventHandler;
struct ICoreWebView2Environment;
struct ICoreWebView2EnvironmentOptions;
struct ICoreWebView2ExecuteScriptCompletedHandler;
struct ICoreWebView2ExecuteScriptWithResultCompletedHandler;
struct ICoreWebView2FaviconChangedEventHandler;
struct ICoreWebView2FocusChangedEventHandler;
struct ICoreWebView2FrameCreatedEventHandler;
struct ICoreWebView2GetFaviconCompletedHandler;
struct ICoreWebView2HistoryChangedEventHandler;
struct ICoreWebView2HttpRequestHeaders;
struct ICoreWebView2HttpResponseHeaders;
struct ICoreWebView2IsDefaultDownloadDialogOpenChangedEventHandler;
struct ICoreWebView2IsDocumentPlayingAudioChangedEventHandler;
struct ICoreWebView2IsMutedChangedEventHandler;
struct ICoreWebView2LaunchingExternalUriSchemeEventHandler;
struct ICoreWebView2MoveFocusRequestedEventHandler;
struct ICoreWebView2NavigationCompletedEventArgs;
struct ICoreWebView2NavigationCompletedEventHandler;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2NavigationStartingEventHandler;
struct ICoreWebView2NewBrowserVersionAvailableEventHandler;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2NewWindowRequestedEventHandler;
struct ICoreWebView2Notification;
struct ICoreWebView2NotificationCloseRequestedEventHandler;
struct ICoreWebView2NotificationReceivedEventArgs;
struct ICoreWebView2NotificationReceivedEventHandler;
struct ICoreWebView2ObjectCollectionView;
struct ICoreWebView2PermissionRequestedEventHandler;
struct ICoreWebView2PrintCompletedHandler;
struct ICoreWebView2PrintSettings;
struct ICoreWebView2PrintToPdfCompletedHandler;
struct ICoreWebView2PrintToPdfStreamCompletedHandler;
struct ICoreWebView2ProcessFailedEventArgs;
struct ICoreWebView2ProcessFailedEventHandler;
struct ICoreWebView2Profile;
struct ICoreWebView2ScriptDialogOpeningEventHandler;
struct ICoreWebView2ServerCertificateErrorDetectedEventHandler;
struct ICoreWebView2Settings;
struct ICoreWebView2SharedBuffer;
struct ICoreWebView2SourceChangedEventHandler;
struct ICoreWebView2StatusBarTextChangedEventHandler;
struct ICoreWebView2TrySuspendCompletedHandler;
struct ICoreWebView2WebMessageReceivedEventHandler;
struct ICoreWebView2WebResourceRequest;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebResourceRequestedEventHandler;
struct ICoreWebView2WebResourceResponse;
struct ICoreWebView2WebResourceResponseReceivedEventHandler;
struct ICoreWebView2WindowCloseRequestedEventHandler;
struct ICoreWebView2WindowFeatures;
struct ICoreWebView2ZoomFactorChangedEventHandler;

// The host passes one of these to MoveFocus when the keyboard focus enters the page. NEXT and
// PREVIOUS stand for tabbing in forwards and backwards, so that the page can start at its first or
// last element; PROGRAMMATIC is for focus given without tabbing.
enum COREWEBVIEW2_MOVE_FOCUS_REASON : int {
    COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0,
    COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT = 1,
    COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS = 2,
};

// Chooses how CapturePreview encodes the picture it writes to its stream. The numbers are part of
// the runtime's contract, so they must not be rearranged.
enum COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT : int {
    COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG = 0,
    COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_JPEG = 1,
};

// Only the value the web view filters on is named; the runtime's enum is 32-bit.
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT : int {
    // With this value a filter goes by the URI alone, whatever kind of resource is requested.
    // get_ResourceContext can still report other numbers; the fixed int type holds them although
    // they have no name here.
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0,
};

// Reaches the host through get_ProcessFailedKind, and the kinds call for different recoveries.
// After BROWSER_PROCESS_EXITED the view's objects are of no more use and a new environment and
// controller have to be made; after RENDER_PROCESS_EXITED the view still exists and can be
// reloaded. A switch over these values needs a default, since the runtime may send a number
// without a name here.
enum COREWEBVIEW2_PROCESS_FAILED_KIND : int {
    COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED = 0,
    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED = 1,
    // The one kind here that is not an exit: the process still runs but does not respond, and the
    // event can come again while that lasts.
    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE = 2,
    COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED = 3,
    COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED = 4,
    COREWEBVIEW2_PROCESS_FAILED_KIND_SANDBOX_HELPER_PROCESS_EXITED = 5,
    COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED = 6,
    COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_PLUGIN_PROCESS_EXITED = 7,
    COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_BROKER_PROCESS_EXITED = 8,
    COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED = 9,
};

// Not used by the program; the runtime's enums are 32-bit.
enum COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND : int {};
// With its underlying type fixed, an enum without enumerators is a complete type that can hold any
// int. Parameters and out pointers of it therefore have the right width. Enumerators added later
// must carry the runtime's own numbers.
enum COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT : int {};
enum COREWEBVIEW2_FAVICON_IMAGE_FORMAT : int {};
enum COREWEBVIEW2_PRINT_DIALOG_KIND : int {};
enum COREWEBVIEW2_SHARED_BUFFER_ACCESS : int {};
enum COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS : int {};
enum COREWEBVIEW2_TEXT_DIRECTION_KIND : int {};

// How much memory the runtime may keep for a view: LOW lets it swap out what a hidden page holds
// while the page's scripts go on running.
enum COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL : int {
    // The level stays as it was set, so a host that lowered it for a hidden page has to put NORMAL
    // back when the page is shown again.
    COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL = 0,
    COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW = 1,
};

// The factory for the rest: it makes the controllers for windows and the responses given to
// intercepted requests. Its five methods follow the three of IUnknown, so
// CreateCoreWebView2Controller is vtable slot 3 and remove_NewBrowserVersionAvailable slot 7,
// counting from 0.
struct ICoreWebView2Environment : IUnknown {
    static constexpr IID iid{0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
    // Returns before the controller exists: S_OK says only that the creation has begun. The
    // controller, or the reason there is none, comes to the handler on the calling thread, which
    // has to run a message loop for that to happen.
    virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
    // The content stream may be null for a response without a body, and headers is one raw string
    // with a header on each line. The response comes back with a reference the caller owns, which
    // ComPtr::put() can receive directly.
    virtual HRESULT STDMETHODCALLTYPE
    CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase, LPCWSTR headers,
                              ICoreWebView2WebResourceResponse** response) = 0;
    // The string is allocated by the runtime and belongs to the caller, who frees it with
    // CoTaskMemFree. The LPWSTR* getters of the runtime's other objects below follow the same COM
    // rule.
    virtual HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* versionInfo) = 0;
    // The token written here is the key that remove_ takes, so it has to be kept for as long as
    // the handler may need removing. The runtime holds its own reference to the handler, and the
    // caller can release its one after the call. A handler that owns a reference to the object it
    // is registered on keeps both alive until it is removed. The other add_ and remove_ pairs work
    // alike.
    virtual HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(
        ICoreWebView2NewBrowserVersionAvailableEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken token) = 0;
};

// Here the calls can run the other way: an options object is written by the host and read by the
// runtime while it creates an environment. In such an object the string getters must allocate what
// they hand over, as co_task_copy does, because the reader frees it with CoTaskMemFree. A pointer
// to the object's own buffer would be freed under it.
struct ICoreWebView2EnvironmentOptions : IUnknown {
    static constexpr IID iid{0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
    // Command-line switches for the browser process, all in one string. Environments that share a
    // user data folder must be created with matching options, or the later creation fails.
    virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

// A completion handler is called with the outcome of one request, so there is no token and nothing
// to remove. errorCode has to be looked at before result, which is null after a failure. The
// reference in result is the caller's: to keep the environment beyond Invoke, take another one, as
// ComPtr::share does. ComPtr::adopt would release a reference the handler never owned.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    static constexpr IID iid{0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Environment* result) = 0;
};

// Follows the rules of the environment's handler above. Messages are handled between the request
// and this call, so the parent window may have been destroyed by now and the host has to check
// before it uses the controller.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
    static constexpr IID iid{0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Controller* result) = 0;
};

// Ties a page to its parent window: place, visibility, zoom, focus and end of life, while
// ICoreWebView2 deals with the content. get_CoreWebView2 comes last, in slot 25, so it is reached
// correctly only if all 22 methods before it are declared.
struct ICoreWebView2Controller : IUnknown {
    static constexpr IID iid{0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};
    // BOOL is a 32-bit int, so the variable behind this pointer has to be a BOOL. A C++ bool is a
    // byte, and the runtime's write would run past it.
    virtual HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* isVisible) = 0;
    // Does not follow the window by itself: the host sets it when the window is hidden, minimised
    // or shown again. FALSE lets the runtime stop drawing and is also the condition for
    // TrySuspend.
    virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) = 0;
    // The rectangle is in the parent's client coordinates and does not follow the parent's size,
    // so the host sets it again when the window is resized. RECT goes by value, 16 bytes: on
    // 32-bit x86 the callee removes its arguments from the stack, and a pointer declared here
    // instead would unbalance it.
    virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoomFactor) = 0;
    // A factor, not a percentage: 1.5 shows the page at 150 %.
    virtual HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoomFactor) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(
        ICoreWebView2ZoomFactorChangedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken token) = 0;
    // Changes both together, so the page is not laid out in between with the new size and the old
    // zoom, as could happen with put_Bounds followed by put_ZoomFactor.
    virtual HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT bounds, double zoomFactor) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;
    // Comes when tabbing leaves the page at either end. The host can then move the focus to a
    // control of its own, the counterpart of MoveFocus, which brings the focus in.
    virtual HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(
        ICoreWebView2MoveFocusRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler* eventHandler,
                                                   EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler* eventHandler,
                                                    EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken token) = 0;
    // Keys pressed while the page has the focus go to the browser's window and not to the
    // parent's, so this event is how the host sees its shortcuts then.
    virtual HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(
        ICoreWebView2AcceleratorKeyPressedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parentWindow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parentWindow) = 0;
    // The parent learns of its own move through WM_MOVE but the page does not. Calling this from
    // there lets the runtime place what it shows outside the page's rectangle, such as drop-down
    // lists, at the new position.
    virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
    // Ends the page and gives up its browser resources at once, whereas releasing a ComPtr leaves
    // it running while another reference exists. Calls on the controller's web view fail
    // afterwards, so handlers and pending work must not count on it any more.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    // Hands over a new reference, which ComPtr::put() takes without another AddRef. Holding it
    // does not keep the page open once the controller is closed.
    virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** coreWebView2) = 0;
};

// The page itself: navigation, scripts, messages and events. Its 58 methods fill slots 3 to 60,
// Navigate being slot 5 and add_WindowCloseRequested slot 59. The newer interfaces go on from slot
// 61, so a method inserted, dropped or moved here shifts them too.
struct ICoreWebView2 : IUnknown {
    static constexpr IID iid{0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};
    virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
    // S_OK means that the navigation was accepted, not that the page has loaded; the outcome comes
    // with NavigationCompleted. The URI needs its scheme: a bare host name is refused with
    // E_INVALIDARG.
    virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
    // The text becomes a document without an address of its own, so relative links in it have
    // nothing to resolve against. The runtime refuses content over 2 MB.
    virtual HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR htmlContent) = 0;
    // Reports the main frame's navigations. Those of child frames come through
    // add_FrameNavigationStarting, which takes the same handler type, so a rule meant for both has
    // to be registered twice and leaves two tokens to keep.
    virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* eventHandler,
                                                         EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler* eventHandler,
                                                        EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler* eventHandler,
                                                         EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NavigationCompleted(
        ICoreWebView2NavigationCompletedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(
        ICoreWebView2NavigationCompletedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(
        ICoreWebView2ScriptDialogOpeningEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_PermissionRequested(
        ICoreWebView2PermissionRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* eventHandler,
                                                        EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) = 0;
    // The script runs in documents created afterwards, before their own scripts, and does not
    // touch the one already loaded. Registration is asynchronous, so a script the first page needs
    // calls for waiting on the handler before Navigate. The handler receives the id that
    // RemoveScriptToExecuteOnDocumentCreated takes.
    virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR javaScript, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) = 0;
    // Runs in the document shown at the moment, and the script is lost with it on the next
    // navigation. The handler may be null when the result is of no interest.
    virtual HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR javaScript,
                                                    ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT imageFormat,
                                                     IStream* imageStream,
                                                     ICoreWebView2CapturePreviewCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reload() = 0;
    // The text is parsed as JSON and the page receives the resulting value; text that is not JSON
    // fails with E_INVALIDARG. PostWebMessageAsString below passes its text on as a plain string,
    // with no need for quotes or escapes.
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR webMessageAsJson) = 0;
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR webMessageAsString) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
        ICoreWebView2WebMessageReceivedEventHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    CallDevToolsProtocolMethod(LPCWSTR methodName, LPCWSTR parametersAsJson,
                               ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* canGoBack) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* canGoForward) = 0;
    virtual HRESULT STDMETHODCALLTYPE GoBack() = 0;
    virtual HRESULT STDMETHODCALLTYPE GoForward() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(
        LPCWSTR eventName, ICoreWebView2DevToolsProtocolEventReceiver** receiver) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
        ICoreWebView2NewWindowRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(
        ICoreWebView2DocumentTitleChangedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR name, VARIANT* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
        ICoreWebView2ContainsFullScreenElementChangedEventHandler* eventHandler,
        EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* containsFullScreenElement) = 0;
    // Stays silent until AddWebResourceRequestedFilter has named a URI that matches, so the
    // handler and a filter are both needed.
    virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken token) = 0;
    // In the URI pattern "*" stands for any run of characters and "?" for a single one. Removal
    // goes by the same URI and context, so both have to be repeated exactly, and a filter added
    // twice has to be removed twice.
    virtual HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) = 0;
    // Comes when the page's script asks for its window to be closed. The runtime does not close
    // the host's window; that is left to the handler.
    virtual HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(
        ICoreWebView2WindowCloseRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken token) = 0;
};

// Switches for one web view. Changes generally count from the next navigation, so they belong
// before the first Navigate. Nine getter and setter pairs fill slots 3 to 20, getter first:
// get_AreDevToolsEnabled is slot 11 and put_AreDevToolsEnabled slot 12.
struct ICoreWebView2Settings : IUnknown {
    static constexpr IID iid{0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
    virtual HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* isScriptEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL isScriptEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* isWebMessageEnabled) = 0;
    // Governs messages between page and host: with FALSE the page's messages do not raise
    // WebMessageReceived.
    virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL isWebMessageEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    get_AreDefaultScriptDialogsEnabled(BOOL* areDefaultScriptDialogsEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    put_AreDefaultScriptDialogsEnabled(BOOL areDefaultScriptDialogsEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* isStatusBarEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL isStatusBarEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* areDevToolsEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL areDevToolsEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL* allowed) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL allowed) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* enabled) = 0;
    // Concerns the user's zooming, by Ctrl with the wheel or keys. The host's put_ZoomFactor works
    // regardless of it.
    virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL enabled) = 0;
};

// The newer interfaces of the same object extend it: an older runtime answers E_NOINTERFACE.
struct ICoreWebView2_2 : ICoreWebView2 {
    // A derived interface needs an iid of its own to hide its base's. Were it left out, U::iid in
    // ComPtr::query would quietly find the base's, an older runtime would answer with S_OK, and a
    // call to an added method would read past the end of that object's vtable.
    static constexpr IID iid{0x9e8f0cf8, 0xe670, 0x4b5e, {0xb2, 0xbc, 0x73, 0xe0, 0x61, 0xe3, 0x18, 0x4c}};
    // Slot 61, the first after ICoreWebView2's. The seven methods here end at slot 67.
    virtual HRESULT STDMETHODCALLTYPE add_WebResourceResponseReceived(
        ICoreWebView2WebResourceResponseReceivedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebResourceResponseReceived(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest* request) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(
        ICoreWebView2DOMContentLoadedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CookieManager(ICoreWebView2CookieManager** cookieManager) = 0;
    // Lets code that holds only the web view, such as an event handler with its sender, reach the
    // environment and its CreateWebResourceResponse. The sender is typed as the oldest interface,
    // so it has to be queried for this one first.
    virtual HRESULT STDMETHODCALLTYPE get_Environment(ICoreWebView2Environment** environment) = 0;
};

// Adds slots 68 to 72, with the calls that put a hidden page to sleep and wake it.
struct ICoreWebView2_3 : ICoreWebView2_2 {
    static constexpr IID iid{0xa0d6df20, 0x3b92, 0x416d, {0xaa, 0x0c, 0x43, 0x7a, 0x9c, 0x72, 0x78, 0x57}};
    // A request the runtime may turn down. The view has to be hidden first through
    // put_IsVisible(FALSE), or the call fails. A suspended page's scripts and timers stand still,
    // which the low memory level of _19 does not cause.
    virtual HRESULT STDMETHODCALLTYPE TrySuspend(ICoreWebView2TrySuspendCompletedHandler* handler) = 0;
    // Wakes a page that is still hidden; making the view visible wakes it as well.
    virtual HRESULT STDMETHODCALLTYPE Resume() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSuspended(BOOL* isSuspended) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVirtualHostNameToFolderMapping(
        LPCWSTR hostName, LPCWSTR folderPath, COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND accessKind) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearVirtualHostNameToFolderMapping(LPCWSTR hostName) = 0;
};

// _4 to _18 are declared whole only so that _19's slots line up.
struct ICoreWebView2_4 : ICoreWebView2_3 {
    static constexpr IID iid{0x20d02d59, 0x6df2, 0x42dc, {0xbd, 0x06, 0xf9, 0x8a, 0x69, 0x4b, 0x13, 0x02}};
    // Slot 73. A count kept along the chain is the quickest check after an edit: this interface
    // ends at slot 76, so _5 must begin at 77.
    virtual HRESULT STDMETHODCALLTYPE add_FrameCreated(ICoreWebView2FrameCreatedEventHandler* eventHandler,
                                                       EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameCreated(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DownloadStarting(
        ICoreWebView2DownloadStartingEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken token) = 0;
};

struct ICoreWebView2_5 : ICoreWebView2_4 {
    static constexpr IID iid{0xbedb11b8, 0xd63c, 0x11eb, {0xb8, 0xbc, 0x02, 0x42, 0xac, 0x13, 0x00, 0x03}};
    virtual HRESULT STDMETHODCALLTYPE add_ClientCertificateRequested(
        ICoreWebView2ClientCertificateRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ClientCertificateRequested(EventRegistrationToken token) = 0;
};

struct ICoreWebView2_6 : ICoreWebView2_5 {
    static constexpr IID iid{0x499aadac, 0xd92c, 0x4589, {0x8a, 0x75, 0x11, 0x1b, 0xfc, 0x16, 0x77, 0x95}};
    virtual HRESULT STDMETHODCALLTYPE OpenTaskManagerWindow() = 0;
};

// Slot 80, after the two methods of _5 in 77 and 78 and the one of _6 in 79. An interface with a
// single method counts as much as a long one: without it, all that follow would be called one slot
// too early.
struct ICoreWebView2_7 : ICoreWebView2_6 {
    static constexpr IID iid{0x79c24d83, 0x09a3, 0x45ae, {0x94, 0x18, 0x48, 0x7f, 0x32, 0xa5, 0x87, 0x40}};
    virtual HRESULT STDMETHODCALLTYPE PrintToPdf(LPCWSTR ResultFilePath,
                                                 ICoreWebView2PrintSettings* printSettings,
                                                 ICoreWebView2PrintToPdfCompletedHandler* handler) = 0;
};

// Takes slots 81 to 87. The two events and their getters are separate matters: put_IsMuted
// silences the view, while get_IsDocumentPlayingAudio tells what the page is doing.
struct ICoreWebView2_8 : ICoreWebView2_7 {
    static constexpr IID iid{0xe9632730, 0x6e1e, 0x43ab, {0xb7, 0xb8, 0x7b, 0x2c, 0x9e, 0x62, 0xe0, 0x94}};
    virtual HRESULT STDMETHODCALLTYPE add_IsMutedChanged(ICoreWebView2IsMutedChangedEventHandler* eventHandler,
                                                         EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_IsMutedChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsMuted(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsMuted(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    add_IsDocumentPlayingAudioChanged(ICoreWebView2IsDocumentPlayingAudioChangedEventHandler* eventHandler,
                                      EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_IsDocumentPlayingAudioChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsDocumentPlayingAudio(BOOL* value) = 0;
};

// Nine methods in slots 88 to 96, more than any of the other extensions of ICoreWebView2 here,
// which leaves _10 to begin at 97.
struct ICoreWebView2_9 : ICoreWebView2_8 {
    static constexpr IID iid{0x4d7b2eab, 0x9fdc, 0x468d, {0xb9, 0x98, 0xa9, 0x26, 0x0b, 0x5e, 0xd6, 0x51}};
    virtual HRESULT STDMETHODCALLTYPE
    add_IsDefaultDownloadDialogOpenChanged(ICoreWebView2IsDefaultDownloadDialogOpenChangedEventHandler* handler,
                                           EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    remove_IsDefaultDownloadDialogOpenChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsDefaultDownloadDialogOpen(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenDefaultDownloadDialog() = 0;
    virtual HRESULT STDMETHODCALLTYPE CloseDefaultDownloadDialog() = 0;
    virtual HRESULT STDMETHODCALLTYPE
    get_DefaultDownloadDialogCornerAlignment(COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    put_DefaultDownloadDialogCornerAlignment(COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DefaultDownloadDialogMargin(POINT* value) = 0;
    // POINT goes by value here, 8 bytes, while the getter above takes a pointer to one. Changing
    // either form would alter the arguments the runtime finds.
    virtual HRESULT STDMETHODCALLTYPE put_DefaultDownloadDialogMargin(POINT value) = 0;
};

struct ICoreWebView2_10 : ICoreWebView2_9 {
    static constexpr IID iid{0xb1690564, 0x6f5a, 0x4983, {0x8e, 0x48, 0x31, 0xd1, 0x14, 0x3f, 0xec, 0xdb}};
    virtual HRESULT STDMETHODCALLTYPE add_BasicAuthenticationRequested(
        ICoreWebView2BasicAuthenticationRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_BasicAuthenticationRequested(EventRegistrationToken token) = 0;
};

struct ICoreWebView2_11 : ICoreWebView2_10 {
    static constexpr IID iid{0x0be78e56, 0xc193, 0x4051, {0xb9, 0x43, 0x23, 0xb4, 0x60, 0xc0, 0x8b, 0xdb}};
    // A separate name where C++ would allow an overload of CallDevToolsProtocolMethod. MSVC groups
    // overloaded virtual methods in the vtable instead of keeping the order they are declared in,
    // so sharing the name would move slots.
    virtual HRESULT STDMETHODCALLTYPE
    CallDevToolsProtocolMethodForSession(LPCWSTR sessionId, LPCWSTR methodName, LPCWSTR parametersAsJson,
                                         ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContextMenuRequested(
        ICoreWebView2ContextMenuRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContextMenuRequested(EventRegistrationToken token) = 0;
};

struct ICoreWebView2_12 : ICoreWebView2_11 {
    static constexpr IID iid{0x35d69927, 0xbcfa, 0x4566, {0x93, 0x49, 0x6b, 0x3e, 0x0d, 0x15, 0x4c, 0xac}};
    virtual HRESULT STDMETHODCALLTYPE add_StatusBarTextChanged(
        ICoreWebView2StatusBarTextChangedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_StatusBarTextChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_StatusBarText(LPWSTR* value) = 0;
};

// One method, in slot 105, and no more than a pointer to a declared type in its signature. That is
// enough to hold the slot; using the profile would take a definition of ICoreWebView2Profile.
struct ICoreWebView2_13 : ICoreWebView2_12 {
    static constexpr IID iid{0xf75f09a8, 0x667e, 0x4983, {0x88, 0xd6, 0xc8, 0x77, 0x3f, 0x31, 0x5e, 0x84}};
    virtual HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** value) = 0;
};

struct ICoreWebView2_14 : ICoreWebView2_13 {
    static constexpr IID iid{0x6daa4f10, 0x4a90, 0x4753, {0x88, 0x98, 0x77, 0xc5, 0xdf, 0x53, 0x41, 0x65}};
    virtual HRESULT STDMETHODCALLTYPE
    add_ServerCertificateErrorDetected(ICoreWebView2ServerCertificateErrorDetectedEventHandler* eventHandler,
                                       EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ServerCertificateErrorDetected(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearServerCertificateErrorActions(
        ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler* handler) = 0;
};

// Takes slots 109 to 112. GetFavicon delivers through its completion handler, whereas
// get_FaviconUri answers at once.
struct ICoreWebView2_15 : ICoreWebView2_14 {
    static constexpr IID iid{0x517b2d1d, 0x7dae, 0x4a66, {0xa4, 0xf4, 0x10, 0x35, 0x2f, 0xfb, 0x95, 0x18}};
    virtual HRESULT STDMETHODCALLTYPE add_FaviconChanged(ICoreWebView2FaviconChangedEventHandler* eventHandler,
                                                         EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FaviconChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FaviconUri(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFavicon(COREWEBVIEW2_FAVICON_IMAGE_FORMAT format,
                                                 ICoreWebView2GetFaviconCompletedHandler* completedHandler) = 0;
};

struct ICoreWebView2_16 : ICoreWebView2_15 {
    static constexpr IID iid{0x0eb34dc9, 0x9f91, 0x41e1, {0x86, 0x39, 0x95, 0xcd, 0x59, 0x43, 0x90, 0x6b}};
    virtual HRESULT STDMETHODCALLTYPE Print(ICoreWebView2PrintSettings* printSettings,
                                            ICoreWebView2PrintCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND printDialogKind) = 0;
    virtual HRESULT STDMETHODCALLTYPE PrintToPdfStream(
        ICoreWebView2PrintSettings* printSettings, ICoreWebView2PrintToPdfStreamCompletedHandler* handler) = 0;
};

// A single method in slot 116; with the two of _18 in 117 and 118 the chain arrives at _19.
struct ICoreWebView2_17 : ICoreWebView2_16 {
    static constexpr IID iid{0x702e75d4, 0xfd44, 0x434d, {0x9d, 0x70, 0x1a, 0x68, 0xa6, 0xb1, 0x19, 0x2a}};
    virtual HRESULT STDMETHODCALLTYPE PostSharedBufferToScript(ICoreWebView2SharedBuffer* sharedBuffer,
                                                               COREWEBVIEW2_SHARED_BUFFER_ACCESS access,
                                                               LPCWSTR additionalDataAsJson) = 0;
};

struct ICoreWebView2_18 : ICoreWebView2_17 {
    static constexpr IID iid{0x7a626017, 0x28be, 0x49b2, {0xb8, 0x65, 0x3b, 0xa2, 0xb3, 0x52, 0x2d, 0x90}};
    virtual HRESULT STDMETHODCALLTYPE add_LaunchingExternalUriScheme(
        ICoreWebView2LaunchingExternalUriSchemeEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_LaunchingExternalUriScheme(EventRegistrationToken token) = 0;
};

// Its two methods are slots 119 and 120: the 61 slots of ICoreWebView2, 12 added by _2 and _3, and
// 46 added by _4 to _18 make 119 before them. Any change to that sum sends
// put_MemoryUsageTargetLevel to another method, with no error at build time.
struct ICoreWebView2_19 : ICoreWebView2_18 {
    static constexpr IID iid{0x6921f954, 0x79b0, 0x437f, {0xa9, 0x97, 0xc8, 0x58, 0x11, 0x89, 0x7c, 0x68}};
    virtual HRESULT STDMETHODCALLTYPE
    get_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL* value) = 0;
    // Needs no hidden view and no completion handler, unlike TrySuspend. On a runtime without this
    // interface ComPtr::query returns an empty pointer, which has to be tested before the call.
    virtual HRESULT STDMETHODCALLTYPE
    put_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL value) = 0;
};

// Begins at slot 121. This interface and the next three add five methods in all, up to slot 125,
// and _24 depends on each of them for its own positions.
struct ICoreWebView2_20 : ICoreWebView2_19 {
    static constexpr IID iid{0xb4bc1926, 0x7305, 0x11ee, {0xb9, 0x62, 0x02, 0x42, 0xac, 0x12, 0x00, 0x02}};
    virtual HRESULT STDMETHODCALLTYPE get_FrameId(UINT32* value) = 0;
};

struct ICoreWebView2_21 : ICoreWebView2_20 {
    static constexpr IID iid{0xc4980dea, 0x587b, 0x43b9, {0x81, 0x43, 0x3e, 0xf3, 0xbf, 0x55, 0x2d, 0x95}};
    // Another script call under its own name, in slot 122. The handler type differs from
    // ExecuteScript's, so a callback made for one does not fit the other.
    virtual HRESULT STDMETHODCALLTYPE ExecuteScriptWithResult(
        LPCWSTR javaScript, ICoreWebView2ExecuteScriptWithResultCompletedHandler* handler) = 0;
};

struct ICoreWebView2_22 : ICoreWebView2_21 {
    static constexpr IID iid{0xdb75dfc7, 0xa857, 0x4632, {0xa3, 0x98, 0x69, 0x69, 0xdd, 0xe2, 0x6c, 0x0a}};
    // Slot 123, with the matching removal in 124. It takes a third argument beside the two of
    // AddWebResourceRequestedFilter, so neither can stand in for the other.
    virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilterWithRequestSourceKinds(
        LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT ResourceContext,
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS requestSourceKinds) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilterWithRequestSourceKinds(
        LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT ResourceContext,
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS requestSourceKinds) = 0;
};

struct ICoreWebView2_23 : ICoreWebView2_22 {
    static constexpr IID iid{0x508f0db5, 0x90c4, 0x5872, {0x90, 0xa7, 0x26, 0x7a, 0x91, 0x37, 0x75, 0x02}};
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJsonWithAdditionalObjects(
        LPCWSTR webMessageAsJson, ICoreWebView2ObjectCollectionView* additionalObjects) = 0;
};

// The page's notifications (new Notification), for the host to show; an older runtime has no such
// interface and shows them itself.
struct ICoreWebView2_24 : ICoreWebView2_23 {
    static constexpr IID iid{0x39a7ad55, 0x4287, 0x5cc1, {0x88, 0xa1, 0xc6, 0xf4, 0x58, 0x59, 0x38, 0x24}};
    // Slot 126, the first of two. The handler's args hold the notification and also the answer
    // whether the host takes it over.
    virtual HRESULT STDMETHODCALLTYPE add_NotificationReceived(
        ICoreWebView2NotificationReceivedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NotificationReceived(EventRegistrationToken token) = 0;
};

// Both pointers are lent for the length of Invoke. The notification taken from args can be kept
// longer, since get_Notification gives a reference of its own.
struct ICoreWebView2NotificationReceivedEventHandler : IUnknown {
    static constexpr IID iid{0x89c5d598, 0x8788, 0x423b, {0xbe, 0x97, 0xe6, 0xe0, 0x1c, 0x0f, 0x9e, 0xe3}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NotificationReceivedEventArgs* args) = 0;
};

// One notification as it arrives, in slots 3 to 7. The setter put_Handled comes before its getter,
// unlike the pairs in ICoreWebView2Settings. Both return HRESULT, so swapping the two would
// compile and mix up reading with answering.
struct ICoreWebView2NotificationReceivedEventArgs : IUnknown {
    static constexpr IID iid{0x1512dd5b, 0x5514, 0x4f85, {0x88, 0x6e, 0x21, 0xc3, 0xa4, 0xc9, 0xcf, 0xe6}};
    // The origin of the page that sent the notification, which the texts of the notification
    // itself do not vouch for.
    virtual HRESULT STDMETHODCALLTYPE get_SenderOrigin(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Notification(ICoreWebView2Notification** value) = 0;
    // TRUE says that the host shows the notification. Left at FALSE, the runtime shows its own
    // once Invoke returns, so a host that shows a balloon without setting this would have the
    // notification appear twice.
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) = 0;
};

// Every string it hands over is the page's.
struct ICoreWebView2Notification : IUnknown {
    // The object outlives the event: the host keeps a reference for as long as its notification is
    // up, so that it can report back. The 18 methods take slots 3 to 20, and their order is not
    // alphabetical or by topic: get_Body is slot 8 and get_Title slot 13.
    static constexpr IID iid{0xb7434d98, 0x6bc8, 0x419d, {0x9d, 0xa5, 0xfb, 0x5a, 0x96, 0xd4, 0xda, 0xcd}};
    // Comes when the page takes its notification back, and the host then withdraws what it shows.
    // Remove the handler, or let go of what it captured, once the notification has ended.
    virtual HRESULT STDMETHODCALLTYPE add_CloseRequested(
        ICoreWebView2NotificationCloseRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_CloseRequested(EventRegistrationToken token) = 0;
    // The three reports raise the show, click and close events on the page's Notification object;
    // the runtime cannot know of them once the host does the showing. They correspond to the
    // functions of BalloonReports, where closed comes once and last.
    virtual HRESULT STDMETHODCALLTYPE ReportShown() = 0;
    virtual HRESULT STDMETHODCALLTYPE ReportClicked() = 0;
    virtual HRESULT STDMETHODCALLTYPE ReportClosed() = 0;
    // The text may be empty, since a page can give a title alone. The string is the caller's to
    // free, as with the other LPWSTR* getters.
    virtual HRESULT STDMETHODCALLTYPE get_Body(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Direction(COREWEBVIEW2_TEXT_DIRECTION_KIND* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Tag(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IconUri(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Title(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BadgeUri(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BodyImageUri(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ShouldRenotify(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RequiresInteraction(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSilent(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Timestamp(double* value) = 0;
    // Hands over an array of *count elements rather than a terminated one. The array is the
    // caller's and is freed with CoTaskMemFree, like the strings.
    virtual HRESULT STDMETHODCALLTYPE GetVibrationPattern(UINT32* count, UINT64** vibrationPattern) = 0;
};

// The event has no details, hence a plain IUnknown for args. sender says which notification is
// meant, which matters when one handler function serves several.
struct ICoreWebView2NotificationCloseRequestedEventHandler : IUnknown {
    static constexpr IID iid{0x47c32d23, 0x1e94, 0x4733, {0x85, 0xf1, 0xd9, 0xbf, 0x4a, 0xcd, 0x09, 0x74}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Notification* sender, IUnknown* args) = 0;
};

// Two answers in one: errorCode tells whether the attempt itself went through, result whether the
// page is now suspended. S_OK with FALSE means that it goes on running.
struct ICoreWebView2TrySuspendCompletedHandler : IUnknown {
    static constexpr IID iid{0x00f206a7, 0x9d17, 0x4605, {0x91, 0xf6, 0x4e, 0x8e, 0x4d, 0xe1, 0x92, 0xe3}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, BOOL result) = 0;
};

// Serves add_NavigationStarting and add_FrameNavigationStarting alike. The args have no
// GetDeferral, so whether to let the navigation go on must be settled before Invoke returns.
struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
    static constexpr IID iid{0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

// Describes one navigation about to start and takes the decision on it. Slots 3 to 9; put_Cancel
// is slot 8, right after its getter.
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
    static constexpr IID iid{0x5b495469, 0xe119, 0x438a, {0x9b, 0x18, 0x76, 0x04, 0xf2, 0x5f, 0x2e, 0x49}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* isUserInitiated) = 0;
    // A server's redirect raises the event again with the new URI and the same navigation id. A
    // check of the address therefore has to run on these calls too: the first URI may be allowed
    // and the next one not.
    virtual HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* isRedirected) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders** requestHeaders) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) = 0;
    // TRUE stops the navigation before it leaves the current page. NavigationCompleted still
    // follows, reporting it as unsuccessful.
    virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigationId) = 0;
};

// Called when the page wants another window, as through window.open or a link with a target. The
// choice is made on args: supply a view, refuse, or leave the window to the runtime.
struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
    static constexpr IID iid{0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

// Carries the request and the host's answer in slots 3 to 10. The setters stand before the getters
// here: put_NewWindow is slot 4 and get_NewWindow slot 5, put_Handled slot 6 and get_Handled slot
// 7.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
    static constexpr IID iid{0x34acb11c, 0xfc37, 0x4418, {0x91, 0x32, 0xf9, 0xc2, 0x1d, 0x1e, 0xaf, 0xb9}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    // The view given here becomes the new window for the page. It has to come from the same
    // environment and must not have been navigated yet. Since creating a controller is
    // asynchronous, a view made for the occasion needs GetDeferral.
    virtual HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* newWindow) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** newWindow) = 0;
    // TRUE without a new window set keeps one from opening, which leaves the host free to deal
    // with the URI in its own way. With FALSE and no new window, the runtime opens a popup window
    // of its own.
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) = 0;
    // Tells a window asked for by a click or key from one that a script opens unprompted.
    virtual HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* isUserInitiated) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures** value) = 0;
};

// A newer runtime has been installed, but the running environment keeps the version it started
// with. The host gets the new one only by closing its views and creating another environment.
struct ICoreWebView2NewBrowserVersionAvailableEventHandler : IUnknown {
    static constexpr IID iid{0xf9a2976e, 0xd34e, 0x44fc, {0xad, 0xee, 0x81, 0xb6, 0xb5, 0x7c, 0xa9, 0x14}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Environment* sender, IUnknown* args) = 0;
};

// Runs in the host's process, which survives the failure it reports. The kind in args decides
// whether the sender can still be used or has to be replaced.
struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
    static constexpr IID iid{0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

// Only the kind is declared, in slot 3, the first after IUnknown's; it is written to a 32-bit
// variable.
struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
    static constexpr IID iid{0x8155a9a4, 0x1474, 0x4a86, {0x8c, 0xae, 0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca}};
    virtual HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) = 0;
};

// result is the script's value as JSON text: the string abc arrives as "abc", quotes included, and
// undefined as null. It is lent for the length of the call, so a handler that needs it later has
// to copy it, and it must not free it.
struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
    static constexpr IID iid{0x49511172, 0xcc67, 0x4bca, {0x99, 0x23, 0x13, 0x71, 0x12, 0xf4, 0xc4, 0xcc}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR result) = 0;
};

// Called before a request that matches a filter is sent, so the host can answer it from its own
// data. Returning without putting a response lets the request go its normal way.
struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
    static constexpr IID iid{0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

// Pairs a request with the answer the host may give it, in slots 3 to 7. The request's address is
// read through get_Request and then get_Uri, each handing over something the caller has to release
// or free.
struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
    static constexpr IID iid{0x453e667f, 0x12c7, 0x49d4, {0xbe, 0x6d, 0xdd, 0xbe, 0x79, 0x56, 0xf5, 0x7a}};
    virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) = 0;
    // Takes a response made by the environment's CreateWebResourceResponse and serves it instead
    // of going to the network. The runtime looks at it when Invoke returns, or when the deferral
    // is completed if one was taken.
    virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) = 0;
};

// The request as the page made it. The setters change what is sent when the host puts no response;
// they are no part of an answer.
struct ICoreWebView2WebResourceRequest : IUnknown {
    static constexpr IID iid{0x97055cd4, 0x512c, 0x4264, {0x8b, 0x5f, 0xe3, 0xf4, 0x46, 0xce, 0xa6, 0xa5}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR method) = 0;
    // Can succeed and still give null, as for a GET request without a body, so the pointer needs a
    // test besides the HRESULT.
    virtual HRESULT STDMETHODCALLTYPE get_Content(IStream** content) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Content(IStream* content) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) = 0;
};

// A response in the making, with seven methods in slots 3 to 9. CreateWebResourceResponse takes
// the content, status, reason and headers in one call, so the setters serve for later changes.
struct ICoreWebView2WebResourceResponse : IUnknown {
    static constexpr IID iid{0xaafcc94f, 0xfa27, 0x48fd, {0x97, 0xdf, 0x83, 0x0e, 0xf7, 0x5a, 0xae, 0xc9}};
    virtual HRESULT STDMETHODCALLTYPE get_Content(IStream** content) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Content(IStream* content) = 0;
    // Has no setter beside it, unlike the other properties here: headers are changed through the
    // collection it hands over.
    virtual HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders** headers) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_StatusCode(int* statusCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StatusCode(int statusCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reasonPhrase) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reasonPhrase) = 0;
};

// The remove_ methods take the token by value. On 32-bit x86 it lies on the stack and the callee
// clears it away, so a struct of another size from eventtoken.h would misalign the stack in these
// calls. The check turns that into a build error.
static_assert(sizeof(EventRegistrationToken) == 8);

}  // namespace taviq::shell::win32
