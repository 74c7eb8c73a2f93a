// Images kept by key from frame to frame within a budget of bytes: after a frame, the images
// unused the longest go while all take more than the budget. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "desktop/PixelImage.h"

namespace desktop {

template <class Key, class Hash = std::hash<Key>>
class ImageCache {
public:
    explicit ImageCache(size_t budgetBytes) : m_budget(budgetBytes) {}

    // The image kept under the key, now marked as used in this frame; null when there is none.
    const PixelImage* find(const Key& key) {
        auto found = m_entries.find(key);
        if (found == m_entries.end())
            return nullptr;
        found->second.lastUsed = m_frame;
        return &found->second.image;
    }
    // Keeps the image under the key (which has none), as used in this frame.
    const PixelImage& insert(const Key& key, PixelImage image) {
        m_bytes += image.bytes();
        return m_entries.emplace(key, Entry{std::move(image), m_frame}).first->second.image;
    }
    // Ends a frame, dropping the longest unused images while all take more than the budget.
    void endFrame() {
        ++m_frame;
        if (m_bytes <= m_budget)
            return;
        std::vector<std::pair<uint64_t, const Key*>> byAge;
        byAge.reserve(m_entries.size());
        for (const auto& entry : m_entries)
            byAge.emplace_back(entry.second.lastUsed, &entry.first);
        std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Key> dropped;
        for (const auto& old : byAge) {
            if (m_bytes <= m_budget)
                break;
            m_bytes -= m_entries.find(*old.second)->second.image.bytes();
            dropped.push_back(*old.second);
        }
        for (const Key& key : dropped)
            m_entries.erase(key);
    }

    size_t count() const { return m_entries.size(); }
    size_t bytes() const { return m_bytes; }

private:
    struct Entry {
        PixelImage image;
        uint64_t lastUsed = 0;
    };

    std::unordered_map<Key, Entry, Hash> m_entries;
    size_t m_budget;
    size_t m_bytes = 0;
    uint64_t m_frame = 0;
};

}  // namespace desktop
