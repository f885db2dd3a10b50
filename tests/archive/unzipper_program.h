// Runs the unzipper program of this build (RIROVERO_UNZIPPER) through the system's shell, as a
// user would, with `input` (nothing by default) on its standard input.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

struct UnzipperRun {
  int code = -1;       // the exit status, or -1 when the program ended otherwise (a crash)
  std::string output;  // what it wrote to standard output
  std::string errors;  // what it wrote to standard error
};

#ifdef _WIN32
// The Windows build runs under Wine, where drive Z: is the Unix root of the build's path.
inline std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}
inline UnzipperRun RunUnzipper(const std::string& args, const std::string& input = "") {
  const std::string program =
      "Z:" + std::filesystem::path(RIROVERO_UNZIPPER).make_preferred().string();
  ScratchDir out;
  out.Write("stdin.txt", input);
  const auto file = [&out](const char* name) { return Quoted((out.path() / name).string()); };
  std::string command = Quoted(program);
  command += " " + args;
  command += " <" + file("stdin.txt");
  command += " >" + file("stdout.txt");
  command += " 2>" + file("stderr.txt");
  // cmd.exe drops the outer quotes of a line that starts with one.
  const int code = std::system(Quoted(command).c_str());
  return {code, out.Read("stdout.txt"), out.Read("stderr.txt")};
}
#else
inline std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}
inline UnzipperRun RunUnzipper(const std::string& args, const std::string& input = "") {
  ScratchDir out;
  out.Write("stdin.txt", input);
  const auto file = [&out](const char* name) { return Quoted((out.path() / name).string()); };
  const int status =
      std::system((Quoted(RIROVERO_UNZIPPER) + " " + args + " <" + file("stdin.txt") + " >" +
                   file("stdout.txt") + " 2>" + file("stderr.txt"))
                      .c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.Read("stdout.txt"),
          out.Read("stderr.txt")};
}
#endif
