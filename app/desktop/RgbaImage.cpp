/*
 * Moves pictures between the GL framebuffer, PNG files and memory. All three paths keep the same
 * layout, four bytes a pixel with no padding between rows, and WritePng checks the buffer against
 * it before handing it over.
 */
#include "app/desktop/RgbaImage.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include "app/desktop/Gl.h"

#include <cstring>

RgbaImage RgbaImage::CaptureFramebuffer(int width, int height) {
    RgbaImage img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height * 4);
    // Rows must come tightly packed: an alignment of 8 would pad rows of odd width and overrun the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // GL reads bottom row first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 then 1 and 3 trade places and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = img.pixels.data() + y * row;
        uint8_t* b = img.pixels.data() + (height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window is opaque whatever alpha the last draw left behind.
    for (size_t i = 3; i < img.pixels.size(); i += 4)
        img.pixels[i] = 255;
    return img;
}

bool RgbaImage::ReadPng(const std::filesystem::path& path, RgbaImage& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for four channels whatever the file holds; n receives the file's own count and
    // goes unused.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "cannot read " + path.string() + ": " +
                (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool RgbaImage::WritePng(const std::filesystem::path& path, std::string& error) const {
    if (empty() || pixels.size() != static_cast<size_t>(width) * height * 4) {
        error = "no picture to write to " + path.string();
        return false;
    }
    std::error_code ec;
    // A failure here is not reported by itself; it shows as the failed write below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}
