#include "taviq/shell/registry_autostart.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "taviq/shell/text.hpp"

namespace taviq::shell {
namespace {

// Explorer's "enabled" record: a leading 2, then eight bytes that are zero while the entry is on.
constexpr std::array<std::uint8_t, 12> approved_value{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool is_missing(const Error& error) {
    return error.kind == Error::Kind::NotFound;
}
bool is_denied(const Error& error) {
    return error.kind == Error::Kind::AccessDenied;
}

// Text of a string value: UTF-16LE code units, trailing NULs ignored. A final odd byte belongs to
// no code unit and is dropped.
std::optional<std::string> string_value_text(const RegistryValue& value) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < value.data.size(); i += 2)
        units.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
    while (!units.empty() && units.back() == u'\0')
        units.pop_back();
    return utf16_to_utf8(units);
}

RegistryValue string_value(std::string_view text) {
    RegistryValue value{ValueType::String, {}};
    for (char16_t unit : utf8_to_utf16_lossy(text)) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

// A value read from an existing key; nullopt when the key or the value is missing.
Result<std::optional<RegistryValue>> read_if_present(Registry& registry, Hive hive, std::u16string_view path,
                                                     std::u16string_view name) {
    auto key = registry.open(hive, path, KeyRead, Disposition::OpenExisting);
    if (!key)
        return is_missing(key.error()) ? Result<std::optional<RegistryValue>>{} : pass_up(key);
    auto value = (*key)->read(name);
    if (!value)
        return is_missing(value.error()) ? Result<std::optional<RegistryValue>>{} : pass_up(value);
    return std::move(*value);
}

// Whether the hive's Run key holds a usable run value under the name.
Result<bool> has_run_value(Registry& registry, Hive hive, std::u16string_view name) {
    auto value = read_if_present(registry, hive, run_key, name);
    if (!value)
        return pass_up(value);
    if (!*value)
        return false;
    if ((*value)->type != ValueType::String && (*value)->type != ValueType::ExpandString)
        return failure("the run value is not a string");
    if (!string_value_text(**value))
        return failure("the run value is not valid UTF-16");
    return true;
}

// Whether the hive's approval value turns the entry off: at least 8 bytes, the last 8 not all zero.
Result<bool> is_turned_off(Registry& registry, Hive hive, std::u16string_view name) {
    auto value = read_if_present(registry, hive, approval_key, name);
    if (!value)
        return pass_up(value);
    if (!*value)
        return false;
    const auto& data = (*value)->data;
    return data.size() >= 8 && std::any_of(data.end() - 8, data.end(), [](std::uint8_t b) { return b != 0; });
}

Result<> write_registration(Registry& registry, Hive hive, std::u16string_view name,
                            const RegistryValue& run_value) {
    {
        auto key =
            registry.open(hive, run_key, KeyRead | KeyCreateSubKey | KeySetValue, Disposition::CreateIfMissing);
        if (!key)
            return pass_up(key);
        if (auto written = (*key)->write(name, run_value); !written)
            return written;
    }
    auto key = registry.open(hive, approval_key, KeyWrite, Disposition::OpenExisting);
    if (!key) {
        if (is_missing(key.error()))
            return {};
        return pass_up(key);
    }
    return (*key)->write(name,
                         RegistryValue{ValueType::Binary, {approved_value.begin(), approved_value.end()}});
}

Result<> remove_run_value(Registry& registry, Hive hive, std::u16string_view name) {
    auto key = registry.open(hive, run_key, KeyWrite, Disposition::OpenExisting);
    if (!key) {
        if (is_missing(key.error()))
            return {};
        return pass_up(key);
    }
    auto removed = (*key)->remove(name);
    if (!removed && is_missing(removed.error()))
        return {};
    return removed;
}

}  // namespace

RegistryAutostart::RegistryAutostart(Registry& registry, Settings settings)
    : registry_(registry),
      settings_(std::move(settings)),
      value_name_(utf8_to_utf16_lossy(settings_.value_name)) {}

std::string RegistryAutostart::command_line() const {
    std::string line = "\"" + settings_.executable_path + "\" ";
    for (std::size_t i = 0; i < settings_.launch_arguments.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += settings_.launch_arguments[i];
    }
    return line;
}

Result<bool> RegistryAutostart::is_enabled() {
    auto present = has_run_value(registry_, Hive::LocalMachine, value_name_);
    if (!present)
        return pass_up(present);
    if (!*present) {
        present = has_run_value(registry_, Hive::CurrentUser, value_name_);
        if (!present)
            return pass_up(present);
        if (!*present)
            return false;
    }
    // Both approval values count, whichever hive holds the run value.
    for (Hive hive : {Hive::LocalMachine, Hive::CurrentUser}) {
        auto off = is_turned_off(registry_, hive, value_name_);
        if (!off)
            return pass_up(off);
        if (*off)
            return false;
    }
    return true;
}

Result<> RegistryAutostart::enable() {
    const RegistryValue run_value = string_value(command_line());
    auto written = write_registration(registry_, Hive::LocalMachine, value_name_, run_value);
    if (!written && is_denied(written.error()))
        written = write_registration(registry_, Hive::CurrentUser, value_name_, run_value);
    return written;
}

Result<> RegistryAutostart::disable() {
    auto removed = remove_run_value(registry_, Hive::LocalMachine, value_name_);
    if (removed || is_denied(removed.error()))
        removed = remove_run_value(registry_, Hive::CurrentUser, value_name_);
    return removed;
}

}  // namespace taviq::shell
