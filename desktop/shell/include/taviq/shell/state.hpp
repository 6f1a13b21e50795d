#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace taviq::shell {

// Application-wide values, one per type, owned by the application and looked up by type.
class StateStore {
public:
    template <class T, class... Args>
    T& manage(Args&&... args) {
        auto value = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *value;
        values_[typeid(T)] = std::move(value);
        return ref;
    }

    template <class T>
    T* find() const {
        auto it = values_.find(typeid(T));
        return it == values_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace taviq::shell
