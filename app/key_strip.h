// CKeyStrip: the on-screen key strip below the picture. Drawn once into a bitmap of its own; a
// stylus press holds one key (shown inverted) until the stylus is lifted, wherever that is.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/classlib/classlib.h"

class CPeripheral;

class CKeyStrip : public CWnd {
public:
    explicit CKeyStrip(CPeripheral* screen) : owner(screen) {}
    ~CKeyStrip() override;

    // A child with control identifier 1235 at (x, y), 240 pixels wide and `height` high.
    BOOL CreateStrip(CWnd* parent, int x, int y, int height);
    // Relabels the ten lower keys: with the document's speed keys, or the digits 1..9, 0.
    void DrawSpeedKeys(BOOL withSettings);

    bool IsPressed() const { return pressed; }
    int PressedCode() const { return pressedCode; }
    const RECT& PressedRect() const { return pressedRect; }
    HDC Surface() const { return surface; }

protected:
    int OnCreate(LPCREATESTRUCTW cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void DrawEmbossed(const RECT& rect, const wchar_t* label);
    HFONT CreateLabelFont() const;
    const uint16_t* SpeedKeys() const;

    HDC surface = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ replacedBitmap = nullptr;
    CPeripheral* owner;
    bool pressed = false;
    RECT pressedRect{};
    int pressedCode = 0;
};
