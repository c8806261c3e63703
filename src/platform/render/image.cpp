/*
 * Makes, flips, enlarges, writes and reads RGBA pictures held as one byte array, four bytes to a
 * pixel, with no padding between rows. Pixel (x, y) starts at byte (y * width + x) * 4, and the
 * functions here rely on width, height and rgba agreeing. A picture whose rows came from the
 * bottom needs flipRows before writePng, which writes rows in the order they are held.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// stb's functions stay private to this file, so another file of the program
// may compile its own copy of them without a clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

Image Image::filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image image;
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    // Widening to size_t before multiplying keeps the product out of int, which a very large
    // picture could overflow. Negative sizes are 0 by now and give an empty array.
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
        image.rgba[i + 3] = a;
    }
    return image;
}

void Image::flipRows() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Each row in the upper half swaps with its mirror, so stopping at half matters: going on
    // would swap the rows back. With height 5, rows 0 and 4 then 1 and 3 swap, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
}

Image upscaled(const Image& image, int scale) {
    if (scale <= 1 || image.width == 0 || image.height == 0) return image;
    Image out;
    out.width = image.width * scale;
    out.height = image.height * scale;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    auto at = [&](int x, int y, int c) -> float {
        // Neighbours beyond the border read as the nearest edge pixel, so edges keep their colour
        // instead of reading outside the array.
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + c];
    };
    for (int y = 0; y < out.height; ++y) {
        // Centre of the output pixel in source pixel units, less half a pixel
        // so that blending runs between source pixel centres.
        float sy = (y + 0.5f) / scale - 0.5f;
        int y0 = static_cast<int>(std::floor(sy));
        float fy = sy - y0;
        for (int x = 0; x < out.width; ++x) {
            float sx = (x + 0.5f) / scale - 0.5f;
            // Rounds down, not towards zero. At scale 2, x = 0 gives sx = -0.25, so x0 = -1 and fx
            // = 0.75, and both neighbours clamp to pixel 0. x = 1 gives 0.25: three quarters of
            // pixel 0 and one quarter of pixel 1.
            int x0 = static_cast<int>(std::floor(sx));
            float fx = sx - x0;
            for (int c = 0; c < 4; ++c) {
                float top = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
                float bottom = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
                float v = top * (1 - fy) + bottom * fy;
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    return out;
}

Status writePng(const Image& image, const std::filesystem::path& path) {
    if (image.width <= 0 || image.height <= 0) return Status::failure("Cannot write an empty picture to " + path.string());
    int ok = stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
    if (!ok) return Status::failure("Cannot write the picture " + path.string());
    return Status::success();
}

Result<Image> readPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; `channels` receives the
    // file's own count. The buffer belongs to stb, so it is copied before being freed.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) return Result<Image>::failure("Cannot read the picture " + path.string());
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}
