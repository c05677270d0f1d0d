// Decodes pictures with libpng and libjpeg (the libraries made and fuzzed for reading these formats from any
// source); everything else sees decodeImage().

#include "engine/image_decode.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

bool isPng(const std::vector<std::uint8_t>& b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};  // NOLINT
    return b.size() >= 8 && std::memcmp(b.data(), kSignature, 8) == 0;
}

bool isJpeg(const std::vector<std::uint8_t>& b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

std::string tooLarge(std::uint32_t w, std::uint32_t h, int maxSide) {
    return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " + std::to_string(maxSide) +
           " a side the renderer can hold";
}

std::optional<DecodedImage> decodePng(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = image.message;
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<std::uint32_t>(maxSide) ||
        image.height > static_cast<std::uint32_t>(maxSide)) {
        error = tooLarge(image.width, image.height, maxSide);
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

/// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the decoder.
struct JpegErrors {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to this
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];  // NOLINT(cppcoreguidelines-avoid-c-arrays): libjpeg writes a char buffer
};

void jpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);  // NOLINT: libjpeg's error manager is our first member
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);  // NOLINT(cert-err52-cpp): the only way out that libjpeg allows
}

void jpegQuiet(j_common_ptr /*info*/, int /*level*/) {}  // warnings (damaged but readable data) are not logged

/// The jump lands in this function's frame, which holds no object with a destructor; the pixels live in `out`.
bool decodeJpegInto(const std::vector<std::uint8_t>& bytes, int maxSide, DecodedImage& out, JpegErrors& errors,
                    bool& tooBig) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegErrorExit;
    errors.manager.emit_message = jpegQuiet;
    if (setjmp(errors.back) != 0) {  // NOLINT(cert-err52-cpp)
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(maxSide) ||
        info.image_height > static_cast<JDIMENSION>(maxSide)) {
        out.width = static_cast<int>(info.image_width);
        out.height = static_cast<int>(info.image_height);
        tooBig = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4U;
    out.rgba.assign(stride * static_cast<std::size_t>(out.height), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + static_cast<std::size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<DecodedImage> decodeJpeg(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& error) {
    DecodedImage out;
    JpegErrors errors{};
    bool tooBig = false;
    if (!decodeJpegInto(bytes, maxSide, out, errors, tooBig)) {
        error = tooBig
                    ? tooLarge(static_cast<std::uint32_t>(out.width), static_cast<std::uint32_t>(out.height), maxSide)
                    : std::string(errors.message);
        if (error.empty()) {
            error = "damaged picture data";
        }
        return std::nullopt;
    }
    return out;
}

bool withinSide(std::uint32_t w, std::uint32_t h, int maxSide) {
    return w > 0 && h > 0 && w <= static_cast<std::uint32_t>(maxSide) && h <= static_cast<std::uint32_t>(maxSide);
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24U) | (static_cast<std::uint32_t>(p[1]) << 16U) |
           (static_cast<std::uint32_t>(p[2]) << 8U) | static_cast<std::uint32_t>(p[3]);
}

/// True when the PNG's chunks follow one another to its closing chunk, which ends the file, each with the CRC
/// of its type and data: the damage a decoder would refuse (a cut, a flipped bit) shows here at the cost of a
/// checksum, without inflating a pixel.
bool pngChunksWhole(const std::vector<std::uint8_t>& b) {
    std::size_t at = 8;  // after the signature
    while (at + 12 <= b.size()) {
        const std::uint32_t length = bigEndian32(&b[at]);
        if (length > b.size() - at - 12) {
            return false;
        }
        const std::uint8_t* typeAndData = &b[at + 4];
        const auto crc = static_cast<std::uint32_t>(crc32(0L, typeAndData, static_cast<uInt>(length + 4)));
        if (crc != bigEndian32(typeAndData + 4 + length)) {
            return false;
        }
        const bool end = std::memcmp(typeAndData, "IEND", 4) == 0;
        at += 12 + static_cast<std::size_t>(length);
        if (end) {
            return at == b.size();
        }
    }
    return false;
}

bool endsAsJpeg(const std::vector<std::uint8_t>& b) {
    return b.size() >= 4 && b[b.size() - 2] == 0xFF && b[b.size() - 1] == 0xD9;
}

std::optional<ImageSize> pngSize(const std::vector<std::uint8_t>& bytes, int maxSide) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return std::nullopt;
    }
    const std::uint32_t w = image.width;
    const std::uint32_t h = image.height;
    png_image_free(&image);
    if (!withinSide(w, h, maxSide)) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

/// The jump lands in this function's frame, which holds no object with a destructor.
bool jpegHeaderInto(const std::vector<std::uint8_t>& bytes, ImageSize& out, JpegErrors& errors) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegErrorExit;
    errors.manager.emit_message = jpegQuiet;
    if (setjmp(errors.back) != 0) {  // NOLINT(cert-err52-cpp)
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    out.width = static_cast<int>(info.image_width);
    out.height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<ImageSize> jpegSize(const std::vector<std::uint8_t>& bytes, int maxSide) {
    ImageSize size;
    JpegErrors errors{};
    if (!jpegHeaderInto(bytes, size, errors) ||
        !withinSide(static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height), maxSide)) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::vector<std::uint8_t>& bytes, int maxSide) {
    if (isPng(bytes) && pngChunksWhole(bytes)) {
        return pngSize(bytes, maxSide);
    }
    if (isJpeg(bytes) && endsAsJpeg(bytes)) {
        return jpegSize(bytes, maxSide);
    }
    return std::nullopt;
}

std::optional<DecodedImage> decodeImage(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    if (isPng(bytes)) {
        return decodePng(bytes, maxSide, error);
    }
    if (isJpeg(bytes)) {
        return decodeJpeg(bytes, maxSide, error);
    }
    error = "not a PNG or JPEG picture";
    return std::nullopt;
}

}  // namespace engine
