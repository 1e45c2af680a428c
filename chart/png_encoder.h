// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's bitmap as a PNG file, for the renderer and for the clipboard alike.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <memory>

struct libdeflate_compressor;

namespace chart {

// What an encoding works in: the compressor and one block for the rows and their compressed
// form. A program that writes many pictures keeps one for each thread that encodes and passes
// it every time, so that these are not made anew for each picture (every new page of them
// costs the system a fault). One thread at a time uses it.
class PngWorkspace {
  public:
    PngWorkspace();
    ~PngWorkspace();
    PngWorkspace(const PngWorkspace&) = delete;
    PngWorkspace& operator=(const PngWorkspace&) = delete;

    // The bytes of its block, which grows to the largest picture it encoded.
    std::size_t blockBytes() const { return capacity_; }

  private:
    friend QByteArray EncodePng(const QImage& image, PngWorkspace& workspace);
    struct CompressorDeleter {
        void operator()(libdeflate_compressor* compressor) const;
    };
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor_;
    std::unique_ptr<unsigned char[]> block_;
    std::size_t capacity_ = 0;
};

// An opaque bitmap as an 8-bit RGB PNG: the same pixels as the image, with its dots per metre
// as the physical pixel size when it has them. Text, gamma and colour space are not written;
// the chart's bitmaps carry none. Throws std::invalid_argument for an empty image or one with
// an alpha channel, std::runtime_error when the file cannot be made (the reason in its text).
QByteArray EncodePng(const QImage& image, PngWorkspace& workspace);

// The same with a workspace of its own.
QByteArray EncodePng(const QImage& image);

}  // namespace chart
