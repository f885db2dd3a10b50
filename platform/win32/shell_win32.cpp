// Shell links through the component object model (IShellLinkA saved with IPersistFile) and
// ShellExecuteExA.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <vector>

#include "platform/shell.h"

namespace platform {

namespace {

// The path as IPersistFile::Save takes it: UTF-16 from the ANSI code page.
std::vector<wchar_t> WidePath(const std::string& path) {
  const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
  return wide;
}

class Win32Shell : public Shell {
 public:
  bool SaveLink(const std::string& target, const std::string& arguments,
                const std::string& working_dir, const std::string& link_file) override {
    // The apartment is entered once per link and left when the program ends.
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link)))) {
      return false;
    }
    IPersistFile* file = nullptr;
    bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    ok = ok && SUCCEEDED(link->SetPath(target.c_str())) &&
         SUCCEEDED(link->SetArguments(arguments.c_str())) &&
         SUCCEEDED(link->SetWorkingDirectory(working_dir.c_str()));
    if (ok) ok = SUCCEEDED(file->Save(WidePath(link_file).data(), TRUE));
    if (file != nullptr) file->Release();
    link->Release();
    return ok;
  }

  bool Execute(const std::string& file, const std::string& params, const std::string& dir,
               int show_command) override {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = params.c_str();
    info.lpDirectory = dir.c_str();
    info.nShow = show_command;
    if (!ShellExecuteExA(&info)) return false;
    // Nobody waits for the program.
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    return true;
  }
};

}  // namespace

Shell& NativeShell() {
  static Win32Shell shell;
  return shell;
}

}  // namespace platform
