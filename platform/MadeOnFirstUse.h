// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace lumtaris {

// A window (or any object) that nothing shows before a command or a run
// asks for it: made by its maker the first time Get() is called, alive from
// then on. IfMade() looks without making it.
template <typename T> class MadeOnFirstUse {
public:
    explicit MadeOnFirstUse(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) {}
    MadeOnFirstUse(const MadeOnFirstUse&) = delete;
    MadeOnFirstUse& operator=(const MadeOnFirstUse&) = delete;

    T& Get() {
        if (!made_)
            made_ = make_();
        return *made_;
    }
    T* IfMade() const { return made_.get(); }

private:
    std::function<std::unique_ptr<T>()> make_;
    std::unique_ptr<T> made_;
};

// A look at a MadeOnFirstUse kept elsewhere, as a pointer to what it has
// made: null while nothing is made (or there is nothing to look at).
template <typename T> class FirstUseView {
public:
    FirstUseView() = default;
    explicit FirstUseView(const MadeOnFirstUse<T>& holder) : holder_(&holder) {}

    T* get() const { return holder_ ? holder_->IfMade() : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    const MadeOnFirstUse<T>* holder_ = nullptr;
};

} // namespace lumtaris
