// The runner's output files: the Spectrum screen as a PNG picture (libpng) and the beeper output
// as a WAV file (libsndfile). Both are made in memory and put in place only when complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krovel::tools {

// rgb: width x height RGB triplets, top row first. False (with error) on failure.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height, std::string& error);

// samples: the bytes of 16-bit stereo samples at sampleRate, as the wave device receives them.
bool WriteWav(const std::string& path, const std::vector<uint8_t>& samples, int sampleRate, std::string& error);

// Reads a PNG back as RGB triplets (for the runner's tests). False when it cannot be read.
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height);

}  // namespace krovel::tools
