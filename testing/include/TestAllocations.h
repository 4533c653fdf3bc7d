#pragma once

#include <cstddef>
#include <functional>

namespace Testing {

/// How often `action` calls `operator new`.
size_t countAllocations(const std::function<void()>& action);

}  // namespace Testing
