#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/MethodKey.h"
#include "platform/core/Object.h"

namespace lf {

// A multicast event. Listeners run in the order they were added. A listener may remove itself
// or another during a raise: a removed listener is not called again, a listener added during a
// raise is first called by the next one. A member function is added and removed by the pair
// (object, method); a listener whose object was destroyed is skipped.
template <class... Args>
class Event {
  public:
    using Token = std::uint64_t;

    template <class T>
    void Add(T& target, void (T::*method)(Args...)) {
        Entry entry;
        entry.target = &target;
        entry.method = MethodKey::Of(method);
        entry.invoke = [](const Entry& self, Args... args) {
            (static_cast<T*>(self.target)->*(self.method.template As<T, void(Args...)>()))(args...);
        };
        if constexpr (std::is_base_of_v<Object, T>) entry.owner = target.id();
        Push(std::move(entry));
    }

    template <class T>
    void Remove(T& target, void (T::*method)(Args...)) {
        const MethodKey key = MethodKey::Of(method);
        for (auto* list : {&added_, &entries_}) {
            for (auto it = list->rbegin(); it != list->rend(); ++it) {
                if (it->live && it->target == &target && it->method == key) {
                    Drop(*it);
                    return;
                }
            }
        }
    }

    // Any callable; keep the token to remove it.
    Token Add(std::function<void(Args...)> listener) {
        Entry entry;
        entry.function = std::move(listener);
        entry.invoke = [](const Entry& self, Args... args) { self.function(args...); };
        return Push(std::move(entry));
    }

    void Remove(Token token) {
        for (auto* list : {&entries_, &added_}) {
            for (Entry& entry : *list) {
                if (entry.live && entry.token == token) {
                    Drop(entry);
                    return;
                }
            }
        }
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].live) continue;
            if (entries_[i].owner.generation != 0 && !ObjectRegistry::IsAlive(entries_[i].owner)) {
                Drop(entries_[i]);
                continue;
            }
            const Entry& entry = entries_[i];
            entry.invoke(entry, args...);
        }
        if (--raising_ == 0) Settle();
    }
    void operator()(Args... args) { Raise(args...); }

    bool HasListeners() const { return ListenerCount() > 0; }
    // A listener whose object was destroyed does not count.
    std::size_t ListenerCount() const {
        auto live = [](const Entry& entry) {
            return entry.live &&
                   (entry.owner.generation == 0 || ObjectRegistry::IsAlive(entry.owner));
        };
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), live) +
                                        std::count_if(added_.begin(), added_.end(), live));
    }
    void Clear() {
        for (Entry& entry : entries_) Drop(entry);
        for (Entry& entry : added_) Drop(entry);
        if (raising_ == 0) Settle();
    }

  private:
    struct Entry {
        void* target = nullptr;
        MethodKey method;
        ObjectId owner;
        std::function<void(Args...)> function;
        void (*invoke)(const Entry&, Args...) = nullptr;
        Token token = 0;
        bool live = true;
    };

    Token Push(Entry entry) {
        entry.token = ++lastToken_;
        // During a raise the entries must not move, so newcomers wait aside.
        (raising_ > 0 ? added_ : entries_).push_back(std::move(entry));
        return lastToken_;
    }
    void Drop(Entry& entry) {
        entry.live = false;
        dropped_ = true;
    }
    void Settle() {
        if (dropped_) {
            auto dead = [](const Entry& entry) { return !entry.live; };
            entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
            added_.erase(std::remove_if(added_.begin(), added_.end(), dead), added_.end());
            dropped_ = false;
        }
        for (Entry& entry : added_) entries_.push_back(std::move(entry));
        added_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    Token lastToken_ = 0;
    int raising_ = 0;
    bool dropped_ = false;
};

}  // namespace lf
