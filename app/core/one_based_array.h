#pragma once
// Arrays indexed from 1, as the program's shared arrays are declared: element 1 is the first.
// An index outside 1..UBound() raises "Subscript out of range" (9).
#include "platform/core/runtime_error.h"

#include <array>
#include <cstddef>
#include <vector>

template <class Storage> class OneBased {
public:
    using value_type = typename Storage::value_type;

    OneBased() = default;
    explicit OneBased(Storage items) : m_items(std::move(items)) {}

    value_type& operator()(std::ptrdiff_t index) { return m_items[slot(index)]; }
    const value_type& operator()(std::ptrdiff_t index) const { return m_items[slot(index)]; }

    // The highest index (0 while empty).
    std::ptrdiff_t UBound() const { return static_cast<std::ptrdiff_t>(m_items.size()); }
    const Storage& items() const { return m_items; }

    // Sets the highest index, keeping the elements below it; new elements are zero.
    void resize(std::ptrdiff_t upperBound) requires requires(Storage s) { s.resize(0); }
    { m_items.resize(static_cast<std::size_t>(upperBound)); }

private:
    std::size_t slot(std::ptrdiff_t index) const {
        if (index < 1 || index > UBound())
            rt::raise(rt::kSubscriptOutOfRange);
        return static_cast<std::size_t>(index - 1);
    }

    Storage m_items{};
};

template <class T> using OneBasedVector = OneBased<std::vector<T>>;
template <class T, std::size_t N> using OneBasedArray = OneBased<std::array<T, N>>;
