// Shared by the replace helper's tests: what a folder holds, and a small
// disk filled up.
#pragma once

#include "System.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

// The names in a folder, sorted.
inline std::vector<String> Entries(const std::filesystem::path& folder)
{
    std::vector<String> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Fills a small disk at folder but for about free bytes, with a file named
// "filler".
inline void FillUpTo(const std::filesystem::path& folder, off_t free)
{
    const int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::vector<char> block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::ftruncate(filler, std::max<off_t>(0, ::lseek(filler, 0, SEEK_CUR) - free));
    ::close(filler);
}

// An empty scratch folder of this process's, under the temporary folder.
inline std::filesystem::path FreshFolder(const String& prefix)
{
    const auto folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
