#pragma once
#include <any>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Core {

namespace detail {

// Text literals are stored as std::string, so a listener reads the payload back as the type it expects.
template <typename T>
using StoredType =
    std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>,
                       std::string, std::decay_t<T>>;

template <typename... Vs> std::any PickValue(int index, const Vs&... values) {
    std::any picked;
    int position = 0;
    ((position++ == index ? (picked = values, true) : false) || ...);
    if (index < 0 || index >= static_cast<int>(sizeof...(Vs)))
        throw std::out_of_range("MultiValue index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(sizeof...(Vs) - 1));
    return picked;
}

} // namespace detail

// Small tuples carried as event payloads: MultiValue<T1> has v, the larger ones v1 ... v5. The index
// accessor gives value i+1 (v for the one-value form) and throws std::out_of_range for any other index.
// MultiValue<>::Create(a, b, ...) builds one of 1 to 5 values.
template <typename... Ts> struct MultiValue;

template <> struct MultiValue<> {
    template <typename... Us>
    requires(sizeof...(Us) >= 1 &&
             sizeof...(Us) <= 5) static MultiValue<detail::StoredType<Us>...> Create(Us&&... values) {
        return {detail::StoredType<Us>(std::forward<Us>(values))...};
    }
};

template <typename T1> struct MultiValue<T1> {
    T1 v;
    std::any operator[](int index) const { return detail::PickValue(index, v); }
    bool operator==(const MultiValue&) const = default;
};

template <typename T1, typename T2> struct MultiValue<T1, T2> {
    T1 v1;
    T2 v2;
    std::any operator[](int index) const { return detail::PickValue(index, v1, v2); }
    bool operator==(const MultiValue&) const = default;
};

template <typename T1, typename T2, typename T3> struct MultiValue<T1, T2, T3> {
    T1 v1;
    T2 v2;
    T3 v3;
    std::any operator[](int index) const { return detail::PickValue(index, v1, v2, v3); }
    bool operator==(const MultiValue&) const = default;
};

template <typename T1, typename T2, typename T3, typename T4> struct MultiValue<T1, T2, T3, T4> {
    T1 v1;
    T2 v2;
    T3 v3;
    T4 v4;
    std::any operator[](int index) const { return detail::PickValue(index, v1, v2, v3, v4); }
    bool operator==(const MultiValue&) const = default;
};

template <typename T1, typename T2, typename T3, typename T4, typename T5>
struct MultiValue<T1, T2, T3, T4, T5> {
    T1 v1;
    T2 v2;
    T3 v3;
    T4 v4;
    T5 v5;
    std::any operator[](int index) const { return detail::PickValue(index, v1, v2, v3, v4, v5); }
    bool operator==(const MultiValue&) const = default;
};

} // namespace Core
