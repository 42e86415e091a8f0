// The bench's sound device: waveOut opens on the ALSA null device and a played buffer comes back
// to the callback window as MM_WOM_DONE, as the beeper output relies on.
#include <windows.h>

#include <mmsystem.h>

#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/support/message_pump.h"

namespace {

struct WaveEvents {
  int opened = 0;
  int done = 0;
  int closed = 0;
  WAVEHDR* doneHeader = nullptr;
};

LRESULT CALLBACK WaveWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* events = reinterpret_cast<WaveEvents*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (events) {
    switch (msg) {
      case MM_WOM_OPEN: ++events->opened; return 0;
      case MM_WOM_DONE:
        ++events->done;
        events->doneHeader = reinterpret_cast<WAVEHDR*>(lParam);
        return 0;
      case MM_WOM_CLOSE: ++events->closed; return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND CreateWaveWindow(WaveEvents* events) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WaveWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KrovelWaveTest";
  RegisterClassW(&wc);
  HWND hwnd =
      CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(events));
  return hwnd;
}

}  // namespace

TEST(wine_bench, wave_out_buffer_completes_with_done_message) {
  ASSERT_GE(waveOutGetNumDevs(), 1u) << "no wave device: is the ALSA null device configured?";
  WaveEvents events;
  HWND hwnd = CreateWaveWindow(&events);
  ASSERT_NE(hwnd, nullptr);

  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 8000;
  format.wBitsPerSample = 8;
  format.nBlockAlign = 1;
  format.nAvgBytesPerSec = 8000;
  HWAVEOUT wave = nullptr;
  ASSERT_EQ(waveOutOpen(&wave, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(hwnd), 0, CALLBACK_WINDOW),
            MMSYSERR_NOERROR);

  std::vector<char> samples(160, static_cast<char>(0x80));  // 20 ms of silence
  WAVEHDR header{};
  header.lpData = samples.data();
  header.dwBufferLength = static_cast<DWORD>(samples.size());
  ASSERT_EQ(waveOutPrepareHeader(wave, &header, sizeof(header)), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(wave, &header, sizeof(header)), MMSYSERR_NOERROR);

  EXPECT_TRUE(krovel::testbench::PumpUntil([&] { return events.done > 0; }, 5000));
  EXPECT_EQ(events.opened, 1);
  EXPECT_EQ(events.doneHeader, &header);
  EXPECT_TRUE(header.dwFlags & WHDR_DONE);

  waveOutUnprepareHeader(wave, &header, sizeof(header));
  EXPECT_EQ(waveOutClose(wave), MMSYSERR_NOERROR);
  EXPECT_TRUE(krovel::testbench::PumpUntil([&] { return events.closed > 0; }, 5000));
  DestroyWindow(hwnd);
}
