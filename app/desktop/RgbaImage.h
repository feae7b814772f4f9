#pragma once
// An 8-bit RGBA picture, top row first, as PNG files store it: screenshots and reference images.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }

    // Reads the bound framebuffer (needs a current GL context).
    static RgbaImage CaptureFramebuffer(int width, int height);
    static bool ReadPng(const std::filesystem::path& path, RgbaImage& out, std::string& error);
    bool WritePng(const std::filesystem::path& path, std::string& error) const;
};
