// Where a path in the system directory really is when this 32-bit program runs on 64-bit
// Windows: on a simulated WoW64 machine, and on the machine running the tests.
#include "platform/wow64_paths.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/system_folders.h"
#include "platform/text.h"
#include "tests/fakes/fake_system.h"

namespace {

constexpr char kSystem[] = "C:\\WINDOWS\\system32";
constexpr char kWow64[] = "C:\\WINDOWS\\SysWOW64";
constexpr char kSysnative[] = "C:\\WINDOWS\\Sysnative";

std::string In(const char* dir, const std::string& part) {
  return dir + part;
}

// The disk of a 64-bit machine: what a 32-bit set-up put into the system directory, what only
// the native folder holds, a name in both, a shared folder, and a file elsewhere.
void LayOut(fakes::FakeFileSystem& disk) {
  disk.AddDrive('C');
  disk.AddFile(In(kWow64, "\\rmvlogex.exe"), "32-bit");
  disk.AddFile(In(kSystem, "\\native.exe"), "64-bit");
  disk.AddFile(In(kSystem, "\\both.dll"), "64-bit");
  disk.AddFile(In(kWow64, "\\both.dll"), "32-bit");
  disk.AddFile(In(kSystem, "\\drivers\\etc\\hosts"), "shared");
  disk.AddFile("C:\\Program Files (x86)\\QV4\\QV4Demo.exe");
}

TEST(Wow64Paths, UnderWow64APathInTheSystemDirectoryNamesTheFolderWhereTheFileIs) {
  fakes::FakeWindows win;
  LayOut(win.files);
  win.RunUnderWow64();
  struct Case {
    std::string path, shell_path, own_path;
  };
  const Case cases[] = {
      // What this program sees there is in SysWOW64, also when the native folder has one.
      {In(kSystem, "\\rmvlogex.exe"), In(kWow64, "\\rmvlogex.exe"), In(kWow64, "\\rmvlogex.exe")},
      {"c:\\windows\\SYSTEM32\\RMVLOGEX.EXE", In(kWow64, "\\RMVLOGEX.EXE"),
       In(kWow64, "\\RMVLOGEX.EXE")},
      {In(kSystem, "\\both.dll"), In(kWow64, "\\both.dll"), In(kWow64, "\\both.dll")},
      {kSystem, kWow64, kWow64},
      // Only the native folder has it: 64-bit programs find it by its own name, this one
      // through Sysnative.
      {In(kSystem, "\\native.exe"), In(kSystem, "\\native.exe"), In(kSysnative, "\\native.exe")},
      {In(kSystem, "\\drivers\\etc\\hosts"), In(kSystem, "\\drivers\\etc\\hosts"),
       In(kSysnative, "\\drivers\\etc\\hosts")},
      // Nothing there, or not in the system directory: unchanged.
      {In(kSystem, "\\missing.exe"), In(kSystem, "\\missing.exe"), In(kSystem, "\\missing.exe")},
      {"C:\\WINDOWS\\system32x\\rmvlogex.exe", "C:\\WINDOWS\\system32x\\rmvlogex.exe",
       "C:\\WINDOWS\\system32x\\rmvlogex.exe"},
      {"C:\\Program Files (x86)\\QV4\\QV4Demo.exe", "C:\\Program Files (x86)\\QV4\\QV4Demo.exe",
       "C:\\Program Files (x86)\\QV4\\QV4Demo.exe"},
  };
  for (const Case& c : cases) {
    const platform::Wow64Path found = platform::LocateAcrossWow64(c.path);
    EXPECT_EQ(found.shell_path, c.shell_path) << c.path;
    EXPECT_EQ(found.own_path, c.own_path) << c.path;
    EXPECT_TRUE(c.own_path == c.path || platform::Files().Attributes(c.own_path)) << c.path;
  }
}

TEST(Wow64Paths, WithoutWow64EveryPathStaysAsItIs) {
  fakes::FakeWindows win;
  win.files.AddDrive('C');
  win.files.AddFile(In(kSystem, "\\rmvlogex.exe"));
  win.files.AddFile(In(kWow64, "\\rmvlogex.exe"));
  for (const std::string& path : {In(kSystem, "\\rmvlogex.exe"), In(kSystem, "\\native.exe")}) {
    const platform::Wow64Path found = platform::LocateAcrossWow64(path);
    EXPECT_EQ(found.shell_path, path);
    EXPECT_EQ(found.own_path, path);
  }
}

TEST(Wow64Paths, TheSimulatedMachineRedirectsWhatTheProgramWritesToTheSystemDirectory) {
  fakes::FakeWindows win;
  LayOut(win.files);
  win.RunUnderWow64();
  platform::FileSystem& fs = platform::Files();
  fs.Open(In(kSystem, "\\qv4.dll"), platform::FileMode::Create)->Write("core", 4);
  EXPECT_EQ(win.files.Content(In(kWow64, "\\qv4.dll")), "core");
  EXPECT_FALSE(win.files.FileExists(In(kSystem, "\\qv4.dll")));
  EXPECT_FALSE(fs.FileExists(In(kSystem, "\\native.exe")));
  EXPECT_TRUE(fs.FileExists(In(kSysnative, "\\native.exe")));
  EXPECT_TRUE(fs.FileExists(In(kSystem, "\\drivers\\etc\\hosts")));
}

// The real service of this build: under WoW64 both other names of the system directory are
// folders this program can look into, and its own system library is found in SysWOW64;
// elsewhere there are no other names.
TEST(Wow64Paths, TheMachinesOwnAnswersAgree) {
  platform::SystemFolders& folders = platform::NativeSystemFolders();
  platform::FileSystem& fs = platform::NativeFileSystem();
  if (!folders.UnderWow64()) {
    EXPECT_EQ(folders.Wow64SystemDirectory(), "");
    EXPECT_EQ(folders.NativeSystemDirectoryAlias(), "");
    return;
  }
  EXPECT_TRUE(fs.DirExists(folders.Wow64SystemDirectory())) << folders.Wow64SystemDirectory();
  EXPECT_TRUE(fs.DirExists(folders.NativeSystemDirectoryAlias()))
      << folders.NativeSystemDirectoryAlias();
  const std::string kernel = folders.SystemDirectory() + "\\kernel32.dll";
  EXPECT_EQ(platform::LocateAcrossWow64(kernel).shell_path,
            folders.Wow64SystemDirectory() + "\\kernel32.dll");
}

}  // namespace
