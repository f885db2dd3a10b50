// Message dialogs and the other modal services that code below the windows needs
// (the zip reader's questions, message pumping). The Win32 realisation shows real
// dialogs; the headless one answers from a script (tests) or a terminal (the CLI).
#pragma once

#include <optional>
#include <string>

namespace ui {

enum class DialogKind { Warning, Error, Information, Confirmation, Custom };

// Button sets are or-ed together.
enum Button : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
};

enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

struct MessageRequest {
  std::string caption;  // empty: the application's title
  std::string text;
  DialogKind kind = DialogKind::Information;
  unsigned buttons = mbOK;
};

struct OpenFileRequest {
  std::string title;
  std::string filter;  // "Name|*.ext|Name|*.ext"
  std::string initial_dir;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Returns the ModalResult of the button pressed.
  virtual int ShowMessage(const MessageRequest& request) = 0;
  virtual std::optional<std::string> OpenFile(const OpenFileRequest& request) = 0;
  // The classic directory dialog (select_dir_dialog.h) at `start`; nullopt when cancelled.
  virtual std::optional<std::string> SelectDirectory(const std::string& start) = 0;
  // The system's dialog that connects a network drive; nothing where there is none.
  virtual void ConnectNetworkDrive() {}
  // Lets pending window messages run (Application.ProcessMessages).
  virtual void ProcessMessages() = 0;
  virtual void SetBusyCursor(bool busy) = 0;
};

// The service in force; a headless one that cancels everything until another is installed.
DialogService& Dialogs();
void SetDialogs(DialogService* service);

}  // namespace ui
