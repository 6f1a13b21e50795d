#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "taviq/shell/tray.hpp"

namespace taviq::shell::gtk {

// One entry of the tray's menu as the dbusmenu protocol shows it. Plain items and separators are
// entries whose check mark cannot be set.
class MenuEntry final : public CheckItem {
public:
    enum class Kind { Item, Check, Separator };

    MenuEntry(Kind kind, std::string id, std::string text, bool enabled, bool checked)
        : kind_(kind), id_(std::move(id)), text_(std::move(text)), enabled_(enabled), checked_(checked) {}

    Result<> set_checked(bool checked) override {
        if (kind_ != Kind::Check) {
            return failure("not a check item: " + id_);
        }
        checked_ = checked;
        if (on_change_) {
            on_change_(*this);
        }
        return {};
    }

    Kind kind() const { return kind_; }
    const std::string& id() const { return id_; }
    const std::string& text() const { return text_; }
    bool enabled() const { return enabled_; }
    bool checked() const { return checked_; }

    // The tray that shows the entry hears of every change of its mark; it stops listening when it
    // goes away, since the program may keep the entry longer.
    void listen(std::function<void(const MenuEntry&)> on_change) { on_change_ = std::move(on_change); }

private:
    Kind kind_;
    std::string id_;
    std::string text_;
    bool enabled_;
    bool checked_;
    std::function<void(const MenuEntry&)> on_change_;
};

class EntryMenu final : public Menu {
public:
    explicit EntryMenu(std::vector<std::shared_ptr<MenuEntry>> entries) : entries_(std::move(entries)) {}
    const std::vector<std::shared_ptr<MenuEntry>>& entries() const { return entries_; }

private:
    std::vector<std::shared_ptr<MenuEntry>> entries_;
};

}  // namespace taviq::shell::gtk
