#pragma once
// Rewrites the size in a PNG's header (with a valid checksum), to make small files that claim huge pictures.

#include <array>
#include <cstddef>
#include <cstdint>

namespace testsupport {

/// The PNG chunk checksum (CRC-32 over the chunk type and data).
inline std::uint32_t pngCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1U) != 0 ? (crc >> 1U) ^ 0xEDB88320U : crc >> 1U;
        }
    }
    return crc ^ 0xFFFFFFFFU;
}

/// Sets the IHDR width and height of the PNG in `bytes` (any byte container of at least 33 bytes) and its CRC.
template <typename Bytes>
void setPngSize(Bytes& bytes, std::uint32_t width, std::uint32_t height) {
    const auto put = [&bytes](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<typename Bytes::value_type>((v >> (24U - 8U * i)) & 0xFFU);
        }
    };
    put(16, width);
    put(20, height);
    std::array<std::uint8_t, 17> chunk{};  // "IHDR" and its 13 data bytes
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        chunk[i] = static_cast<std::uint8_t>(bytes[12 + i]);
    }
    put(29, pngCrc(chunk.data(), chunk.size()));
}

}  // namespace testsupport
