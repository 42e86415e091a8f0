// PNG and WAV output of the headless runner. Each file is made in memory and written through the
// file system's replacement, so a file that cannot be written leaves the old one and no temporary.
#include "image_writers.h"

#include <png.h>
#include <sndfile.h>

#include <cstring>

#include "core/machine/std_file_system.h"

namespace krovel::tools {

namespace {

bool WriteThroughReplacement(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::unique_ptr<IFile> file = StdFileSystem::Instance().OpenReplacement(WidePath(path));
    const bool ok = file && file->Write(bytes.data(), bytes.size()) && file->Close();
    if (!ok) error = "cannot write " + path;
    return ok;
}

// libsndfile's virtual file on a growing byte vector.
struct MemorySink {
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t SinkLength(void* user) { return static_cast<sf_count_t>(static_cast<MemorySink*>(user)->bytes.size()); }
sf_count_t SinkSeek(sf_count_t offset, int whence, void* user) {
    MemorySink& sink = *static_cast<MemorySink*>(user);
    const sf_count_t base = whence == SEEK_CUR ? sink.position : whence == SEEK_END ? SinkLength(user) : 0;
    if (base + offset < 0) return -1;
    sink.position = base + offset;
    return sink.position;
}
sf_count_t SinkRead(void* out, sf_count_t count, void* user) {
    MemorySink& sink = *static_cast<MemorySink*>(user);
    const sf_count_t left = SinkLength(user) - sink.position;
    const sf_count_t n = count < left ? count : (left > 0 ? left : 0);
    if (n > 0) std::memcpy(out, sink.bytes.data() + sink.position, static_cast<size_t>(n));
    sink.position += n;
    return n;
}
sf_count_t SinkWrite(const void* in, sf_count_t count, void* user) {
    MemorySink& sink = *static_cast<MemorySink*>(user);
    const size_t end = static_cast<size_t>(sink.position + count);
    if (end > sink.bytes.size()) sink.bytes.resize(end);
    std::memcpy(sink.bytes.data() + sink.position, in, static_cast<size_t>(count));
    sink.position += count;
    return count;
}
sf_count_t SinkTell(void* user) { return static_cast<MemorySink*>(user)->position; }

}  // namespace

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height, std::string& error) {
    if (rgb.size() != static_cast<size_t>(width) * height * 3 || width <= 0) {
        error = "no screen picture to write";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), width * 3, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        return false;
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), width * 3, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        return false;
    }
    bytes.resize(size);
    return WriteThroughReplacement(path, bytes, error);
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
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SF_VIRTUAL_IO io{SinkLength, SinkSeek, SinkRead, SinkWrite, SinkTell};
    MemorySink sink;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (!file) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // The raw bytes are the little-endian stereo samples the wave device plays; written as they are.
    const sf_count_t written = sf_write_raw(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    const bool ok = written == static_cast<sf_count_t>(samples.size());
    if (sf_close(file) != 0 || !ok) {
        error = "cannot write " + path;
        return false;
    }
    return WriteThroughReplacement(path, sink.bytes, error);
}

}  // namespace krovel::tools
