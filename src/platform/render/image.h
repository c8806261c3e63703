#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/result.h"

// An 8-bit RGBA picture, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;   // width * height * 4

    static Image filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // Turns rows stored from the bottom (as OpenGL reads them) top first.
    void flipRows();
};

// `scale` times as wide and high, blended between pixel centres (bilinear):
// the same picture larger, no new detail. Scale 1 (or less) returns a copy.
Image upscaled(const Image& image, int scale);

// Writes a PNG file; the folder must exist.
Status writePng(const Image& image, const std::filesystem::path& path);
// Reads a PNG file as RGBA (for tests and tools).
Result<Image> readPng(const std::filesystem::path& path);
