// UTS #46 through the ICU of the system (Linux and the other Unix builds).

#include <memory>
#include <unicode/uidna.h>

#include "domain_to_ascii.hpp"
#include "taviq/url/idna.hpp"
#include "uts46_flags.hpp"

namespace taviq::url {

namespace {

struct UidnaClose {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// Opened on the first call and shared from then on; initialization of a local static is
// thread-safe. A failed open is remembered as null, so every later conversion fails as well.
const UIDNA* uts46() {
    static const std::unique_ptr<UIDNA, UidnaClose> idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        // Takes ownership before status is examined, so a handle returned along with a failure is
        // still closed.
        std::unique_ptr<UIDNA, UidnaClose> opened(uidna_openUTS46(uts46_options, &status));
        return U_FAILURE(status) ? nullptr : std::move(opened);
    }();
    return idna.get();
}

}  // namespace

IdnaLibrary idna_library() {
    return IdnaLibrary::Icu;
}

std::optional<std::string> uts46_to_ascii(std::string_view domain) {
    const UIDNA* idna = uts46();
    if (idna == nullptr)
        return std::nullopt;
    // A first guess at the size; the loop allows one retry.
    std::string result(domain.size() * 2 + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        int32_t length =
            uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), result.data(),
                                   static_cast<int32_t>(result.size()), &info, &status);
        // On overflow, length is the size ICU needs, so the second attempt fits.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            result.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status) || (info.errors & ~uts46_ignored_errors) != 0)
            return std::nullopt;
        // Cuts off the unused rest of the buffer, which would otherwise stay in the name as NULs.
        result.resize(static_cast<std::size_t>(length));
        return result;
    }
    return std::nullopt;
}

}  // namespace taviq::url
