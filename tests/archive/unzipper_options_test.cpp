// The unzipper program's command line, run as a user runs it: for each combination of options,
// answers on standard input and files already there, the exit status, a piece of what it
// writes on standard output and error, and the files it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/archive/unzipper_program.h"
#include "tests/support/archive_file.h"
#include "tests/support/zip_builder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path under the destination -> content

// Every file under `root`, "/" separated (not what a link names).
Files FilesUnder(const fs::path& root) {
  Files files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!fs::is_regular_file(e.symlink_status())) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), root).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

#ifndef _WIN32
// "-> TARGET" for a symbolic link, else the permission bits in octal and the modification
// time in seconds since 1970: "0755 1577934245".
std::string Metadata(const fs::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) return "-> " + fs::read_symlink(path).string();
  char text[64];
  std::snprintf(text, sizeof text, "%04o %lld", static_cast<unsigned>(st.st_mode & 07777),
                static_cast<long long>(st.st_mtime));
  return text;
}
#endif

// The extended timestamp extra field with a modification time.
std::string Timestamp(uint32_t seconds) {
  std::string field = {'\x55', '\x54', 5, 0, 1};
  for (int i = 0; i < 4; ++i) field += static_cast<char>(seconds >> (8 * i));
  return field;
}

constexpr uint16_t kMadeOnUnix = 0x031E;
constexpr uint32_t kTime = 1577934245;  // 2020-01-02 03:04:05 UTC

ZipEntrySpec Unix(std::string name, std::string data, uint32_t mode) {
  return {.name = std::move(name),
          .data = std::move(data),
          .external_attributes = mode << 16,
          .version_made_by = kMadeOnUnix,
          .extra = Timestamp(kTime)};
}

const std::map<std::string, std::string>& Archives() {
  static const std::map<std::string, std::string> archives = {
      {"plain", ZipBuilder()
                    .Add({.name = "a.txt", .data = "new a"})
                    .Add({.name = "dir/b.txt", .data = "new b"})
                    .Build()},
      {"bad-crc", ZipBuilder()
                      .Add({.name = "d/"})
                      .Add({.name = "a.txt", .data = "new a"})
                      .Add({.name = "bad.txt", .data = "damaged", .crc = 0x12345678})
                      .Build()},
      {"locked", ZipBuilder().Add({.name = "s.txt", .data = "secret", .password = "pw"}).Build()},
      {"unsafe", ZipBuilder()
                     .Add({.name = "../evil.txt", .data = "evil"})
                     .Add({.name = "ok.txt", .data = "ok"})
                     .Build()},
      {"sets", ZipBuilder()
                   .Add({.name = "a1.txt", .data = "a"})
                   .Add({.name = "b2.txt", .data = "b"})
                   .Add({.name = "c3.dat", .data = "c"})
                   .Build()},
      {"dash", ZipBuilder()
                   .Add({.name = "-n.txt", .data = "dash"})
                   .Add({.name = "other.txt", .data = "other"})
                   .Build()},
      // Sizes wider than the columns' headings, next to a seven-letter method.
      {"wide", ZipBuilder()
                   .Add({.name = "huge.bin",
                         .data = "x",
                         .method = 8,
                         .compressed = "x",
                         .uncompressed_size = 157281097})
                   .Build()},
      {"not-a-zip", std::string(100, 'x')},
      // Names that would act on a terminal, and names shown as stored.
      {"control", ZipBuilder()
                      .Add({.name = "esc\x1b[2J.txt", .data = "e"})
                      .Add({.name = "cr\rover.txt", .data = "c"})
                      .Add({.name = "trail. ", .data = "t"})
                      .Add({.name = "a.txt:evil", .data = "s"})
                      .Comment("note \x1b[31mred\r\nnext")
                      .Build()},
      // Made on Unix: modes (set-user-id too), extended timestamps, a read-only folder with
      // a read-only file, links inside and out.
      {"unix", ZipBuilder()
                   .Add(Unix("run.sh", "#!/bin/sh\n", 0104755))
                   .Add(Unix("ro/", "", 040555))
                   .Add(Unix("ro/f.txt", "read only", 0100444))
                   .Add(Unix("link", "run.sh", 0120777))
                   .Add(Unix("ro-link", "ro/f.txt", 0120777))
                   .Add(Unix("out", "../outside", 0120777))
                   .Add(Unix("abs", "/etc/passwd", 0120777))
                   .Build()},
  };
  return archives;
}

struct OptionCase {
  // Words before the archive ("-d DEST ARCHIVE" follows when `archive` is set) and after it;
  // DEST in them is the destination.
  std::string options;
  std::string archive;  // a name in Archives(), or "" for no archive at all
  std::string after;
  std::string input;  // on standard input
  Files existing;     // in the destination beforehand
  int status;
  // Pieces of standard output and error, with DEST and ZIP for the destination and the
  // archive: "" checks nothing, "=text" the whole of it.
  std::string out;
  std::string err;
  Files files;  // in the destination afterwards
  // On Linux: Metadata() of paths in the destination, from the start ("0755" or "-> a").
  Files metadata = {};
  std::vector<std::string> read_only = {};  // existing files made read-only
};

void ExpectPiece(const std::string& text, const std::string& piece, const char* stream) {
  if (piece.empty()) return;
  if (piece[0] == '=') {
    EXPECT_EQ(text, piece.substr(1)) << stream;
  } else {
    EXPECT_NE(text.find(piece), std::string::npos) << stream << ": " << text;
  }
}

#ifdef _WIN32
#define SEP "\\"
#else
#define SEP "/"
#endif

const Files kOld = {{"a.txt", "old a"}};
const Files kOldBoth = {{"a.txt", "old a"}, {"dir/b.txt", "old b"}};
const Files kNew = {{"a.txt", "new a"}, {"dir/b.txt", "new b"}};

const std::vector<OptionCase>& Cases() {
  static const std::vector<OptionCase> cases = {
      // Help, version and wrong usage.
      {"", "", "", "", {}, 0, "usage: unzipper", "=", {}},
      {"-h", "", "", "", {}, 0, "usage: unzipper", "=", {}},
      {"--help", "", "", "", {}, 0, "-x PATTERN", "=", {}},
      {"--version", "", "", "", {}, 0, "unzipper 1.", "=", {}},
      {"--version", "", "", "", {}, 0, "(zip reader 217)", "=", {}},
      {"-z", "plain", "", "", {}, 3, "=", "unknown option -z", {}},
      {"--bogus", "plain", "", "", {}, 3, "=", "unknown option --bogus", {}},
      {"-qz", "plain", "", "", {}, 3, "=", "unknown option -z", {}},
      {"-p -l", "plain", "", "", {}, 3, "=", "-p goes with neither -l nor -t", {}},
      {"", "plain", "-x", "", {}, 3, "=", "-x needs a pattern", {}},
      {"", "plain", "-d", "", {}, 3, "=", "-d needs a folder", {}},
      {"-P", "", "", "", {}, 3, "=", "-P needs a password", {}},
      // Extraction, its summary and the patterns that choose.
      {"", "plain", "", "", {}, 0, "extracted 2 files, 0 folders, 0.0 MB in ", "=", kNew},
      {"-j", "plain", "", "", {}, 0, "", "=", {{"a.txt", "new a"}, {"b.txt", "new b"}}},
      {"", "plain", "dir/*", "", {}, 0, "", "=", {{"dir/b.txt", "new b"}}},
      {"", "plain", "nothing*", "", {}, 1, "", "no entry matches", {}},
      {"", "plain", "-x dir/*", "", {}, 0, "", "=", {{"a.txt", "new a"}}},
      {"", "plain", "* -x a.txt", "", {}, 0, "", "=", {{"dir/b.txt", "new b"}}},
      {"", "sets", "[ab]*", "", {}, 0, "", "=", {{"a1.txt", "a"}, {"b2.txt", "b"}}},
      {"", "sets", "[!a]?.*", "", {}, 0, "", "=", {{"b2.txt", "b"}, {"c3.dat", "c"}}},
      {"", "sets", "<a-b>*.TXT", "", {}, 0, "", "=", {{"a1.txt", "a"}, {"b2.txt", "b"}}},
      {"", "dash", "-- -n.txt", "", {}, 0, "", "=", {{"-n.txt", "dash"}}},
      // Missing folders of -d are made, with either separator.
      {"",
       "plain",
       "-d DEST/new\\deeper",
       "",
       {},
       0,
       "",
       "=",
       {{"new/deeper/a.txt", "new a"}, {"new/deeper/dir/b.txt", "new b"}}},
      // To standard output: the bytes alone.
      {"-p", "plain", "a.txt", "", {}, 0, "=new a", "=", {}},
      {"-p", "plain", "", "", {}, 0, "=new anew b", "=", {}},
      // Existing files: -o replaces, -n keeps, and so do the answers.
      {"-o", "plain", "", "", kOld, 0, "", "=", kNew},
      {"-qo", "plain", "", "", kOld, 0, "=", "=", kNew},
      {"-n", "plain", "", "", kOld, 0, "", "=", {{"a.txt", "old a"}, {"dir/b.txt", "new b"}}},
      {"",
       "plain",
       "",
       "",
       kOld,
       0,
       "",
       "replace DEST" SEP "a.txt? [y]es, [n]o, [A]ll, [N]one, [r]ename: \nno answer: existing "
       "files are kept",
       {{"a.txt", "old a"}, {"dir/b.txt", "new b"}}},
      {"", "plain", "", "y\n", kOld, 0, "", "", kNew},
      {"", "plain", "", "n\n", kOld, 0, "", "", {{"a.txt", "old a"}, {"dir/b.txt", "new b"}}},
      {"", "plain", "", "A\n", kOldBoth, 0, "", "", kNew},
      {"", "plain", "", "N\n", kOldBoth, 0, "", "", kOldBoth},
      {"", "plain", "", "x\nn\nN\n", kOldBoth, 0, "", "", kOldBoth},
      {"",
       "plain",
       "",
       "r\nc.txt\n",
       kOld,
       0,
       "",
       "new name: ",
       {{"a.txt", "old a"}, {"c.txt", "new a"}, {"dir/b.txt", "new b"}}},
      {"",
       "plain",
       "",
       "r\n../up.txt\nr\nc.txt\n",
       kOld,
       0,
       "",
       "a name of a file in the same",
       {{"a.txt", "old a"}, {"c.txt", "new a"}, {"dir/b.txt", "new b"}}},
      // Control characters are shown escaped, in the listing, the comment and the messages;
      // names as stored.
      {"-l", "control", "", "", {}, 0, " esc^[[2J.txt\n", "=", {}},
      {"-l", "control", "", "", {}, 0, " cr^Mover.txt\n", "=", {}},
      {"-l", "control", "", "", {}, 0, " trail. \n", "=", {}},
      {"-l", "control", "", "", {}, 0, " a.txt:evil\n", "=", {}},
      {"-l", "control", "", "", {}, 0, "note ^[[31mred\nnext\n", "=", {}},
      {"-t", "control", "", "", {}, 1, "    OK  esc^[[2J.txt\n", "a.txt:evil: unsafe path", {}},
      // Testing writes nothing and names each entry, unless quiet.
      {"-t", "plain", "", "", {}, 0, "    OK  dir" SEP "b.txt\nNo errors detected in", "=", {}},
      {"-tq", "plain", "", "", {}, 0, "=No errors detected in ZIP\n", "=", {}},
      {"-tqq", "plain", "", "", {}, 0, "=", "=", {}},
      {"-t", "bad-crc", "", "", {}, 1, "", "bad.txt: bad CRC", {}},
      // Problems are counted per entry that had one; the folder was fine.
      {"",
       "bad-crc",
       "",
       "",
       {},
       1,
       "extracted 1 file, 1 folder",
       "=bad.txt: bad CRC (computed dcc8afeb, stored 12345678)\n1 entry had a problem\n",
       {{"a.txt", "new a"}}},
      // Passwords: -P for scripts; without a terminal nobody is asked.
      {"-P pw", "locked", "", "", {}, 0, "", "=", {{"s.txt", "secret"}}},
      {"-Ppw", "locked", "", "", {}, 0, "", "=", {{"s.txt", "secret"}}},
      {"-P nope", "locked", "", "", {}, 1, "", "s.txt: wrong password", {}},
      {"-t -P nope", "locked", "", "", {}, 1, "", "s.txt: wrong password", {}},
      {"", "locked", "", "pw\n", {}, 1, "", "s.txt: wrong password", {}},
      {"", "unsafe", "", "", {}, 1, "", "evil.txt: unsafe path", {{"ok.txt", "ok"}}},
      // Listings: "/" on Linux, columns apart at any width, the encryption named.
      {"-l", "plain", "", "", {}, 0, "  dir" SEP "b.txt\n", "=", {}},
      {"-l", "plain", "a.txt", "", {}, 0, "  a.txt\n-", "=", {}},
      {"-lqq", "plain", "-x a.txt", "", {}, 0, "  dir" SEP "b.txt\n", "=", {}},
      {"-l", "plain", "nothing", "", {}, 1, "", "no entry matches", {}},
      {"-l", "wide", "", "", {}, 0, "157281097  Deflate  ", "=", {}},
      {"-l", "locked", "", "", {}, 0, "  ZipCrypto   s.txt\n", "=", {}},
      {"-l", "locked", "", "", {}, 0, "  Encryption  Name\n", "=", {}},
      {"-l", "plain", "", "", {}, 0, "  CRC-32  Name\n", "=", {}},
      {"-lt", "plain", "", "", {}, 0, "2 files\n    OK  a.txt", "=", {}},
      {"", "not-a-zip", "", "", {}, 2, "", "Not a valid zip file!", {}},
      // A file that cannot be created is that entry's problem; -o replaces a read-only file.
      {"",
       "plain",
       "",
       "",
       {{"dir", "x"}},
       1,
       "",
       "b.txt: could not be created",
       {{"a.txt", "new a"}, {"dir", "x"}}},
      {"-o", "plain", "", "", kOld, 0, "", "=", kNew, {}, {"a.txt"}},
#ifndef _WIN32
      {"",
       "unix",
       "",
       "",
       {},
       1,
       "extracted 4 files, 1 folder",
       "=out: a link that would lead out of the destination, not made\nabs: a link that would "
       "lead out of the destination, not made\n2 entries had problems\n",
       {{"run.sh", "#!/bin/sh\n"}, {"ro/f.txt", "read only"}},
       {{"run.sh", "0755 1577934245"},
        {"ro", "0555 1577934245"},
        {"ro/f.txt", "0444 1577934245"},
        {"link", "-> run.sh"},
        {"ro-link", "-> ro/f.txt"},
        {"out", "missing"},
        {"abs", "missing"}}},
      // Nothing is written through a link already there.
      {"",
       "plain",
       "",
       "",
       {{"dir", "-> .."}},
       1,
       "",
       "b.txt: a folder on its way is a symbolic",
       {{"a.txt", "new a"}},
       {{"dir", "-> .."}}},
#endif
  };
  return cases;
}

TEST(UnzipperOptions, EachCombinationExtractsReportsAndExitsAsStated) {
  for (const OptionCase& c : Cases()) {
    SCOPED_TRACE(c.options + " " + c.archive + " " + c.after + " <" + c.input);
    ScratchDir dir;
    const fs::path dest = dir.path() / "dest";
    for (const auto& [path, content] : c.existing) {
#ifndef _WIN32
      if (content.rfind("-> ", 0) == 0) {
        fs::create_directories(dest);
        fs::create_directory_symlink(content.substr(3), dest / path);
        continue;
      }
#endif
      dir.Write("dest/" + path, content);
    }
    for (const std::string& path : c.read_only) {
      fs::permissions(dest / path,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
    std::string archive;
    if (!c.archive.empty()) {
      archive = WriteArchive(dir, c.archive + ".zip", Archives().at(c.archive));
    }
    std::string args;
    const auto add_words = [&](const std::string& words) {
      std::istringstream in(words);
      for (std::string word; in >> word;) {
        if (const auto at = word.find("DEST"); at != std::string::npos) {
          word.replace(at, 4, dest.string());
        }
        args += ' ';
        args += Quoted(word);
      }
    };
    add_words(c.options);
    if (!c.archive.empty()) add_words("-d DEST " + archive);
    add_words(c.after);
    const UnzipperRun run = RunUnzipper(args, c.input);
    EXPECT_EQ(run.code, c.status);
    std::string out = run.output;
    std::string errors = run.errors;
    // The destination and the archive as named on the command line; lines end in "\n".
    for (std::string* text : {&out, &errors}) {
      for (auto at = text->find("\r\n"); at != std::string::npos; at = text->find("\r\n")) {
        text->erase(at, 1);
      }
      for (const auto& [path, name] :
           {std::pair(dest.string(), "DEST"), std::pair(archive, "ZIP")}) {
        if (path.empty()) continue;
        for (auto at = text->find(path); at != std::string::npos; at = text->find(path)) {
          text->replace(at, path.size(), name);
        }
      }
    }
    ExpectPiece(out, c.out, "stdout");
    ExpectPiece(errors, c.err, "stderr");
    EXPECT_EQ(FilesUnder(dest), c.files);
#ifndef _WIN32
    for (const auto& [path, expected] : c.metadata) {
      EXPECT_EQ(Metadata(dest / path).substr(0, expected.size()), expected) << path;
    }
#endif
    // The scratch directory goes, read-only folders included.
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
      if (!fs::is_symlink(e.symlink_status())) {
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
      }
    }
  }
}

}  // namespace
