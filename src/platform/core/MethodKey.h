#pragma once

#include <cstring>
#include <typeindex>
#include <typeinfo>

namespace lf {

// The identity of a member function of some class, so that what was added by it can be
// removed by it again.
struct MethodKey {
    std::type_index type = typeid(void);
    unsigned char bytes[2 * sizeof(void*)] = {};

    template <class T, class M>
    static MethodKey Of(M T::*method) {
        static_assert(sizeof(method) <= sizeof(bytes));
        MethodKey key;
        key.type = typeid(T);
        std::memcpy(key.bytes, &method, sizeof(method));
        return key;
    }

    template <class T, class M>
    M T::*As() const {
        M T::*method;
        std::memcpy(&method, bytes, sizeof(method));
        return method;
    }

    bool operator==(const MethodKey& other) const {
        return type == other.type && std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
    }
};

}  // namespace lf
