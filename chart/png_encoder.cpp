// SPDX-License-Identifier: GPL-3.0-or-later
#include "png_encoder.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace chart {

namespace {

// The rows unfiltered and compressed by libdeflate at level 6: up to the default chart's size
// (709 x 602 pixels) at most 0.93 of the toolkit's file of the same pixels (libpng's adaptive
// filters over zlib at level 6) in about a quarter of its time. Larger pictures are also
// compressed with each row less the one above (the filter Up) and the smaller file kept:
// unfiltered, a third of the charts above 1.5 million pixels came out up to 8 % larger than the
// toolkit's file; with Up, those from 200,000 pixels on came out at most 0.992 of it, smaller
// ones up to a fifth larger; the smaller of the two is at most 0.981 of it. Measured over 3,549
// charts from 42 x 42 to 3000 x 3000 pixels. Level 4 took a quarter less time for files up to
// 0.98 of the toolkit's; levels 7 and up took half as long again and more.
constexpr int kCompressionLevel = 6;
constexpr qint64 kLargestUnfilteredOnly = 709 * 602;  // pixels

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkFrameBytes = 12;  // length, type and CRC around the data
constexpr std::size_t kHeaderDataBytes = 13;
constexpr std::size_t kPhysicalSizeDataBytes = 9;

// The PNG rows into out: each a filter byte (0, none) and the pixels as red, green, blue.
void WriteRows(const QImage& image, unsigned char* out) {
    // The sizes once: the image answers each question with a call into the toolkit.
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        *out++ = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            out[0] = static_cast<unsigned char>(qRed(pixel));
            out[1] = static_cast<unsigned char>(qGreen(pixel));
            out[2] = static_cast<unsigned char>(qBlue(pixel));
            out += 3;
        }
    }
}

// Turns the unfiltered rows into rows filtered with Up, each byte less the one above it; the
// first row, with nothing above, stays unfiltered. From the last row up, so that every row
// above is still the picture's own when its turn comes.
void FilterUp(unsigned char* rows, std::size_t rowBytes, int height) {
    for (int y = height - 1; y > 0; --y) {
        unsigned char* row = rows + std::size_t(y) * rowBytes;
        const unsigned char* above = row - rowBytes;
        row[0] = 2;
        for (std::size_t i = 1; i < rowBytes; ++i) {
            row[i] = static_cast<unsigned char>(row[i] - above[i]);
        }
    }
}

// The file being framed: libpng writes into a buffer sized for it beforehand, so that nothing
// allocates while libpng runs; an error jumps back with its message kept here.
struct PngFile {
    char* data;
    std::size_t capacity;
    std::size_t used = 0;
    char error[160] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* file = static_cast<PngFile*>(png_get_error_ptr(png));
    std::snprintf(file->error, sizeof file->error, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void AppendToFile(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<PngFile*>(png_get_io_ptr(png));
    if (length > file->capacity - file->used) {
        png_error(png, "the PNG file outgrew its buffer");
    }
    std::memcpy(file->data + file->used, data, length);
    file->used += length;
}

void FlushNothing(png_structp /*png*/) {}

// The signature, the header, the physical pixel size, the one IDAT chunk and the end, with
// libpng writing each chunk's frame and CRC. Returns false with file.error set on failure.
// Holds nothing that needs destroying across libpng's jump.
bool FramePng(PngFile& file, const QImage& image, const unsigned char* idat, std::size_t idatSize) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &file, OnPngError, OnPngWarning);
    if (png == nullptr) {
        std::snprintf(file.error, sizeof file.error, "libpng cannot start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (info == nullptr) {
        png_error(png, "out of memory");
    }
    png_set_write_fn(png, &file, AppendToFile, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        png_set_pHYs(png, info, png_uint_32(image.dotsPerMeterX()),
                     png_uint_32(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), idat, idatSize);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void PngWorkspace::CompressorDeleter::operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
}

PngWorkspace::PngWorkspace() = default;
PngWorkspace::~PngWorkspace() = default;

QByteArray EncodePng(const QImage& image) {
    PngWorkspace workspace;
    return EncodePng(image, workspace);
}

QByteArray EncodePng(const QImage& image, PngWorkspace& workspace) {
    if (image.isNull()) {
        throw std::invalid_argument("an empty image has no PNG");
    }
    if (image.hasAlphaChannel()) {
        throw std::invalid_argument("only opaque images are written as PNG");
    }
    if (image.format() != QImage::Format_RGB32) {
        return EncodePng(image.convertToFormat(QImage::Format_RGB32), workspace);
    }

    if (!workspace.compressor_) {
        workspace.compressor_.reset(libdeflate_alloc_compressor(kCompressionLevel));
        if (!workspace.compressor_) {
            throw std::runtime_error("out of memory for the PNG compressor");
        }
    }
    libdeflate_compressor* const compressor = workspace.compressor_.get();
    // The rows, then the room for their compressed form.
    const std::size_t rowBytes = 1 + 3 * std::size_t(image.width());
    const std::size_t rowsSize = rowBytes * std::size_t(image.height());
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, rowsSize);
    // Made anew when too small, or more than twice as large as needed, so that a workspace
    // holds memory in proportion to the picture it encodes.
    if (workspace.capacity_ < rowsSize + bound || workspace.capacity_ / 2 > rowsSize + bound) {
        workspace.block_.reset();
        workspace.capacity_ = 0;
        workspace.block_.reset(new unsigned char[rowsSize + bound]);
        workspace.capacity_ = rowsSize + bound;
    }
    unsigned char* const rows = workspace.block_.get();
    unsigned char* idat = rows + rowsSize;
    WriteRows(image, rows);
    std::size_t idatSize = libdeflate_zlib_compress(compressor, rows, rowsSize, idat, bound);
    if (idatSize == 0 || idatSize > PNG_UINT_31_MAX) {
        throw std::runtime_error("the PNG rows cannot be compressed");
    }
    // Up is kept only when smaller, so it is given the room after the first result, up to one
    // byte less than that.
    if (qint64(image.width()) * image.height() > kLargestUnfilteredOnly) {
        FilterUp(rows, rowBytes, image.height());
        unsigned char* const upIdat = idat + idatSize;
        const std::size_t upSize = libdeflate_zlib_compress(
            compressor, rows, rowsSize, upIdat, std::min(idatSize - 1, bound - idatSize));
        if (upSize != 0) {
            idat = upIdat;
            idatSize = upSize;
        }
    }

    const bool physical = image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0;
    const std::size_t fileSize = kSignatureBytes + kChunkFrameBytes + kHeaderDataBytes +
                                 (physical ? kChunkFrameBytes + kPhysicalSizeDataBytes : 0) +
                                 kChunkFrameBytes + idatSize + kChunkFrameBytes;
    QByteArray bytes(qsizetype(fileSize), Qt::Uninitialized);
    PngFile file{bytes.data(), fileSize};
    if (!FramePng(file, image, idat, idatSize)) {
        throw std::runtime_error(std::string("libpng: ") + file.error);
    }
    if (file.used != fileSize) {
        throw std::runtime_error("libpng wrote a PNG file of an unexpected size");
    }
    return bytes;
}

}  // namespace chart
