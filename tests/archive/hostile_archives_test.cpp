// Archives made to hurt the reader: names that try to leave the destination or to name a
// device, headers that contradict each other, entries that overlap, counts, sizes and offsets
// that the file cannot hold. Every one ends in a stated outcome, creates nothing outside the
// destination (in-process and through the unzipper program) and never hangs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "tests/archive/unzipper_program.h"
#include "tests/support/archive_file.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// Every path under `root`, relative to it.
std::set<std::string> Snapshot(const fs::path& root) {
  std::set<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    paths.insert(fs::relative(e.path(), root).generic_string());
  }
  return paths;
}

// The paths that appeared under `root` and are neither `inside` nor below it.
std::vector<std::string> NewOutside(const std::set<std::string>& before, const fs::path& root,
                                    const std::string& inside) {
  std::vector<std::string> outside;
  for (const std::string& p : Snapshot(root)) {
    if (before.count(p) == 0 && p != inside && p.rfind(inside + "/", 0) != 0) outside.push_back(p);
  }
  return outside;
}

std::string ReadThrough(const std::string& path) {
  auto file = platform::Files().Open(path, platform::FileMode::Read);
  std::string content(static_cast<size_t>(file->Seek(0, 2)), '\0');
  file->Seek(0, 0);
  file->Read(content.data(), static_cast<int32_t>(content.size()));
  return content;
}

struct Outcome {
  int result = -1;
  std::string error;                           // "" when UnZip returned
  std::map<std::string, std::string> files;    // extracted: path under DestDir -> content
  std::vector<int> refused;                    // entries skipped as unsafe
  std::map<std::string, TSkipReason> skipped;  // other entries skipped, by stored path
  int bad_crc = 0;
  int announced = 0;
};

// Runs UnZip as the installer does (all entries, directories recreated, files replaced) into
// a destination inside a fresh folder, and checks that nothing appeared beside it and that
// progress stays within 100.
Outcome Extract(const std::string& bytes) {
  ScratchDir dir;
  const std::string archive = WriteArchive(dir, "hostile.zip", bytes);
  const std::string dest = dir.str() + "\\dest";
  const auto before = Snapshot(dir.path());
  Outcome out;
  TUnZipper zip;
  zip.DoAll = true;
  zip.RecreateDirs = true;
  zip.OverwriteMode = Always;
  zip.OnEndUnZip = [&](TUnZipper*, int, const std::string& path) {
    EXPECT_EQ(path.rfind(dest + "\\", 0), 0u) << path;
    out.files[path.substr(dest.size() + 1)] = ReadThrough(path);
  };
  zip.OnSkippingFile = [&](TUnZipper*, TSkipReason reason, const std::string& name, int index) {
    if (reason == srUnsafePath) {
      out.refused.push_back(index);
    } else {
      out.skipped[name] = reason;
    }
  };
  zip.OnBadCRC = [&](TUnZipper*, uint32_t, uint32_t, int) { ++out.bad_crc; };
  zip.OnStartUnZipInfo = [&](TUnZipper*, int n, int64_t, bool&) { out.announced = n; };
  zip.OnTotalPercentDone = [](TUnZipper*, int percent) {
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
  };
  zip.SetDestDir(dest);
  zip.SetZipName(archive);
  try {
    out.result = zip.UnZip();
  } catch (const Exception& e) {
    out.error = e.what();
  }
  EXPECT_EQ(NewOutside(before, dir.path(), "dest"), std::vector<std::string>{});
  return out;
}

// Where a device name lands: refused on Windows, an ordinary name elsewhere.
std::string OrdinaryOffWindows(const std::string& lands) {
#ifdef _WIN32
  static_cast<void>(lands);
  return "";
#else
  return lands;
#endif
}

// Stored names and where each lands under DestDir; "" for a refusal.
struct NameCase {
  std::string stored;
  std::string lands;
};

const std::vector<NameCase>& NameCases() {
  static const std::vector<NameCase> cases = {
      // Climbing out, in every spelling.
      {"../evil", ""},
      {"..\\evil", ""},
      {"a/../../evil", ""},
      {"a/..\\..\\evil", ""},
      {"../", ""},
      {".. /evil", ""},     // Windows drops the trailing space: ".."
      {"a/... /evil", ""},  // and the trailing dots: ".." or nothing
      {". ./evil", ""},
      {"\x8F\xA0\xAF\xAA\xA0/../../evil", ""},  // an OEM (866) name around the climb
      {"C:../evil", ""},
      {"C:\\..\\evil", ""},
      // Other machines and namespaces.
      {"\\\\server\\share\\evil", ""},
      {"//server/share/evil", ""},
      {"\\\\?\\C:\\evil", ""},
      {"\\\\.\\PhysicalDrive0", ""},
      // Devices, as file or directory, with extension, trailing dots or spaces, any case: on
      // Windows only; elsewhere they are ordinary names.
      {"CON", OrdinaryOffWindows("CON")},
      {"nul.txt", OrdinaryOffWindows("nul.txt")},
      {"COM1", OrdinaryOffWindows("COM1")},
      {"lpt9.log", OrdinaryOffWindows("lpt9.log")},
      {"AUX .txt", OrdinaryOffWindows("AUX .txt")},
      {"PRN.", OrdinaryOffWindows("PRN.")},
      {"a/Con/f", OrdinaryOffWindows("a\\Con\\f")},
      {"CONIN$", OrdinaryOffWindows("CONIN$")},
      // Streams and drives in the middle, and a NUL that would cut the path short.
      {"file.txt:stream", ""},
      {"a/C:/evil", ""},
      {std::string("a\0/evil", 7), ""},
      // Names that look odd but stay inside.
      {"/abs/f", "abs\\f"},
      {"\\lead\\f", "lead\\f"},
      {"C:/Tmp/f", "Tmp\\f"},
      {"C:Tmp/g", "Tmp\\g"},  // drive-relative: not glued onto DestDir's own name
      {"C:h", "h"},
      {"a/./b", "a\\.\\b"},
      {"%2e%2e/f", "%2e%2e\\f"},
      // Overlong UTF-8 dots are OEM letters here, converted like every other name.
      {"\xC0\xAE\xC0\xAE/f", platform::OemNameToUtf8("\xC0\xAE\xC0\xAE") + "\\f"},
      {"\x8F\xE0\xA8\xA2\xA5\xE2.txt", platform::OemNameToUtf8("\x8F\xE0\xA8\xA2\xA5\xE2.txt")},
      {"dots./f.", "dots.\\f."},
      {"CONSOLE.txt", "CONSOLE.txt"},
      {"COM10", "COM10"},
      {"nullify", "nullify"},
  };
  return cases;
}

std::string NamesArchive() {
  ZipBuilder zip;
  for (size_t i = 0; i < NameCases().size(); ++i) {
    zip.Add({.name = NameCases()[i].stored, .data = "entry " + std::to_string(i)});
  }
  return zip.Build();
}

TEST(Hostile, NamesThatLeaveTheDestinationOrNameADeviceAreRefused) {
  std::vector<int> refused;
  std::map<std::string, std::string> landed;
  for (size_t i = 0; i < NameCases().size(); ++i) {
    if (NameCases()[i].lands.empty()) {
      refused.push_back(static_cast<int>(i));
    } else {
      landed[NameCases()[i].lands] = "entry " + std::to_string(i);
    }
  }
  const Outcome out = Extract(NamesArchive());
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.refused, refused);
  EXPECT_EQ(out.files, landed);
  EXPECT_EQ(out.result, static_cast<int>(landed.size()));
}

// A small entry whose own local header and data, taken from a one-entry archive, can be
// embedded in another entry's data.
std::string LocalRecordOf(const ZipEntrySpec& e) {
  return ZipBuilder().Add(e).Build().substr(0, 30 + e.name.size() + e.data.size());
}

struct ArchiveCase {
  const char* what;
  std::string bytes;
  std::string error;                         // the exception's message, "" for none
  std::map<std::string, std::string> files;  // what is extracted
  int bad_crc = 0;
  std::map<std::string, TSkipReason> skipped;  // entries reported and not extracted
};

// Archives as a program writing to a pipe makes them: sizes and CRC only in a data
// descriptor after each entry's data.
std::string Streamed(ZipBuilder zip = ZipBuilder()) {
  return zip.Add({.name = "a.txt", .data = "streamed first", .descriptor = true})
      .Add({.name = "b.txt", .data = "streamed second", .descriptor = true})
      .Build();
}

// The first central record's signature broken: the directory cannot be followed.
std::string FirstCentralRecordDamaged(std::string bytes) {
  bytes[bytes.find("PK\x01\x02")] = 'Q';
  return bytes;
}

// The same, and the first entry's descriptor gone: its data cannot be delimited.
std::string FirstDescriptorLost(std::string bytes) {
  const size_t descriptor = bytes.find("PK\x07\x08");
  if (descriptor != std::string::npos) bytes.erase(descriptor, 16);
  return FirstCentralRecordDamaged(bytes);
}

// Entries that a reader that does not decode them must name, followed by one that it does.
std::string UndecodedMethods() {
  ZipBuilder zip;
  for (int method : {20, 93, 95, 98}) {
    zip.Add(
        {.name = std::to_string(method), .data = "data", .method = static_cast<uint16_t>(method)});
  }
  // AES without its extra field: nothing says how the data was encrypted.
  zip.Add({.name = "aes", .data = "data", .method = 99, .flags = 1});
  return zip.Add({.name = "plain", .data = "decoded"}).Build();
}

const std::vector<ArchiveCase>& ArchiveCases() {
  static const std::string inner = LocalRecordOf({.name = "inner.txt", .data = "inside"});
  static const std::vector<ArchiveCase> cases = {
      {"the central name decides, not a climbing local one",
       ZipBuilder().Add({.name = "safe.txt", .data = "S", .local_name = "../../evil.txt"}).Build(),
       "",
       {{"safe.txt", "S"}}},
      {"a local name of another length: the local lengths find the data",
       ZipBuilder()
           .Add({.name = "x.txt", .data = "abcdef", .local_name = "much-longer.txt"})
           .Build(),
       "",
       {{"x.txt", "abcdef"}}},
      {"the central method decides",
       ZipBuilder().Add({.name = "m.txt", .data = "stored", .local_method = 8}).Build(),
       "",
       {{"m.txt", "stored"}}},
      {"two central records for one local header",
       ZipBuilder()
           .Add({.name = "a.txt", .data = "A"})
           .Add({.name = "b.txt", .data = "B", .local_header_offset = 0})
           .Build(),
       "Duplicate Object index"},
      {"a local header inside another entry's data: overlapping entries are refused",
       ZipBuilder()
           .Add({.name = "outer.bin", .data = inner})
           .Add({.name = "inner.txt", .data = "inside", .local_header_offset = 30 + 9})
           .Build(),
       "Entries overlap: \"outer.bin\" runs into \"inner.txt\""},
      {"an overlap shorter than a local header",
       ZipBuilder()
           .Add({.name = "a.txt", .data = "hello"})
           .Add({.name = "b.txt", .data = "B", .local_header_offset = 30 + 5 - 1})
           .Build(),
       "Entries overlap: \"a.txt\" runs into \"b.txt\""},
      {"an entry whose stated compressed size runs into the next entry",
       ZipBuilder()
           .Add({.name = "c1", .data = "hello", .compressed_size = 0x80000000})
           .Add({.name = "c2", .data = "hello", .compressed_size = 0xFFFFFFFF})
           .Build(),
       "Entries overlap: \"c1\" runs into \"c2\""},
      {"65535 entries claimed, two present",
       ZipBuilder()
           .Add({.name = "a.txt", .data = "A"})
           .Add({.name = "b.txt", .data = "B"})
           .Claim({.total_entries = 65535})
           .Build(),
       "Duplicate Object index"},
      {"a local header offset beyond the file",
       ZipBuilder()
           .Add({.name = "far.txt", .data = "F", .local_header_offset = 0x7FFFFFF0})
           .Build(),
       "Premature end of file reached"},
      {"a local header offset at 2^32 - 1",
       ZipBuilder()
           .Add({.name = "far.txt", .data = "F", .local_header_offset = 0xFFFFFFFF})
           .Build(),
       "Premature end of file reached"},
      {"an archive comment longer than the file",
       ZipBuilder().Add({.name = "c.txt", .data = "C"}).Claim({.comment_length = 4000}).Build(),
       "",
       {{"c.txt", "C"}}},
      {"stated sizes near 2^31: extracted, progress within 100",
       ZipBuilder()
           .Add({.name = "big1", .data = "hello", .uncompressed_size = 0x7FFFFFFF})
           .Add({.name = "big2", .data = "world", .uncompressed_size = 0x7FFFFFFE})
           .Build(),
       "",
       {{"big1", "hello"}, {"big2", "world"}}},
      {"uncompressed sizes of 2^31 and 2^32 - 1 are unsigned: room for the data",
       ZipBuilder()
           .Add({.name = "u1", .data = "hello", .uncompressed_size = 0x80000000})
           .Add({.name = "u2", .data = "hello", .uncompressed_size = 0xFFFFFFFF})
           .Build(),
       "",
       {{"u1", "hello"}, {"u2", "hello"}}},
      {"a compressed size of 2^31 - 1: the data runs out",
       ZipBuilder().Add({.name = "c.txt", .data = "hello", .compressed_size = 0x7FFFFFFF}).Build(),
       "Premature end of file reached"},
      {"a ZIP64 compressed size of 2^63 or more: nothing read, rejected",
       ZipBuilder()
           .Add({.name = "c.txt", .data = "hello", .compressed_size = 0x8000000000000000})
           .Zip64()
           .Build(),
       "",
       {},
       1},
      {"an end record of a disk set that has no other disk",
       ZipBuilder().Add({.name = "d.txt", .data = "D"}).Claim({.this_disk = 1}).Build(),
       "Cannot open file"},
      {"ZIP64 records throughout",
       ZipBuilder()
           .Add({.name = "a.txt", .data = "sixty-four"})
           .Add({.name = "dir/"})
           .Add({.name = "dir/b.txt", .data = "bits"})
           .Zip64()
           .Build(),
       "",
       {{"a.txt", "sixty-four"}, {"dir\\b.txt", "bits"}}},
      {"ZIP64 fields holding only some values, in the format's order",
       ZipBuilder()
           .Add({.name = "a.txt", .data = "compressed size and offset"})
           .Add({.name = "b.txt", .data = "offset only"})
           .Zip64({.uncompressed = false})
           .Build(),
       "",
       {{"a.txt", "compressed size and offset"}, {"b.txt", "offset only"}}},
      {"ZIP64 fields holding the uncompressed size alone",
       ZipBuilder()
           .Add({.name = "a.txt", .data = "uncompressed size"})
           .Zip64({.compressed = false, .offset = false})
           .Build(),
       "",
       {{"a.txt", "uncompressed size"}}},
      {"a ZIP64 archive behind 100 bytes, offsets not adjusted",
       ZipBuilder()
           .Add({.name = "a.txt", .data = "sixty-four"})
           .Add({.name = "b.txt", .data = "behind a stub"})
           .Zip64()
           .Prefix(std::string(100, 'x'), false)
           .Build(),
       "",
       {{"a.txt", "sixty-four"}, {"b.txt", "behind a stub"}}},
      {"a ZIP64 local header offset beyond 2^63",
       ZipBuilder()
           .Add({.name = "far.txt", .data = "F", .local_header_offset = 0x8000000000000000})
           .Zip64()
           .Build(),
       "Premature end of file reached"},
      {"a comment of 65535 bytes: the end record lies 65557 bytes before the end",
       ZipBuilder().Add({.name = "c.txt", .data = "C"}).Comment(std::string(65535, 'c')).Build(),
       "",
       {{"c.txt", "C"}}},
      {"a streamed archive behind 100 bytes, offsets not adjusted: read through its directory",
       Streamed(std::move(ZipBuilder().Prefix(std::string(100, 'x'), false))),
       "",
       {{"a.txt", "streamed first"}, {"b.txt", "streamed second"}}},
      {"a streamed archive with a damaged directory: each entry found by its descriptor",
       FirstCentralRecordDamaged(Streamed()),
       "",
       {{"a.txt", "streamed first"}, {"b.txt", "streamed second"}}},
      {"a streamed ZIP64 archive with a damaged directory: 24-byte descriptors",
       FirstCentralRecordDamaged(Streamed(std::move(ZipBuilder().Zip64()))),
       "",
       {{"a.txt", "streamed first"}, {"b.txt", "streamed second"}}},
      {"a false end record in the comment, claiming no entries",
       ZipBuilder()
           .Add({.name = "real.txt", .data = "found"})
           .Comment(std::string("PK\x05\x06", 4) + std::string(18, '\0'))
           .Build(),
       "",
       {{"real.txt", "found"}}},
      {"an entry without its descriptor: reported unreadable, the next one found",
       FirstDescriptorLost(Streamed()),
       "",
       {{"b.txt", "streamed second"}},
       0,
       {{"a.txt", srUnreadable}}},
      {"methods and encryption not decoded: named, and the next entry extracted",
       UndecodedMethods(),
       "",
       {{"plain", "decoded"}},
       0,
       {{"20", srUnsupportedMethod},
        {"93", srUnsupportedMethod},
        {"95", srUnsupportedMethod},
        {"98", srUnsupportedMethod},
        {"aes", srUnsupportedEncryption}}},
      {"data under an empty name or \".\\\": refused",
       ZipBuilder()
           .Add({.name = "", .data = "nameless"})
           .Add({.name = "./", .data = "dot"})
           .Add({.name = "empty-dir/"})
           .Add({.name = "after.txt", .data = "A"})
           .Build(),
       "",
       {{"after.txt", "A"}},
       0,
       {{"", srNoFileName}, {".\\", srNoFileName}}},
      {"names the file system refuses: reported, the extraction goes on",
       ZipBuilder()
           .Add({.name = "f", .data = "file"})
           .Add({.name = "f/g", .data = "a file where a folder must be"})
           .Add({.name = std::string(300, 'n'), .data = "too long a name"})
           .Add({.name = "h", .data = "after"})
           .Build(),
       "",
       {{"f", "file"}, {"h", "after"}},
       0,
       {{"f\\g", srFileOpenError}, {std::string(300, 'n'), srFileOpenError}}},
  };
  return cases;
}

TEST(Hostile, ContradictionsAndImpossibleNumbersEndAsStated) {
  for (const ArchiveCase& c : ArchiveCases()) {
    SCOPED_TRACE(c.what);
    const Outcome out = Extract(c.bytes);
    EXPECT_EQ(out.error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(out.error.empty(), c.error.empty()) << out.error;
    EXPECT_EQ(out.files, c.files);
    EXPECT_EQ(out.bad_crc, c.bad_crc);
    EXPECT_EQ(out.skipped, c.skipped);
    if (c.error.empty()) {  // each problem lowers the count once
      EXPECT_EQ(out.result, out.announced - out.bad_crc - static_cast<int>(out.skipped.size()));
    }
  }
}

// Directories beyond the 65535 entries an end record counts are ZIP64: read whole, with
// memory in proportion to the entries.
TEST(Hostile, MoreEntriesThanAnEndRecordCountsAreRead) {
  ZipBuilder many;
  for (int i = 0; i < 70000; ++i) many.Add({.name = std::to_string(i)});
  ScratchDir dir;
  TUnZipper zip;
  zip.SetZipName(WriteArchive(dir, "many.zip", many.Zip64().Build()));
  zip.OpenZip();
  ASSERT_EQ(zip.Count(), 70000);
  EXPECT_EQ(zip.Filename(69999), "69999");
}

// The command-line program on every archive above: whatever it reports, nothing appears
// beside its -d folder, nor beside the folder that holds it all.
TEST(Hostile, UnzipperCreatesNothingOutsideItsDestination) {
  std::vector<std::string> archives = {NamesArchive()};
  for (const ArchiveCase& c : ArchiveCases()) archives.push_back(c.bytes);
  for (size_t i = 0; i < archives.size(); ++i) {
    SCOPED_TRACE("archive " + std::to_string(i));
    ScratchDir dir;
    const std::string archive = WriteArchive(dir, "hostile.zip", archives[i]);
    const auto before = Snapshot(dir.path());
    const int code =
        RunUnzipper("-o -d " + Quoted((dir.path() / "dest").string()) + " " + Quoted(archive)).code;
    EXPECT_GE(code, 0) << "ended by a crash";
    EXPECT_LE(code, 2);
    if (i == 0) {  // the names: some refused, the others extracted
      EXPECT_EQ(code, 1);
      EXPECT_TRUE(fs::exists(dir.path() / "dest" / "nullify"));
    }
    EXPECT_EQ(NewOutside(before, dir.path(), "dest"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil"));
  }
}

// A download cut short (at 10, 50 and 90 %, or inside its end record): every entry whose data
// and descriptor are whole comes out byte for byte, the entry that was cut is named, a line
// says the archive is damaged, and the run ends with 1.
TEST(Hostile, ADownloadCutShortGivesEveryWholeEntry) {
  struct Form {
    const char* what;
    bool streamed;
    bool zip64;
  };
  for (const Form& form : {Form{"sizes in the headers", false, false},
                           Form{"streamed", true, false}, Form{"streamed ZIP64", true, true}}) {
    ZipBuilder builder;
    std::vector<ZipEntrySpec> entries;
    for (int i = 0; i < 20; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%02d.txt", i);
      entries.push_back({.name = name,
                         .data = std::string(1000 + 100 * i, static_cast<char>('a' + i)),
                         .descriptor = form.streamed});
      builder.Add(entries.back());
    }
    if (form.zip64) builder.Zip64();
    const std::string whole = builder.Build();
    const size_t descriptor = form.streamed ? (form.zip64 ? 24 : 16) : 0;
    for (const size_t cut :
         {whole.size() / 10, whole.size() / 2, whole.size() * 9 / 10, whole.size() - 10}) {
      SCOPED_TRACE(std::string(form.what) + ", cut at " + std::to_string(cut));
      ScratchDir dir;
      const std::string archive = WriteArchive(dir, "cut.zip", whole.substr(0, cut));
      const UnzipperRun run =
          RunUnzipper("-o -d " + Quoted((dir.path() / "dest").string()) + " " + Quoted(archive));
      EXPECT_EQ(run.code, 1);
      EXPECT_NE(run.errors.find("the archive is damaged"), std::string::npos) << run.errors;
      bool cut_named = false;
      for (const ZipEntrySpec& e : entries) {
        const size_t end = whole.find(e.data) + e.data.size() + descriptor;
        const fs::path file = dir.path() / "dest" / e.name;
        if (end <= cut) {
          EXPECT_EQ(fs::exists(file) ? dir.Read("dest/" + e.name) : "", e.data) << e.name;
        } else {
          EXPECT_FALSE(fs::exists(file)) << e.name;
          if (!cut_named && whole.find(e.name) + e.name.size() <= cut) {
            EXPECT_NE(run.errors.find(e.name + ": cut short"), std::string::npos) << run.errors;
          }
          cut_named = true;
        }
      }
    }
  }
}

// An archive that fails in the middle of an entry whose name is already a file in the
// destination: testing never touches that file, and extracting over it keeps it as it was.
TEST(Hostile, AnArchiveFailingUnderAnEntryLeavesTheFileOfItsName) {
  std::string bytes =
      ZipBuilder().Add({.name = "mine.txt", .data = std::string(40000, 'n')}).Build();
  bytes.erase(30 + 8 + 1000, 39000);  // the data cut short, the directory after it kept
  const size_t end = bytes.size() - 22;
  const uint32_t central = GetU32(reinterpret_cast<const uint8_t*>(bytes.data()) + end + 16);
  for (int i = 0; i < 4; ++i) bytes[end + 16 + i] = static_cast<char>((central - 39000) >> (8 * i));
  for (const char* mode : {"-t", "-o"}) {
    SCOPED_TRACE(mode);
    ScratchDir dir;
    dir.Write("dest/mine.txt", "the user's own");
    const std::string archive = WriteArchive(dir, "cut.zip", bytes);
    EXPECT_EQ(RunUnzipper(std::string(mode) + " -d " + Quoted((dir.path() / "dest").string()) +
                          " " + Quoted(archive))
                  .code,
              2);
    EXPECT_EQ(dir.Read("dest/mine.txt"), "the user's own");
    EXPECT_EQ(Snapshot(dir.path() / "dest"), std::set<std::string>{"mine.txt"});
  }
}

}  // namespace
