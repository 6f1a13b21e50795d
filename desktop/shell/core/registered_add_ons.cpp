#include "taviq/shell/registered_add_ons.hpp"

#include <variant>

namespace taviq::shell {

RegisteredAddOns registered_add_ons(const std::vector<AddOn>& add_ons) {
    RegisteredAddOns registered;
    for (const AddOn& add_on : add_ons) {
        std::visit(
            [&](const auto& one) {
                using T = std::decay_t<decltype(one)>;
                if constexpr (std::is_same_v<T, SingleInstance>)
                    registered.single_instance = &one;
                else if constexpr (std::is_same_v<T, StartAtLogin>)
                    registered.start_at_login = &one;
                else
                    registered.open_with_system = &one;
            },
            add_on);
    }
    return registered;
}

}  // namespace taviq::shell
