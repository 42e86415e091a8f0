// PNG and WAV output of the headless runner.
#include "image_writers.h"

#include <png.h>
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace krovel::tools {

namespace {

bool MoveIntoPlace(const std::string& temporary, const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height, std::string& error) {
    if (rgb.size() != static_cast<size_t>(width) * height * 3 || width <= 0) {
        error = "no screen picture to write";
        return false;
    }
    const std::string temporary = path + ".tmp";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, rgb.data(), width * 3, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        std::remove(temporary.c_str());
        return false;
    }
    return MoveIntoPlace(temporary, path, error);
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool WriteWav(const std::string& path, const std::vector<uint8_t>& samples, int sampleRate, std::string& error) {
    const std::string temporary = path + ".tmp";
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // The raw bytes are the little-endian stereo samples the wave device plays; written as they are.
    const sf_count_t written = sf_write_raw(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    const bool ok = written == static_cast<sf_count_t>(samples.size());
    if (sf_close(file) != 0 || !ok) {
        error = "cannot write " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return MoveIntoPlace(temporary, path, error);
}

}  // namespace krovel::tools
