#pragma once

#include <vector>

#include "taviq/shell/add_ons.hpp"

namespace taviq::shell {

// The add-ons the program registered, as a backend initialises them: the single instance first
// (a second copy hands over before anything else starts), then start at login. Each is absent when
// it was not registered; a later registration of the same add-on replaces an earlier one.
struct RegisteredAddOns {
    const SingleInstance* single_instance = nullptr;
    const StartAtLogin* start_at_login = nullptr;
    const OpenWithSystem* open_with_system = nullptr;
};

RegisteredAddOns registered_add_ons(const std::vector<AddOn>& add_ons);

}  // namespace taviq::shell
