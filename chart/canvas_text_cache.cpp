// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas_text_cache.h"

#include <QHashFunctions>
#include <utility>

namespace chart {

std::size_t TextBoxCache::KeyHash::operator()(const TextBoxKey& key) const {
    // Mixes the same four fields that the key's equality compares, so equal keys hash alike.
    return qHashMulti(0, key.pixelSize, key.ink, key.box, key.text);
}

std::optional<TextBox> TextBoxCache::find(const TextBoxKey& key) const {
    const std::lock_guard lock(mutex_);
    const auto found = boxes_.find(key);
    if (found == boxes_.end()) {
        return std::nullopt;
    }
    // A copy made under the lock; its shared pixels outlive an eviction by another thread.
    return found->second;
}

void TextBoxCache::insert(const TextBoxKey& key, TextBox box) {
    // The limit is 131072 bytes: a 256 by 128 box at 32 bits a pixel still fits.
    if (box.pixels.sizeInBytes() > kMostBytes / 8) {
        box.pixels = QImage();
    }
    const std::lock_guard lock(mutex_);
    const auto [kept, added] = boxes_.try_emplace(key, box);
    if (added) {
        order_.push_back(key);
        bytes_ += box.pixels.sizeInBytes();
    } else if (box.stage > kept->second.stage) {
        // The key keeps its place in order_, so a replaced text ages from its first insertion.
        bytes_ += box.pixels.sizeInBytes() - kept->second.pixels.sizeInBytes();
        kept->second = std::move(box);
    } else {
        // Another thread may have drawn the same text meanwhile; its box is the same.
        return;
    }
    while (bytes_ > kMostBytes || order_.size() > kMostTexts) {
        // Each kept key stands in order_ exactly once, so this lookup succeeds.
        const auto oldest = boxes_.find(order_.front());
        bytes_ -= oldest->second.pixels.sizeInBytes();
        boxes_.erase(oldest);
        order_.pop_front();
    }
}

}  // namespace chart
