// Drives the installer's windows from another process, for the end-to-end scripts.
//   driver wait CAPTION [SECONDS]    a visible top-level window so captioned appears (exit 0)
//   driver absent CAPTION [SECONDS]  no such window appears within the time (exit 0)
//   driver gone CAPTION [SECONDS] [HANDLE]
//                                    no such window (or none but another than the window
//                                    HANDLE) is left within the time (exit 0)
//   driver handle CAPTION            prints the window's handle
//   driver windows                   prints the captions of the visible top-level windows
//   driver texts CAPTION             prints "class<TAB>text" of every visible child window
//                                    ("position/maximum" of a progress bar), and
//                                    "class item<TAB>text" of each item of a list
//   driver click CAPTION TEXT        presses the child button whose text is TEXT
//   driver timeclick CAPTION TEXT WINDOW [SECONDS]
//                                    presses the button TEXT and prints the milliseconds
//                                    until the window WINDOW is up and answering (exit 1
//                                    when it is not within SECONDS, 60 by default)
//   driver checked CAPTION           prints the text of every checked radio button or box
//   driver focus CAPTION             prints "class<TAB>text" of the control that has the focus
//   driver enabled CAPTION TEXT      prints "enabled" or "disabled" for the control TEXT
//   driver ticks CAPTION             prints "1<TAB>item" or "0<TAB>item" for each item of the
//                                    check list (a tick is the item's data)
//   driver tick CAPTION ITEM         a click on the item's check box
//   driver settext CAPTION TEXT      puts TEXT into the first edit box, as if typed
//   driver open CAPTION ITEM         double-clicks the list box item ITEM
//   driver pick CAPTION ITEM         picks ITEM in the combo box
//   driver key CAPTION VK            a key press (virtual key, decimal) at the focused control
//   driver alt CAPTION VK            the same key pressed with Alt held
//   driver close CAPTION             the window's close box
//   driver rect CAPTION              prints "left top width height" of the window
//   driver layout CAPTION            checks the layout as the screen's DPI gives it: every
//                                    visible control inside its window and off the icon;
//                                    prints each fault and exits 1, or "layout ok: N controls"
//   driver owner CAPTION             prints the caption of the window's owner
//   driver link FILE                 prints the target, arguments and working directory of
//                                    a shell link, one per line, read through IShellLinkA
//   driver run FILE                  starts what a shell link starts (its target with its
//                                    arguments in its working directory), waits, and exits
//                                    with the program's exit code
//   driver watch COMMAND-LINE        runs the program, looks at the top-level windows every few
//                                    milliseconds while it runs, prints "class<TAB>caption"
//                                    of each window of the program seen (shown, or hidden
//                                    and of our own classes), and exits with the program's
//                                    exit code
//   driver hold FILE FLAG            opens FILE without sharing, prints "held", and keeps it
//                                    open until the file FLAG exists
//   driver files DIR                 prints "path<TAB>attributes<TAB>last write" of every file
//                                    and folder below DIR as Windows sees them (attributes:
//                                    the read-only, hidden, system and directory bits; no
//                                    time for a folder)
// An empty CAPTION names the visible window without a caption (the install window).
// Arguments and output are UTF-8.
#include <windows.h>
// windows.h first.
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <utility>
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

// A visible window without a caption that holds controls (the install window).
BOOL CALLBACK FindUncaptioned(HWND hwnd, LPARAM out) {
  if (!IsWindowVisible(hwnd) || GetWindowTextLengthW(hwnd) > 0 ||
      GetWindow(hwnd, GW_CHILD) == nullptr) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(out) = hwnd;
  return FALSE;
}

HWND Find(const std::wstring& caption) {
  if (caption.empty()) {
    HWND found = nullptr;
    EnumWindows(FindUncaptioned, reinterpret_cast<LPARAM>(&found));
    return found;
  }
  HWND hwnd = FindWindowW(nullptr, caption.c_str());
  return hwnd != nullptr && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

HWND WaitFor(const std::wstring& caption, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
    if (HWND hwnd = Find(caption)) {
      if (i > 0) Sleep(300);  // it has just appeared: let the children appear too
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

std::wstring ClassOf(HWND hwnd) {
  wchar_t cls[128] = {};
  GetClassNameW(hwnd, cls, 128);
  return cls;
}

bool IsList(HWND hwnd) {
  return lstrcmpiW(ClassOf(hwnd).c_str(), L"ListBox") == 0;
}

bool IsCombo(HWND hwnd) {
  return lstrcmpiW(ClassOf(hwnd).c_str(), L"ComboBox") == 0;
}

// Items of a list or combo box (sent as W messages: cross-process A texts arrive wide).
std::vector<std::wstring> Items(HWND hwnd) {
  const bool combo = IsCombo(hwnd);
  std::vector<std::wstring> items;
  const auto count = SendMessageW(hwnd, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[1024] = {};
    const auto length = SendMessageW(hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
    if (length < 0 || length >= 1024) continue;
    SendMessageW(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

// The list (or combo) child holding ITEM, and the item's index.
bool FindItem(HWND window, const std::wstring& item, bool combo, HWND& list, int& index) {
  for (HWND child : Children(window)) {
    if (combo ? !IsCombo(child) : !IsList(child)) continue;
    const auto items = Items(child);
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] == item) {
        list = child;
        index = static_cast<int>(i);
        return true;
      }
    }
  }
  return false;
}

// A mouse double-click on the item, as the list box receives one.
void DoubleClickItem(HWND list, int index) {
  if (index < SendMessageW(list, LB_GETTOPINDEX, 0, 0)) {
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  }
  const auto first = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const LPARAM at = MAKELPARAM(8, (index - first) * height + height / 2);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
}

// A mouse click on the check box of the list's item (at the item's left edge).
void ClickCheckBox(HWND list, int index) {
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  const auto first = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const LPARAM at = MAKELPARAM(5, (index - first) * height + height / 2);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
}

// The control that has the keyboard focus in the window's thread, or the window itself.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
      info.hwndFocus != nullptr && GetAncestor(info.hwndFocus, GA_ROOT) == window) {
    return info.hwndFocus;
  }
  return window;
}

// A key as the keyboard sends it; the target's TranslateMessage makes the character. With
// Alt held the messages are the system ones and carry the context bit.
void PressKey(HWND window, UINT vk, bool alt) {
  HWND target = FocusOf(window);
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
  const LPARAM context = alt ? 1L << 29 : 0;
  PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, scan | context | 1);
  PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk,
               scan | context | 1 | (1L << 30) | (1L << 31));
}

HWND ChildWithText(HWND window, const std::wstring& text) {
  for (HWND child : Children(window)) {
    if (TextOf(child) == text) return child;
  }
  std::fprintf(stderr, "no control \"%s\"\n", Utf8(text).c_str());
  return nullptr;
}

// The time from pressing the button to the window being up and answering its messages.
int TimeClick(HWND window, const std::wstring& button_text, const std::wstring& caption,
              double seconds) {
  HWND button = ChildWithText(window, button_text);
  if (button == nullptr) return 1;
  const DWORD start = GetTickCount();
  PostMessageW(button, BM_CLICK, 0, 0);
  while (GetTickCount() - start < seconds * 1000) {
    DWORD_PTR answer = 0;
    HWND shown = Find(caption);
    if (shown != nullptr &&
        SendMessageTimeoutW(shown, WM_NULL, 0, 0, SMTO_BLOCK, 100, &answer) != 0) {
      std::printf("%lu\n", GetTickCount() - start);
      return 0;
    }
    Sleep(5);
  }
  std::fprintf(stderr, "no window \"%s\" within %g s\n", Utf8(caption).c_str(), seconds);
  return 1;
}

std::string FromAnsi(const char* text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  wide.resize(wcslen(wide.c_str()));
  return Utf8(wide);
}

struct LinkData {
  std::string target, arguments, work_dir;  // in the ANSI code page
};

bool ReadLink(const wchar_t* file, LinkData& data) {
  CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  bool ok = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(file, STGM_READ))) {
    char path[MAX_PATH] = {};
    char args[1024] = {};
    char dir[MAX_PATH] = {};
    ok = SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
         SUCCEEDED(link->GetArguments(args, 1024)) &&
         SUCCEEDED(link->GetWorkingDirectory(dir, MAX_PATH));
    data = {path, args, dir};
  }
  if (persist != nullptr) persist->Release();
  if (link != nullptr) link->Release();
  CoUninitialize();
  if (!ok) std::fprintf(stderr, "cannot read the shell link \"%s\"\n", Utf8(file).c_str());
  return ok;
}

int PrintLink(const wchar_t* file) {
  LinkData link;
  if (!ReadLink(file, link)) return 1;
  std::printf("%s\n%s\n%s\n", FromAnsi(link.target.c_str()).c_str(),
              FromAnsi(link.arguments.c_str()).c_str(), FromAnsi(link.work_dir.c_str()).c_str());
  return 0;
}

int RunLink(const wchar_t* file) {
  LinkData link;
  if (!ReadLink(file, link)) return 255;
  std::string command = "\"" + link.target + "\" " + link.arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      link.work_dir.empty() ? nullptr : link.work_dir.c_str(), &startup,
                      &process)) {
    std::fprintf(stderr, "cannot start %s\n", FromAnsi(command.c_str()).c_str());
    return 255;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

struct WatchedWindows {
  DWORD process_id;
  std::vector<HWND> seen;
};

BOOL CALLBACK NoteWindowOf(HWND hwnd, LPARAM param) {
  auto* watched = reinterpret_cast<WatchedWindows*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != watched->process_id) return TRUE;
  // Hidden helpers of the system (COM's thread window) come and go with the calls that need
  // them; a shown window, or any window of our own classes, is what must never be.
  const std::wstring cls = ClassOf(hwnd);
  if (!IsWindowVisible(hwnd) && cls.rfind(L"RIrovERO", 0) != 0) return TRUE;
  for (HWND known : watched->seen) {
    if (known == hwnd) return TRUE;
  }
  watched->seen.push_back(hwnd);
  std::printf("%s\t%s\n", Utf8(cls).c_str(), Utf8(TextOf(hwnd)).c_str());
  std::fflush(stdout);
  return TRUE;
}

int Watch(const wchar_t* command_line) {
  std::wstring command = command_line;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start %s\n", Utf8(command).c_str());
    return 255;
  }
  WatchedWindows watched{process.dwProcessId, {}};
  do {
    EnumWindows(NoteWindowOf, reinterpret_cast<LPARAM>(&watched));
  } while (WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT);
  DWORD code = 255;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

BOOL CALLBACK PrintVisible(HWND hwnd, LPARAM) {
  if (IsWindowVisible(hwnd)) std::printf("%s\n", Utf8(TextOf(hwnd)).c_str());
  return TRUE;
}

int Hold(const wchar_t* file, const wchar_t* flag) {
  HANDLE h = CreateFileW(file, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open \"%s\"\n", Utf8(file).c_str());
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  while (GetFileAttributesW(flag) == INVALID_FILE_ATTRIBUTES) Sleep(50);
  CloseHandle(h);
  return 0;
}

void PrintFiles(const std::wstring& dir, const std::wstring& relative) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
    const DWORD kept_bits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::printf("%s\t%02lx\t", Utf8(path).c_str(), found.dwFileAttributes & kept_bits);
    if (!folder) {
      std::printf("%08lx%08lx", found.ftLastWriteTime.dwHighDateTime,
                  found.ftLastWriteTime.dwLowDateTime);
    }
    std::printf("\n");
    if (folder) PrintFiles(dir + L"\\" + name, path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

std::string Describe(HWND control) {
  return Utf8(ClassOf(control)) + " \"" + Utf8(TextOf(control)) + "\"";
}

// Every visible control lies inside its window, and none on an icon. (A control's font
// cannot be read from another process, so the texts inside the controls are checked by the
// Windows tests of the form layer.)
int CheckLayout(HWND window) {
  int faults = 0;
  std::vector<std::pair<HWND, RECT>> boxes;
  std::vector<RECT> icons;
  for (HWND control : Children(window)) {
    if (!IsWindowVisible(control)) continue;
    HWND parent = GetParent(control);
    RECT inside{}, own{};
    GetClientRect(parent, &inside);
    GetWindowRect(control, &own);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
    // A combo box's window reaches down over its list.
    if (own.left < 0 || own.top < 0 || own.right > inside.right ||
        (!IsCombo(control) && own.bottom > inside.bottom)) {
      std::printf("%s runs past its window\n", Describe(control).c_str());
      ++faults;
    }
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    if (lstrcmpiW(ClassOf(control).c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
      icons.push_back(own);
    } else {
      boxes.emplace_back(control, own);
    }
  }
  RECT common{};
  for (const auto& [control, box] : boxes) {
    for (const RECT& icon : icons) {
      if (IntersectRect(&common, &box, &icon)) {
        std::printf("%s lies over the icon\n", Describe(control).c_str());
        ++faults;
      }
    }
  }
  if (faults == 0) std::printf("layout ok: %zu controls\n", boxes.size());
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc == 2 && std::wstring(argv[1]) == L"windows") {
    EnumWindows(PrintVisible, 0);
    return 0;
  }
  if (argc < 3) {
    std::fputs("usage: driver COMMAND CAPTION|FILE [ARG]\n", stderr);
    return 2;
  }
  const std::wstring command = argv[1];
  const std::wstring caption = argv[2];
  const double seconds = argc > 3 ? _wtof(argv[3]) : 20.0;
  if (command == L"link") return PrintLink(argv[2]);
  if (command == L"run") return RunLink(argv[2]);
  if (command == L"files") {
    PrintFiles(argv[2], L"");
    return 0;
  }
  if (command == L"watch") return Watch(argv[2]);
  if (command == L"hold" && argc > 3) return Hold(argv[2], argv[3]);
  if (command == L"wait") return WaitFor(caption, seconds) != nullptr ? 0 : 1;
  if (command == L"absent") return WaitFor(caption, seconds) == nullptr ? 0 : 1;
  if (command == L"gone") {
    const auto old = argc > 4 ? reinterpret_cast<HWND>(_wtoi64(argv[4])) : nullptr;
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
      HWND hwnd = Find(caption);
      if (hwnd == nullptr || (old != nullptr && hwnd != old)) return 0;
      Sleep(100);
    }
    return 1;
  }
  HWND window = WaitFor(caption, 20.0);
  if (window == nullptr) {
    std::fprintf(stderr, "no window \"%s\"\n", Utf8(caption).c_str());
    return 1;
  }
  if (command == L"texts") {
    for (HWND child : Children(window)) {
      if (!IsWindowVisible(child)) continue;
      const std::string cls = Utf8(ClassOf(child));
      std::string text = Utf8(TextOf(child));
      if (lstrcmpiW(ClassOf(child).c_str(), PROGRESS_CLASSW) == 0) {
        text = std::to_string(SendMessageW(child, PBM_GETPOS, 0, 0)) + "/" +
               std::to_string(SendMessageW(child, PBM_GETRANGE, FALSE, 0));
      }
      std::printf("%s\t%s\n", cls.c_str(), text.c_str());
      if (!IsList(child) && !IsCombo(child)) continue;
      for (const auto& item : Items(child)) {
        std::printf("%s item\t%s\n", cls.c_str(), Utf8(item).c_str());
      }
    }
    return 0;
  }
  if (command == L"checked") {
    for (HWND child : Children(window)) {
      if (lstrcmpiW(ClassOf(child).c_str(), L"Button") == 0 &&
          SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        std::printf("%s\n", Utf8(TextOf(child)).c_str());
      }
    }
    return 0;
  }
  if (command == L"focus") {
    HWND focus = FocusOf(window);
    std::printf("%s\t%s\n", Utf8(ClassOf(focus)).c_str(), Utf8(TextOf(focus)).c_str());
    return 0;
  }
  if (command == L"enabled" && argc > 3) {
    HWND control = ChildWithText(window, argv[3]);
    if (control == nullptr) return 1;
    std::puts(IsWindowEnabled(control) ? "enabled" : "disabled");
    return 0;
  }
  if (command == L"ticks") {
    for (HWND child : Children(window)) {
      if (!IsList(child)) continue;
      const auto items = Items(child);
      for (size_t i = 0; i < items.size(); ++i) {
        std::printf("%d\t%s\n", static_cast<int>(SendMessageW(child, LB_GETITEMDATA, i, 0)),
                    Utf8(items[i]).c_str());
      }
    }
    return 0;
  }
  if (command == L"settext" && argc > 3) {
    for (HWND child : Children(window)) {
      if (lstrcmpiW(ClassOf(child).c_str(), L"Edit") == 0) {
        SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
        return 0;
      }
    }
    std::fputs("no edit box\n", stderr);
    return 1;
  }
  if ((command == L"open" || command == L"pick" || command == L"tick") && argc > 3) {
    const bool combo = command == L"pick";
    HWND list = nullptr;
    int index = 0;
    if (!FindItem(window, argv[3], combo, list, index)) {
      std::fprintf(stderr, "no item \"%s\"\n", Utf8(argv[3]).c_str());
      return 1;
    }
    if (combo) {
      // As a pick from the drop-down: the selection moves, the dialog is told.
      SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      PostMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    } else if (command == L"tick") {
      ClickCheckBox(list, index);
    } else {
      DoubleClickItem(list, index);
    }
    return 0;
  }
  if (command == L"owner") {
    std::printf("%s\n", Utf8(TextOf(GetWindow(window, GW_OWNER))).c_str());
    return 0;
  }
  if ((command == L"key" || command == L"alt") && argc > 3) {
    PressKey(window, static_cast<UINT>(_wtoi(argv[3])), command == L"alt");
    return 0;
  }
  if (command == L"redraw") {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_UPDATENOW);
    return 0;
  }
  if (command == L"close") {
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (command == L"handle") {
    std::printf("%lld\n", static_cast<long long>(reinterpret_cast<intptr_t>(window)));
    return 0;
  }
  if (command == L"rect") {
    RECT r{};
    GetWindowRect(window, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
  }
  if (command == L"layout") return CheckLayout(window);
  if (command == L"click" && argc > 3) {
    HWND button = ChildWithText(window, argv[3]);
    if (button == nullptr) return 1;
    PostMessageW(button, BM_CLICK, 0, 0);
    return 0;
  }
  if (command == L"timeclick" && argc > 4) {
    return TimeClick(window, argv[3], argv[4], argc > 5 ? _wtof(argv[5]) : 60.0);
  }
  return 2;
}
