#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace lf {

// Writes RGBA pixels (rows from the top down) as a PNG; false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);
// Reads a PNG as RGBA rows from the top down; empty when it cannot be read.
std::vector<std::uint8_t> ReadPng(const std::filesystem::path& file, int& width, int& height);
// The same for a PNG held in memory.
std::vector<std::uint8_t> DecodePng(std::span<const std::uint8_t> png, int& width, int& height);

}  // namespace lf
