#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "taviq/shell/result.hpp"
#include "taviq/shell/tray.hpp"

namespace taviq::shell {

// The one kind of menu entry that every backend makes: what a menu shows of it, and for a check
// item its mark. Plain items and separators are entries whose mark cannot be set.
class MenuEntry final : public CheckItem {
public:
    enum class Kind { Item, Check, Separator };
    // Told of every change of the mark; its failure is the change's, and leaves the mark as it was.
    using Listener = std::function<Result<>(const MenuEntry&)>;

    MenuEntry(Kind kind, std::string id, std::string text, Enabled enabled, Checked checked)
        : kind_(kind),
          id_(std::move(id)),
          text_(std::move(text)),
          enabled_(enabled == Enabled::Yes),
          checked_(checked == Checked::Yes) {}

    Result<> set_checked(bool checked) override {
        if (kind_ != Kind::Check)
            return failure("not a check item: " + id_);
        const bool before = std::exchange(checked_, checked);
        if (!listener_)
            return {};
        auto shown = listener_(*this);
        if (!shown)
            checked_ = before;
        return shown;
    }

    Kind kind() const { return kind_; }
    const std::string& id() const { return id_; }
    const std::string& text() const { return text_; }
    bool enabled() const { return enabled_; }
    bool checked() const { return checked_; }

    // The menu that shows the entry listens while it exists: the program may keep the entry longer.
    void listen(Listener listener) { listener_ = std::move(listener); }

private:
    Kind kind_;
    std::string id_;
    std::string text_;
    bool enabled_;
    bool checked_;
    Listener listener_;
};

// A menu's entries, top to bottom, as the program made it; each backend shows it its own way.
class EntryMenu final : public Menu {
public:
    explicit EntryMenu(std::vector<std::shared_ptr<MenuEntry>> entries) : entries_(std::move(entries)) {}
    const std::vector<std::shared_ptr<MenuEntry>>& entries() const { return entries_; }

private:
    std::vector<std::shared_ptr<MenuEntry>> entries_;
};

}  // namespace taviq::shell
