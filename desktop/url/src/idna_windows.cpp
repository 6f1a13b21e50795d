// UTS #46 on Windows: the system's ICU (icu.dll, Windows 10 1903 and later), loaded at run time;
// where it is absent, the system's own IdnToAscii.

#include <windows.h>

#include "domain_to_ascii.hpp"
#include "idna_windows.hpp"
#include "taviq/url/idna.hpp"
#include "uts46_flags.hpp"

namespace taviq::url {

namespace {

// The few functions of ICU's stable C ABI that are used here; icu.dll exports them without a version suffix.
struct UIDNA;
// Has to match ICU's own struct field for field, since icu.dll writes into it directly.
struct UIDNAInfo {
    std::int16_t size;
    std::int8_t is_transitional_different;
    std::int8_t reserved_b3;
    std::uint32_t errors;
    std::int32_t reserved_i2;
    std::int32_t reserved_i3;
};
using UErrorCode = int;
// In ICU's convention errors are positive and warnings negative, hence the "status > u_zero_error"
// tests below.
constexpr UErrorCode u_zero_error = 0;
constexpr UErrorCode u_buffer_overflow_error = 15;

using OpenUts46 = UIDNA* (*)(std::uint32_t options, UErrorCode* status);
using NameToAsciiUtf8 = std::int32_t (*)(const UIDNA* idna, const char* name, std::int32_t length, char* dest,
                                         std::int32_t capacity, UIDNAInfo* info, UErrorCode* status);

// Both members are set or both are null, so testing idna is enough to know that name_to_ascii can
// be called.
struct Icu {
    NameToAsciiUtf8 name_to_ascii = nullptr;
    UIDNA* idna = nullptr;  // lives as long as the process, as does icu.dll
};

// Null when the module does not export the name. The caller has to supply the matching function
// type, as the cast checks nothing.
template <typename Function>
Function load(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The load is tried once, on first use, and its outcome kept for the whole process, failure
// included.
const Icu& icu() {
    static const Icu loaded = [] {
        Icu result;
        // Restricts the search to the system directory, so an icu.dll beside the program or in the
        // working directory is not picked up.
        HMODULE module = LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr)
            return result;
        auto open = load<OpenUts46>(module, "uidna_openUTS46");
        auto name_to_ascii = load<NameToAsciiUtf8>(module, "uidna_nameToASCII_UTF8");
        UErrorCode status = u_zero_error;
        // The open function is called only if both exports were found, so a partial ICU counts as
        // none.
        UIDNA* idna = open != nullptr && name_to_ascii != nullptr ? open(uts46_options, &status) : nullptr;
        if (idna == nullptr || status > u_zero_error) {
            // The module is released only on failure; on success it has to stay loaded, because
            // the function pointer kept in result points into it.
            FreeLibrary(module);
            return result;
        }
        result.name_to_ascii = name_to_ascii;
        result.idna = idna;
        return result;
    }();
    return loaded;
}

std::optional<std::string> icu_to_ascii(const Icu& library, std::string_view domain) {
    std::string result(domain.size() * 2 + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = u_zero_error;
        // ICU reads the size field to check the struct, so it must be filled in before the call.
        UIDNAInfo info{sizeof(UIDNAInfo), 0, 0, 0, 0, 0};
        std::int32_t length =
            library.name_to_ascii(library.idna, domain.data(), static_cast<std::int32_t>(domain.size()),
                                  result.data(), static_cast<std::int32_t>(result.size()), &info, &status);
        // Here length is the capacity needed; the buffer grows to it and the second attempt uses
        // it.
        if (status == u_buffer_overflow_error) {
            result.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (status > u_zero_error || (info.errors & ~uts46_ignored_errors) != 0)
            return std::nullopt;
        result.resize(static_cast<std::size_t>(length));
        return result;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> windows_idn_to_ascii(std::string_view domain) {
    // The first call only measures. An empty domain measures 0 and so yields nothing.
    int wide_length =
        MultiByteToWideChar(CP_UTF8, 0, domain.data(), static_cast<int>(domain.size()), nullptr, 0);
    if (wide_length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, domain.data(), static_cast<int>(domain.size()), wide.data(), wide_length);
    // Measured and then converted in the same way. The input length is explicit and counts no
    // terminator, so none ends up in the result.
    int ascii_length = IdnToAscii(IDN_ALLOW_UNASSIGNED, wide.data(), wide_length, nullptr, 0);
    if (ascii_length <= 0)
        return std::nullopt;
    std::wstring ascii(static_cast<std::size_t>(ascii_length), L'\0');
    if (IdnToAscii(IDN_ALLOW_UNASSIGNED, wide.data(), wide_length, ascii.data(), ascii_length) <= 0)
        return std::nullopt;
    std::string result;
    result.reserve(ascii.size());
    for (wchar_t c : ascii) {
        // Refusing anything beyond ASCII keeps the narrowing to char below lossless.
        if (c >= 0x80)
            return std::nullopt;
        // Lower-cased here because parse_host does not fold the case of a converted domain again.
        result += static_cast<char>(c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c);
    }
    return result;
}

// Tests the same condition as uts46_to_ascii, so the answer names the library that conversions
// really use. The first call may load icu.dll.
IdnaLibrary idna_library() {
    return icu().idna != nullptr ? IdnaLibrary::Icu : IdnaLibrary::WindowsIdn;
}

std::optional<std::string> uts46_to_ascii(std::string_view domain) {
    const Icu& library = icu();
    if (library.idna != nullptr)
        return icu_to_ascii(library, domain);
    return windows_idn_to_ascii(domain);
}

}  // namespace taviq::url
