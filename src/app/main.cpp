/*
 * Turns the program's arguments into options and hands them to RunApp, whose result becomes the
 * exit code; a command line that was not understood ends with 2 before help or version is
 * considered.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vd::ParseResult parsed = vd::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "velmora-drive: %s\n%s", parsed.error.c_str(), vd::UsageText());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::fputs(vd::UsageText(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("Velmora Drive %s\n", VELMORA_VERSION);
        return 0;
    }
    return vd::RunApp(parsed.options);
}
