// SPDX-License-Identifier: GPL-3.0-or-later
// Texts on their opaque boxes as a bitmap shows them, kept between refreshes: every refresh
// draws the same signs, numbers and captions, and copying a box costs a small part of laying
// out and blending its glyphs again.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace chart {

// A text in one font size, ink colour and box colour (both 0xAARRGGBB).
struct TextBoxKey {
    int pixelSize = 0;
    std::uint32_t ink = 0;
    std::uint32_t box = 0;
    QString text;

    bool operator==(const TextBoxKey&) const = default;
};

struct TextBox {
    int advance = 0;  // the text's width in pixels
    // The box's pixels, the text drawn on it; null where the text's ink reaches beyond its box,
    // so that what lies around the box shows through the glyphs' edges.
    QImage pixels;
    // How far the text has come: measured, drawn once (by the toolkit, in place), or boxed
    // (its ink looked at and pixels as above). A text is boxed at its second drawing, so that
    // one drawn only once costs a single drawing.
    enum class Stage { Measured, DrawnOnce, Boxed };
    Stage stage = Stage::Boxed;
};

// Bounded by the bytes of its pixels and its number of texts, the oldest going first; safe to
// use from several threads at once, as the renderer's batches draw on several.
class TextBoxCache {
  public:
    static constexpr qsizetype kMostBytes = qsizetype{1} << 20;
    static constexpr std::size_t kMostTexts = 4096;

    std::optional<TextBox> find(const TextBoxKey& key) const;
    // A box larger than an eighth of the cache is kept without its pixels. A text kept already
    // is replaced where the box has come further.
    void insert(const TextBoxKey& key, TextBox box);

  private:
    struct KeyHash {
        std::size_t operator()(const TextBoxKey& key) const;
    };

    mutable std::mutex mutex_;
    std::unordered_map<TextBoxKey, TextBox, KeyHash> boxes_;
    std::deque<TextBoxKey> order_;  // oldest first
    qsizetype bytes_ = 0;
};

}  // namespace chart
