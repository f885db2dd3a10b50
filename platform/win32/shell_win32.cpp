// Shell links through the component object model (IShellLinkW saved with IPersistFile) and
// ShellExecuteExW.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/shell.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

using win32::Wide;

class Win32Shell : public Shell {
 public:
  bool SaveLink(const std::string& target, const std::string& arguments,
                const std::string& working_dir, const std::string& link_file) override {
    // The apartment is entered once per link and left when the program ends.
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
      return false;
    }
    IPersistFile* file = nullptr;
    // If QueryInterface fails, file stays nullptr and ok is false. The setters and Save are then
    // skipped and only link is released.
    bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    ok = ok && SUCCEEDED(link->SetPath(Wide(target).c_str())) &&
         SUCCEEDED(link->SetArguments(Wide(arguments).c_str())) &&
         SUCCEEDED(link->SetWorkingDirectory(Wide(working_dir).c_str()));
    // TRUE makes the saved file the link object's current file.
    if (ok) ok = SUCCEEDED(file->Save(Wide(link_file).c_str(), TRUE));
    if (file != nullptr) file->Release();
    link->Release();
    return ok;
  }

  bool Execute(const std::string& file, const std::string& params, const std::string& dir,
               int show_command) override {
    // The wide strings live until the function returns, because info only points into them.
    const std::wstring wide_file = Wide(file);
    const std::wstring wide_params = Wide(params);
    const std::wstring wide_dir = Wide(dir);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // With SEE_MASK_NOCLOSEPROCESS the started process's handle comes back in hProcess when there
    // is one, and it must then be closed here.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = wide_file.c_str();
    info.lpParameters = wide_params.c_str();
    info.lpDirectory = wide_dir.c_str();
    info.nShow = show_command;
    if (!ShellExecuteExW(&info)) return false;
    // Nobody waits for the program.
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    // True means the launch succeeded, not that the program finished or succeeded.
    return true;
  }
};

}  // namespace

Shell& NativeShell() {
  static Win32Shell shell;
  return shell;
}

}  // namespace platform
