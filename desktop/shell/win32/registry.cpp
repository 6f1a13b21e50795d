/*
 * Implements the registry interface on the Win32 calls. Win32Registry::open yields a
 * Win32RegistryKey that owns its handle and closes it when destroyed; reads, writes and removals
 * then go through that key. Data passes as raw bytes with its type, and a failing status becomes
 * an Error through registry_error.
 */
#include "win32/registry.hpp"

#include <windows.h>

#include <string>

#include "win32/handles.hpp"
#include "win32/system_error.hpp"

namespace taviq::shell::win32 {
namespace {

// The registry functions return their error code instead of leaving it in GetLastError, so the
// message is made from the status itself.
std::unexpected<Error> registry_error(LSTATUS status) {
    const auto code = static_cast<DWORD>(status);
    return failure(kind_of(code), system_message(code));
}

// The registry functions want NUL-terminated names.
std::wstring terminated(std::u16string_view text) {
    return {text.begin(), text.end()};
}

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(RegistryKeyHandle key) : key_(std::move(key)) {}

    Result<RegistryValue> read(std::u16string_view name) override {
        const std::wstring value_name = terminated(name);
        RegistryValue value;
        DWORD type = REG_NONE;
        DWORD size = 0;
        // With no buffer this call only reports the value's size in bytes; a missing value fails
        // here and skips the loop.
        LSTATUS status = RegQueryValueExW(key_.get(), value_name.c_str(), nullptr, &type, nullptr, &size);
        // The value may grow between the two calls; ERROR_MORE_DATA asks again with the new size.
        while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
            // If the first call said 8 bytes and the value has since grown to 12, the read answers
            // ERROR_MORE_DATA with size 12, and the next round has room for it.
            value.data.resize(size);
            status = RegQueryValueExW(key_.get(), value_name.c_str(), nullptr, &type, value.data.data(), &size);
            if (status == ERROR_SUCCESS) {
                // The value may also have shrunk since it was measured, so the surplus bytes are
                // cut off.
                value.data.resize(size);
                value.type = static_cast<ValueType>(type);
                return value;
            }
        }
        return registry_error(status);
    }

    Result<> write(std::u16string_view name, const RegistryValue& value) override {
        const std::wstring value_name = terminated(name);
        // The size counts bytes, and nothing is added to the data: a string value must already
        // include its terminating NUL.
        const LSTATUS status = RegSetValueExW(key_.get(), value_name.c_str(), 0, static_cast<DWORD>(value.type),
                                              value.data.data(), static_cast<DWORD>(value.data.size()));
        if (status != ERROR_SUCCESS)
            return registry_error(status);
        return {};
    }

    Result<> remove(std::u16string_view name) override {
        const std::wstring value_name = terminated(name);
        // Removing a value that does not exist is reported as an error, not as success.
        const LSTATUS status = RegDeleteValueW(key_.get(), value_name.c_str());
        if (status != ERROR_SUCCESS)
            return registry_error(status);
        return {};
    }

private:
    RegistryKeyHandle key_;
};

}  // namespace

Result<std::unique_ptr<RegistryKey>> Win32Registry::open(Hive hive, std::u16string_view path,
                                                         std::uint32_t access, Disposition disposition) {
    // Any hive other than LocalMachine opens under the current user.
    const HKEY root = hive == Hive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const std::wstring key_path = terminated(path);
    HKEY key = nullptr;
    // RegCreateKeyExW opens the key if it exists and otherwise creates it along with missing
    // parents; RegOpenKeyExW fails on a missing key.
    const LSTATUS status = disposition == Disposition::CreateIfMissing
                               ? RegCreateKeyExW(root, key_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                 access, nullptr, &key, nullptr)
                               : RegOpenKeyExW(root, key_path.c_str(), 0, access, &key);
    if (status != ERROR_SUCCESS)
        return registry_error(status);
    return std::make_unique<Win32RegistryKey>(RegistryKeyHandle(key));
}

}  // namespace taviq::shell::win32
