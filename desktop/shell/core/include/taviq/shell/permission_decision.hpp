#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "taviq/url/origin.hpp"

namespace taviq::shell {

// What a page may ask the user for.
enum class PermissionKind {
    Location,
    Camera,
    Microphone,
    CameraAndMicrophone,
    ScreenSharing,
    Notifications,
    MediaDevices,  // the names of the cameras and microphones
    PointerLock,
    ProtectedMedia,  // a key system for encrypted media
    StorageAccess,
    Clipboard,
};

enum class PermissionAnswer { Allow, Deny };

// What to do with a request: answer it at once, or ask the user.
enum class PermissionStep { Allow, Deny, Ask };

// The user's answers, by origin and kind, for as long as the program runs.
class PermissionMemory {
public:
    std::optional<PermissionAnswer> recall(const url::Origin& origin, PermissionKind kind) const;
    // An opaque origin is never remembered: it is never the same again.
    void remember(const url::Origin& origin, PermissionKind kind, PermissionAnswer answer);
    // The origins (serialised) with an answer of that kind.
    std::map<std::string, PermissionAnswer> answers(PermissionKind kind) const;

private:
    std::map<std::pair<std::string, PermissionKind>, PermissionAnswer> answers_;
};

// A request of the window's page: only the home origin may ask; the user's answer, once given,
// stands; otherwise the user is asked. Nothing is ever allowed without the user.
PermissionStep decide_permission(const url::Origin& asker, const url::Origin& home, PermissionKind kind,
                                 const PermissionMemory& memory);

// The prompt's question, naming the site and what it asks for.
std::string permission_question(const url::Origin& asker, PermissionKind kind);

}  // namespace taviq::shell
