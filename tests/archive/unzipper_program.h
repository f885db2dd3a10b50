// Runs the unzipper program of this build (RIROVERO_UNZIPPER) through the system's shell, as a
// user would, with nothing on its standard input.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

struct UnzipperRun {
  int code = -1;       // the exit status, or -1 when the program ended otherwise (a crash)
  std::string errors;  // what it wrote to standard error
};

#ifdef _WIN32
// The Windows build runs under Wine, where drive Z: is the Unix root of the build's path.
inline std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}
inline UnzipperRun RunUnzipper(const std::string& args) {
  const std::string program =
      "Z:" + std::filesystem::path(RIROVERO_UNZIPPER).make_preferred().string();
  ScratchDir out;
  const std::string errors = (out.path() / "stderr.txt").string();
  const std::string command = Quoted(program) + " " + args + " <NUL >NUL 2>" + Quoted(errors);
  // cmd.exe drops the outer quotes of a line that starts with one.
  const int code = std::system(Quoted(command).c_str());
  return {code, out.Read("stderr.txt")};
}
#else
inline std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}
inline UnzipperRun RunUnzipper(const std::string& args) {
  ScratchDir out;
  const std::string errors = (out.path() / "stderr.txt").string();
  const int status = std::system(
      (Quoted(RIROVERO_UNZIPPER) + " " + args + " </dev/null >/dev/null 2>" + Quoted(errors))
          .c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.Read("stderr.txt")};
}
#endif
