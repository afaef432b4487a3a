// What a refusal must give back: the descriptors this process holds.
#pragma once

#include <filesystem>
#include <iterator>

// The number of open descriptors, counted the same way each time (the listing's own among them).
inline long open_descriptors()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}
