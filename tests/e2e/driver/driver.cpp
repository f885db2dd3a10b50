// Drives the installer's windows from another process, for the end-to-end scripts.
//   driver wait CAPTION [SECONDS]    a visible top-level window so captioned appears (exit 0)
//   driver absent CAPTION [SECONDS]  no such window appears within the time (exit 0)
//   driver texts CAPTION             prints "class<TAB>text" of every child window
//   driver click CAPTION TEXT        presses the child button whose text is TEXT
// Arguments and output are UTF-8.
#include <windows.h>
// windows.h first.
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t buf[4096] = {};
  SendMessageW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf));
  return buf;
}

HWND Find(const std::wstring& caption) {
  HWND hwnd = FindWindowW(nullptr, caption.c_str());
  return hwnd != nullptr && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

HWND WaitFor(const std::wstring& caption, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
    if (HWND hwnd = Find(caption)) {
      Sleep(300);  // let the children appear
      return hwnd;
    }
    Sleep(100);
  }
  return nullptr;
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> list;
  EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&list));
  return list;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 3) {
    std::fputs("usage: driver wait|absent|texts|click CAPTION [ARG]\n", stderr);
    return 2;
  }
  const std::wstring command = argv[1];
  const std::wstring caption = argv[2];
  const double seconds = argc > 3 ? _wtof(argv[3]) : 20.0;
  if (command == L"wait") return WaitFor(caption, seconds) != nullptr ? 0 : 1;
  if (command == L"absent") return WaitFor(caption, seconds) == nullptr ? 0 : 1;
  HWND window = WaitFor(caption, 20.0);
  if (window == nullptr) {
    std::fprintf(stderr, "no window \"%s\"\n", Utf8(caption).c_str());
    return 1;
  }
  if (command == L"texts") {
    for (HWND child : Children(window)) {
      wchar_t cls[128] = {};
      GetClassNameW(child, cls, 128);
      std::printf("%s\t%s\n", Utf8(cls).c_str(), Utf8(TextOf(child)).c_str());
    }
    return 0;
  }
  if (command == L"click" && argc > 3) {
    for (HWND child : Children(window)) {
      if (TextOf(child) == argv[3]) {
        PostMessageW(child, BM_CLICK, 0, 0);
        return 0;
      }
    }
    std::fprintf(stderr, "no button \"%s\"\n", Utf8(argv[3]).c_str());
    return 1;
  }
  return 2;
}
