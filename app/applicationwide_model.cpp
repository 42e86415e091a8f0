// The emulator's document: defaults, the settings record in its fixed order, and the per-file
// joystick and key settings in a profile section named after the file.
#include "app/applicationwide_model.h"

#include <cwchar>

#include "app/spectrum_app.h"
#include "framework/settings_stream.h"

namespace {

constexpr uint16_t kDefaultSpeedKeys[10] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};

std::wstring NumberedName(const wchar_t* family, int i)
{
    return family + std::to_wstring(i);
}

}  // namespace

IMPLEMENT_DYNCREATE(TApplicationwideModel, CAppModel)

BEGIN_MESSAGE_MAP(TApplicationwideModel, CAppModel)
END_MESSAGE_MAP()

TApplicationwideModel::TApplicationwideModel()
{
    ResetSpeedKeys();
    if (CSpectrumApp* app = GetSpectrumApp()) {
        folderCopy = app->currentFolder;
    }
}

TApplicationwideModel::~TApplicationwideModel()
{
    if (!folderCopy.empty()) {
        if (CSpectrumApp* app = GetSpectrumApp()) {
            app->RememberCurrentFile();
        }
    }
}

void TApplicationwideModel::ResetSpeedKeys()
{
    for (int i = 0; i < 10; ++i) {
        SpeedKey[i] = kDefaultSpeedKeys[i];
    }
}

void TApplicationwideModel::DeleteContents()
{
    CAppModel::DeleteContents();
    if (CSpectrumApp* app = GetSpectrumApp()) {
        folderCopy = app->currentFolder;
    }
}

void TApplicationwideModel::SaveState(SettingsStream& stream)
{
    if (!currentFileName.empty()) {
        StoreFileSettings(currentFileName);
    }
    const int32_t numbers[] = {AllowKempston, AllowKempstonArrowKeys, AllowKempstonTab, iAllowKempstonEnter,
                               iAllowKempstonSpace, AllowKempstonPen, stretchFlags, spareValue,
                               bitmapWidth, bitmapHeight, soundOn, bitmapWidth, bitmapHeight};
    for (int32_t n : numbers) {
        stream.WriteNumber(static_cast<DWORD>(n));
    }
    for (uint16_t c : CursorMap) {
        stream.WriteNumber(c);
    }
    for (uint16_t k : SpeedKey) {
        stream.WriteNumber(k);
    }
    stream.WriteNumber(static_cast<DWORD>(layoutMode));
    stream.WriteText(fontName);
    CAppModel::SaveState(stream);
}

void TApplicationwideModel::LoadState(SettingsStream& stream)
{
    auto number = [&stream] { return static_cast<int32_t>(stream.ReadNumber()); };
    AllowKempston = number();
    AllowKempstonArrowKeys = number();
    AllowKempstonTab = number();
    iAllowKempstonEnter = number();
    iAllowKempstonSpace = number();
    AllowKempstonPen = number();
    stretchFlags = number();
    spareValue = number();
    bitmapWidth = number();
    bitmapHeight = number();
    soundOn = number();
    bitmapWidth = number();
    bitmapHeight = number();
    for (uint16_t& c : CursorMap) {
        c = static_cast<uint16_t>(stream.ReadNumber());
    }
    int sum = 0;
    for (uint16_t& k : SpeedKey) {
        k = static_cast<uint16_t>(stream.ReadNumber());
        sum += k;
    }
    if (sum == 0) {
        ResetSpeedKeys();
    }
    layoutMode = number();
    const std::wstring font = stream.ReadText();
    if (!font.empty()) {
        fontName = font;
    }
    CAppModel::LoadState(stream);
    AllowKempstonArrowKeys = 1;
}

void TApplicationwideModel::StoreFileSettings(const std::wstring& name)
{
    CWinApp* app = AfxGetApp();
    if (!app || name.empty()) {
        return;
    }
    const wchar_t* section = name.c_str();
    const struct {
        const wchar_t* entry;
        int32_t value;
    } values[] = {
        {L"AllowKempston", AllowKempston},
        {L"AllowKempstonPen", AllowKempstonPen},
        {L"AllowKempstonArrowKeys", AllowKempstonArrowKeys},
        {L"AllowKempstonTab", AllowKempstonTab},
        {L"iAllowKempstonEnter", iAllowKempstonEnter},
        {L"iAllowKempstonSpace", iAllowKempstonSpace},
    };
    for (const auto& v : values) {
        app->WriteProfileInt(section, v.entry, v.value);
    }
    for (int i = 0; i < 4; ++i) {
        app->WriteProfileInt(section, NumberedName(L"CursorMap", i).c_str(), CursorMap[i]);
    }
    for (int i = 0; i < 10; ++i) {
        app->WriteProfileInt(section, NumberedName(L"SpeedKey", i).c_str(), SpeedKey[i]);
    }
}

void TApplicationwideModel::LoadFileSettings(const std::wstring& name)
{
    ResetSpeedKeys();
    CWinApp* app = AfxGetApp();
    if (!app || name.empty()) {
        return;
    }
    const wchar_t* section = name.c_str();
    if (static_cast<int>(app->GetProfileInt(section, L"AllowKempston", -1)) == -1) {
        return;  // the file has no stored settings
    }
    auto read = [&](const wchar_t* entry, int fallback) {
        return static_cast<int32_t>(app->GetProfileInt(section, entry, fallback));
    };
    AllowKempston = read(L"AllowKempston", 1);
    AllowKempstonPen = read(L"AllowKempstonPen", 1);
    AllowKempstonArrowKeys = read(L"AllowKempstonArrowKeys", 1);
    AllowKempstonTab = read(L"AllowKempstonTab", 1);
    iAllowKempstonEnter = read(L"iAllowKempstonEnter", 0);
    iAllowKempstonSpace = read(L"iAllowKempstonSpace", 0);
    for (int i = 0; i < 4; ++i) {
        CursorMap[i] = static_cast<uint16_t>(read(NumberedName(L"CursorMap", i).c_str(), 0));
    }
    for (int i = 0; i < 10; ++i) {
        SpeedKey[i] = static_cast<uint16_t>(read(NumberedName(L"SpeedKey", i).c_str(), 0));
        if (SpeedKey[i] == 0) {
            SpeedKey[i] = kDefaultSpeedKeys[i];
        }
    }
}
