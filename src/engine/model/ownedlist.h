#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace ordexa::engine {

// The owned lists of the layout model (pages, bands, objects): the designer inserts and takes
// out single items; their order is the order in the layout file and, for objects, the order
// they are drawn in.
template <typename T, typename U>
T* insertOwned(std::vector<std::unique_ptr<T>>& list, size_t index, std::unique_ptr<U> item) {
    index = std::min(index, list.size());
    return list.insert(list.begin() + std::ptrdiff_t(index), std::move(item))->get();
}

// nullptr when `item` is not in the list.
template <typename T> std::unique_ptr<T> takeOwned(std::vector<std::unique_ptr<T>>& list, const T* item) {
    const auto it =
        std::find_if(list.begin(), list.end(), [item](const auto& entry) { return entry.get() == item; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    return taken;
}

// -1 when `item` is not in the list.
template <typename T> int indexOfOwned(const std::vector<std::unique_ptr<T>>& list, const T* item) {
    const auto it =
        std::find_if(list.begin(), list.end(), [item](const auto& entry) { return entry.get() == item; });
    return it == list.end() ? -1 : int(it - list.begin());
}

} // namespace ordexa::engine
