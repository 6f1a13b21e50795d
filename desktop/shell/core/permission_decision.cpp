#include "taviq/shell/permission_decision.hpp"

namespace taviq::shell {

std::optional<PermissionAnswer> PermissionMemory::recall(const url::Origin& origin, PermissionKind kind) const {
    if (origin.is_opaque())
        return std::nullopt;
    const auto answer = answers_.find({origin.serialize(), kind});
    if (answer == answers_.end())
        return std::nullopt;
    return answer->second;
}

void PermissionMemory::remember(const url::Origin& origin, PermissionKind kind, PermissionAnswer answer) {
    if (!origin.is_opaque())
        answers_.insert_or_assign({origin.serialize(), kind}, answer);
}

std::map<std::string, PermissionAnswer> PermissionMemory::answers(PermissionKind kind) const {
    std::map<std::string, PermissionAnswer> found;
    for (const auto& [key, answer] : answers_)
        if (key.second == kind)
            found.emplace(key.first, answer);
    return found;
}

PermissionStep decide_permission(const url::Origin& asker, const url::Origin& home, PermissionKind kind,
                                 const PermissionMemory& memory) {
    if (!(asker == home))
        return PermissionStep::Deny;
    if (const auto answer = memory.recall(asker, kind))
        return *answer == PermissionAnswer::Allow ? PermissionStep::Allow : PermissionStep::Deny;
    return PermissionStep::Ask;
}

std::string permission_question(const url::Origin& asker, PermissionKind kind) {
    const char* what = "";
    switch (kind) {
        case PermissionKind::Location:
            what = "know your location";
            break;
        case PermissionKind::Camera:
            what = "use your camera";
            break;
        case PermissionKind::Microphone:
            what = "use your microphone";
            break;
        case PermissionKind::CameraAndMicrophone:
            what = "use your camera and microphone";
            break;
        case PermissionKind::ScreenSharing:
            what = "see your screen";
            break;
        case PermissionKind::Notifications:
            what = "show notifications";
            break;
        case PermissionKind::MediaDevices:
            what = "know which cameras and microphones you have";
            break;
        case PermissionKind::PointerLock:
            what = "hide and take over your mouse pointer";
            break;
        case PermissionKind::ProtectedMedia:
            what = "play protected media";
            break;
        case PermissionKind::StorageAccess:
            what = "use its cookies and data while embedded in another site";
            break;
        case PermissionKind::Clipboard:
            what = "read your clipboard";
            break;
    }
    return asker.serialize() + " wants to " + what + ".";
}

}  // namespace taviq::shell
