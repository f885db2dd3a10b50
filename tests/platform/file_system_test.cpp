// The real file system of this build (posix or Win32) in a scratch directory.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/exceptions.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

// A packed DOS date-time value, set on a file and expected back unchanged from both the file
// system and an open stream.
constexpr uint32_t kJune15th2021At123456 = 0x52CF645C;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own directory under the temp directory, named after the test; a separator
    // is added only if the temp path lacks one.
    const std::string tmp = std::filesystem::temp_directory_path().string();
    root_ = (tmp.back() == '/' || tmp.back() == '\\' ? tmp : tmp + "\\") + "rirovero_fs_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Leftovers of an earlier run are removed first, so MakeDir must succeed.
    std::filesystem::remove_all(Native(root_));
    ASSERT_TRUE(fs_.MakeDir(root_));
  }
  void TearDown() override {
    // Read-only attributes are reset on the root's direct entries first, so remove_all can delete
    // them.
    for (const auto& entry : fs_.List(root_)) fs_.SetAttributes(Path(entry.name), kAttrArchive);
    std::filesystem::remove_all(Native(root_));
  }

  // Paths given to the FileSystem are joined with backslashes on every platform; only
  // std::filesystem calls go through Native.
  std::string Path(const std::string& name) const { return root_ + "\\" + name; }

  void WriteFile(const std::string& name, const std::string& content) {
    auto out = fs_.Open(Path(name), FileMode::Create);
    ASSERT_EQ(out->Write(content.data(), static_cast<int32_t>(content.size())),
              static_cast<int32_t>(content.size()));
  }

  std::string ReadFile(const std::string& name, FileMode mode = FileMode::Read) {
    auto in = fs_.Open(Path(name), mode);
    // The buffer is sized from the stream's Size, so one Read must return the whole file.
    std::string content(static_cast<size_t>(in->Size()), '\0');
    EXPECT_EQ(in->Read(content.data(), static_cast<int32_t>(content.size())),
              static_cast<int32_t>(content.size()));
    return content;
  }

  static std::string Native(std::string path) {
#ifndef _WIN32
    // On posix, std::filesystem needs forward slashes.
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path;
  }

  FileSystem& fs_ = NativeFileSystem();
  std::string root_;
};

TEST_F(FileSystemTest, StreamsReadWriteAndSeek) {
  {
    auto out = fs_.Open(Path("a.bin"), FileMode::Create);
    EXPECT_EQ(out->Write("0123456789", 10), 10);
    // Seek(-4, 2) counts from the end: 10 - 4 = 6. Writing "xy" there overwrites "67", so the size
    // stays 10 and the content becomes "012345xy89".
    EXPECT_EQ(out->Seek(-4, 2), 6);
    EXPECT_EQ(out->Write("xy", 2), 2);
    EXPECT_EQ(out->Position(), 8);
    EXPECT_EQ(out->Size(), 10);
    // The stream from Create can also read back what it wrote.
    EXPECT_EQ(out->Seek(2, 0), 2);
    char two[2];
    EXPECT_EQ(out->Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "23");
  }
  EXPECT_EQ(ReadFile("a.bin", FileMode::ReadDenyWrite), "012345xy89");
  {
    auto in = fs_.Open(Path("a.bin"), FileMode::Read);
    char buf[16];
    EXPECT_EQ(in->Seek(7, 0), 7);
    // From position 7 only 3 of the 10 bytes remain, so a 16-byte read returns 3 and the next
    // returns 0.
    EXPECT_EQ(in->Read(buf, sizeof buf), 3);  // short only at the end
    EXPECT_EQ(in->Read(buf, sizeof buf), 0);
  }
  EXPECT_EQ(fs_.FileSize(Path("a.bin")), 10);

  WriteFile("a.bin", "new");  // Create empties an existing file
  EXPECT_EQ(ReadFile("a.bin"), "new");
}

TEST_F(FileSystemTest, OpenFailuresThrowTheStreamExceptions) {
  EXPECT_THROW(fs_.Open(Path("missing.txt"), FileMode::Read), EFOpenError);
  EXPECT_THROW(fs_.Open(Path("missing.txt"), FileMode::ReadDenyWrite), EFOpenError);
  // Create does not make missing parent directories, and this failure throws EFCreateError, not
  // EFOpenError.
  EXPECT_THROW(fs_.Open(Path("no\\such\\dir.txt"), FileMode::Create), EFCreateError);
  ASSERT_TRUE(fs_.MakeDir(Path("dir")));
  // A directory cannot be opened as a file.
  EXPECT_THROW(fs_.Open(Path("dir"), FileMode::Read), EFOpenError);
  try {
    fs_.Open(Path("missing.txt"), FileMode::Read);
  } catch (const EFOpenError& e) {
    // The message quotes the path exactly as it was passed in.
    EXPECT_EQ(e.Message(), "Cannot open file \"" + Path("missing.txt") + "\"");
  }
}

TEST_F(FileSystemTest, DirectoriesAndNames) {
  ASSERT_TRUE(fs_.MakeDir(Path("sub")));
  // MakeDir on an existing directory reports false.
  EXPECT_FALSE(fs_.MakeDir(Path("sub")));
  WriteFile("sub\\f.txt", "12345");
  EXPECT_TRUE(fs_.DirExists(Path("sub")));
  EXPECT_FALSE(fs_.FileExists(Path("sub")));
  EXPECT_TRUE(fs_.FileExists(Path("sub\\f.txt")));
  EXPECT_FALSE(fs_.DirExists(Path("sub\\f.txt")));
  EXPECT_EQ(fs_.FileSize(Path("sub")), std::nullopt);
  EXPECT_EQ(fs_.Attributes(Path("nothing")), std::nullopt);

  const auto entries = fs_.List(Path("sub"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "f.txt");
  EXPECT_EQ(entries[0].size, 5);
  EXPECT_EQ(entries[0].attributes & kAttrDirectory, 0u);
  EXPECT_NE(*fs_.Attributes(Path("sub")) & kAttrDirectory, 0u);

  EXPECT_FALSE(fs_.RemoveDir(Path("sub")));  // not empty
  WriteFile("other.txt", "other");
  EXPECT_FALSE(fs_.Rename(Path("other.txt"), Path("sub\\f.txt")));  // never replaces
  // With the third argument true, Copy refuses an existing target; with false it overwrites it.
  EXPECT_FALSE(fs_.Copy(Path("other.txt"), Path("sub\\f.txt"), true));
  EXPECT_TRUE(fs_.Copy(Path("other.txt"), Path("sub\\f.txt"), false));
  EXPECT_EQ(ReadFile("sub\\f.txt"), "other");
  EXPECT_TRUE(fs_.Rename(Path("sub\\f.txt"), Path("moved.txt")));
  EXPECT_TRUE(fs_.Erase(Path("moved.txt")));
  EXPECT_FALSE(fs_.Erase(Path("moved.txt")));
  // RemoveDir succeeds once the directory is empty.
  EXPECT_TRUE(fs_.RemoveDir(Path("sub")));
  EXPECT_FALSE(fs_.DirExists(Path("sub")));
}

TEST_F(FileSystemTest, ReadOnlyAttributeAndDate) {
  WriteFile("f.txt", "x");
  ASSERT_TRUE(fs_.SetDosDateTime(Path("f.txt"), kJune15th2021At123456));
  EXPECT_EQ(fs_.DosDateTime(Path("f.txt")), kJune15th2021At123456);
  EXPECT_EQ(fs_.Open(Path("f.txt"), FileMode::Read)->DosDateTime(), kJune15th2021At123456);
  EXPECT_FALSE(fs_.SetDosDateTime(Path("missing.txt"), kJune15th2021At123456));

  ASSERT_TRUE(fs_.SetAttributes(Path("f.txt"), kAttrReadOnly));
  EXPECT_NE(*fs_.Attributes(Path("f.txt")) & kAttrReadOnly, 0u);
  // A read-only file cannot be erased; setting kAttrArchive alone clears the read-only flag.
  EXPECT_FALSE(fs_.Erase(Path("f.txt")));
  ASSERT_TRUE(fs_.SetAttributes(Path("f.txt"), kAttrArchive));
  EXPECT_EQ(*fs_.Attributes(Path("f.txt")) & kAttrReadOnly, 0u);
  EXPECT_TRUE(fs_.Erase(Path("f.txt")));
}

#ifdef _WIN32
// The sharing of each file mode, as another program would meet it.
TEST_F(FileSystemTest, FileModesShareAsDeclared) {
  WriteFile("f.txt", "content");
  {
    auto archive = fs_.Open(Path("f.txt"), FileMode::ReadDenyWrite);
    EXPECT_EQ(ReadFile("f.txt", FileMode::Read), "content");  // readers are welcome
    EXPECT_EQ(ReadFile("f.txt", FileMode::ReadDenyWrite), "content");
    // While a ReadDenyWrite stream is open, others may still read the file, but Create fails.
    EXPECT_THROW(fs_.Open(Path("f.txt"), FileMode::Create), EFCreateError);
  }
  {
    auto destination = fs_.Open(Path("f.txt"), FileMode::Create);
    // While a Create stream is open, reading and erasing fail; once it closes, the file can be
    // erased.
    EXPECT_THROW(fs_.Open(Path("f.txt"), FileMode::Read), EFOpenError);
    EXPECT_FALSE(fs_.Erase(Path("f.txt")));
  }
  EXPECT_TRUE(fs_.Erase(Path("f.txt")));
}

// One holder at a time; a lock made by a program whose rights keep us out is held too.
TEST_F(FileSystemTest, MachineLockHasOneHolder) {
  {
    const auto first = fs_.TakeMachineLock("rirovero_test_lock");
    ASSERT_NE(first, nullptr);
    // A second take fails while the first holder lives; after the holder leaves scope, the lock
    // can be taken again.
    EXPECT_EQ(fs_.TakeMachineLock("rirovero_test_lock"), nullptr);
  }
  EXPECT_NE(fs_.TakeMachineLock("rirovero_test_lock"), nullptr);

  // An empty DACL grants no access to anyone, so the mutex cannot be opened, yet TakeMachineLock
  // must still treat the name as held.
  SECURITY_DESCRIPTOR nobody;  // an empty access list: as another user's elevated program
  ASSERT_TRUE(InitializeSecurityDescriptor(&nobody, SECURITY_DESCRIPTOR_REVISION));
  ACL empty;
  ASSERT_TRUE(InitializeAcl(&empty, sizeof(empty), ACL_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&nobody, TRUE, &empty, FALSE));
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), &nobody, FALSE};
  // The mutex is created already owned (TRUE) and under a Global name.
  const HANDLE other = CreateMutexW(&attributes, TRUE, L"Global\\rirovero_test_denied");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(fs_.TakeMachineLock("rirovero_test_denied"), nullptr);
  CloseHandle(other);
}

TEST_F(FileSystemTest, DrivesAndCurrentDirectory) {
  const std::string current = fs_.CurrentDir();
  ASSERT_GE(current.size(), 3u);
  // The current directory begins with a drive letter, a colon and a backslash; DriveType accepts
  // the drive with or without the trailing backslash.
  EXPECT_EQ(current.substr(1, 2), ":\\");
  EXPECT_EQ(fs_.DriveType(current.substr(0, 2)), kDriveFixed);
  EXPECT_EQ(fs_.DriveType(current.substr(0, 3)), kDriveFixed);
}
#endif

}  // namespace
}  // namespace platform
