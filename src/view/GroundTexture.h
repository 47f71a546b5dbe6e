#pragma once
// The ground texture file: a raw PPM whose header is skipped and whose image is always
// read as 512 by 512 red, green, blue bytes, whatever the header says.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int GroundTextureSize = 512;
inline constexpr std::size_t GroundTextureBytes = GroundTextureSize * GroundTextureSize * 3;

enum class GroundTextureError { None, CannotRead, TooLarge, NotRawPpm };

struct GroundTextureResult {
    GroundTextureError error = GroundTextureError::None;
    std::vector<std::uint8_t> image; // GroundTextureBytes when read
};

GroundTextureResult readGroundTexture(const std::vector<std::uint8_t>& bytes);
GroundTextureResult readGroundTextureFile(const std::string& path);
// The text shown for an error, with the information icon.
const char* groundTextureMessage(GroundTextureError error);
// The same, naming the file where the error concerns it.
std::string groundTextureMessage(GroundTextureError error, const std::string& path);
