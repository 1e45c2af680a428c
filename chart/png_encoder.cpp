// SPDX-License-Identifier: GPL-3.0-or-later
#include "png_encoder.h"

#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace chart {

namespace {

// libdeflate's level 6 with unfiltered rows makes the default chart a tenth smaller than the
// toolkit's writer (libpng's adaptive filters over zlib at level 6) in about a quarter of its
// time; filtering or lower levels made it larger, higher ones slower (bench/png_bench).
constexpr int kCompressionLevel = 6;

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkFrameBytes = 12;  // length, type and CRC around the data
constexpr std::size_t kHeaderDataBytes = 13;
constexpr std::size_t kPhysicalSizeDataBytes = 9;

std::size_t RowsSize(const QImage& image) {
    return (1 + 3 * std::size_t(image.width())) * std::size_t(image.height());
}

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

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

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

QByteArray EncodePng(const QImage& image) {
    if (image.isNull()) {
        throw std::invalid_argument("an empty image has no PNG");
    }
    if (image.hasAlphaChannel()) {
        throw std::invalid_argument("only opaque images are written as PNG");
    }
    if (image.format() != QImage::Format_RGB32) {
        return EncodePng(image.convertToFormat(QImage::Format_RGB32));
    }

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kCompressionLevel));
    if (!compressor) {
        throw std::runtime_error("out of memory for the PNG compressor");
    }
    // The rows and the room for their compressed form in one block, which the heap hands out
    // again to the next encoding of the same size.
    const std::size_t rowsSize = RowsSize(image);
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rowsSize);
    const std::unique_ptr<unsigned char[]> work(new unsigned char[rowsSize + bound]);
    unsigned char* const rows = work.get();
    unsigned char* const idat = rows + rowsSize;
    WriteRows(image, rows);
    const std::size_t idatSize =
        libdeflate_zlib_compress(compressor.get(), rows, rowsSize, idat, bound);
    if (idatSize == 0 || idatSize > PNG_UINT_31_MAX) {
        throw std::runtime_error("the PNG rows cannot be compressed");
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
