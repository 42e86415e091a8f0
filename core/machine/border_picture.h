// The border around the 256 x 192 screen area as the beam draws it: every colour change takes
// effect at its T-state. The picture is 352 x 296 palette indices (one byte a pixel); the
// screen-area rectangle inside it is left to the screen renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/machine/ula_timing.h"

namespace krovel {

class IDisplaySurface;

// How much of the border the picture shows around the screen area.
struct PictureCrop {
    static constexpr int kLeft = 48;
    static constexpr int kRight = 48;
    static constexpr int kTop = 48;
    static constexpr int kBottom = 56;
    static constexpr int kScreenWidth = 256;
    static constexpr int kScreenHeight = 192;
    static constexpr int kWidth = kLeft + kScreenWidth + kRight;    // 352
    static constexpr int kHeight = kTop + kScreenHeight + kBottom;  // 296
};

class BorderPicture {
public:
    BorderPicture();  // white border

    // The frame's border colour changes to colour (0-7) from frame T-state t on.
    void Change(int32_t t, int colour);
    // One colour for the whole frame (no timeline).
    void SetColour(int colour);
    // Draws the current frame's border from its colour changes (again, if called twice); false
    // when the picture was left as it was (one colour, the one it already shows).
    bool Draw(const UlaTiming& timing);
    // The next frame starts with the colour the last one ended with.
    void NextFrame();
    int Colour() const { return changes.empty() ? startColour : changes.back().colour; }

    // kWidth x kHeight palette indices, top row first.
    const uint8_t* Indices() const {
        FillPixels();
        return pixels.data();
    }
    uint8_t At(int x, int y) const { return Indices()[std::size_t(y) * PictureCrop::kWidth + std::size_t(x)]; }
    // The picture as runs of one colour, line after line, left to right; none covers the screen
    // area. A run starts and ends at an even pixel: the beam draws two pixels a T-state.
    struct Run {
        uint16_t y, x0, x1;
        uint8_t index;
    };
    const std::vector<Run>& Runs() const { return runs; }

private:
    struct ColourChange {
        int32_t t;
        int colour;
    };
    void DrawSegment(const UlaTiming& timing, int y, int x0, int x1, std::size_t& next, int& colour);

    std::vector<ColourChange> changes;  // this frame's, in T-state order
    int startColour = 7;
    int drawnUniform = -1;  // the colour the whole border was last drawn in, or -1
    // The pixels are made from the runs when they are asked for (the display needs only the runs).
    void FillPixels() const;
    mutable std::vector<uint8_t> pixels;
    mutable bool pixelsStale = false;
    std::vector<Run> runs;
};

// The bordered picture: the border's indices with the screen area taken from surface (a stretched
// surface is sampled at every second pixel). Empty without a surface of at least 256 x 192.
std::vector<uint8_t> BorderedPictureIndices(const BorderPicture& border, IDisplaySurface* surface);

}  // namespace krovel
