#pragma once

// A deleter for objects of C libraries held by std::unique_ptr: it calls the library's own free
// function, and only for a non-null pointer.

#include <functional>

namespace velkor::core::crypto::ec {

template <typename T>
struct CustomDelete {
    std::function<void(T*)> free;

    void operator()(T* object) const {
        if (object != nullptr && free) {
            free(object);
        }
    }
};

}  // namespace velkor::core::crypto::ec
