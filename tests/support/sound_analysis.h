// Measurements on the 44100 Hz 16-bit stereo sample stream, for the sound tests: the stream's
// channels, the strength of one frequency (Goertzel), the frequency of a tone found by searching
// for the strongest one, and the power in bands of a spectrum (a plain radix-2 FFT).
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

namespace krovel::test {

constexpr double kRate = 44100.0;

// One channel (0 left, 1 right) of the device's bytes.
inline std::vector<double> Channel(const std::vector<uint8_t>& bytes, int channel) {
    std::vector<double> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        int16_t v;
        std::memcpy(&v, bytes.data() + 4 * i + 2 * channel, 2);
        out[i] = v;
    }
    return out;
}

// The mean removed, so that a steady level does not weigh in.
inline std::vector<double> WithoutMean(std::vector<double> x) {
    double mean = 0;
    for (double v : x) mean += v;
    mean /= x.empty() ? 1 : double(x.size());
    for (double& v : x) v -= mean;
    return x;
}

// Power of frequency f in x[from, from + n).
inline double Goertzel(const std::vector<double>& x, size_t from, size_t n, double f) {
    const double w = 2 * M_PI * f / kRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + n && i < x.size(); ++i) {
        const double s = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The strongest frequency between lo and hi Hz in x[from, from + n), to within step Hz.
inline double StrongestFrequency(const std::vector<double>& x, size_t from, size_t n, double lo, double hi,
                                 double step) {
    double best = lo, bestPower = -1;
    for (double f = lo; f <= hi; f += step) {
        const double p = Goertzel(x, from, n, f);
        if (p > bestPower) {
            bestPower = p;
            best = f;
        }
    }
    return best;
}

// Power spectrum of the first 2^k samples of x (k as large as fits), bins 0 .. n/2.
inline std::vector<double> PowerSpectrum(const std::vector<double>& x) {
    size_t n = 1;
    while (n * 2 <= x.size()) n *= 2;
    std::vector<std::complex<double>> a(x.begin(), x.begin() + long(n));
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; ++k, u *= w) {
                const std::complex<double> p = a[i + k], q = a[i + k + len / 2] * u;
                a[i + k] = p + q;
                a[i + k + len / 2] = p - q;
            }
        }
    }
    std::vector<double> power(n / 2 + 1);
    for (size_t i = 0; i < power.size(); ++i) power[i] = std::norm(a[i]);
    return power;
}

// Mean power of the spectrum's bins between lo and hi Hz (the spectrum of n samples).
inline double BandPower(const std::vector<double>& power, double lo, double hi) {
    const double binHz = kRate / double(2 * (power.size() - 1));
    double sum = 0;
    int bins = 0;
    for (size_t i = size_t(lo / binHz); i <= size_t(hi / binHz) && i < power.size(); ++i, ++bins) sum += power[i];
    return bins ? sum / bins : 0;
}

}  // namespace krovel::test
