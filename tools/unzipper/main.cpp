// unzipper: list, test and extract zip archives with the installer's own zip reader.
#include "platform/console.h"
#include "tools/unzipper/console.h"
#include "tools/unzipper/program.h"

int main(int argc, char** argv) {
  Console console;
  return RunUnzipper(platform::CommandLineArguments(argc, argv), console);
}
