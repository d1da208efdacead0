// scalesim: a stand-in for the scale reader, for tests and the demo store. Started
// as the terminal starts the reader, with the scale file as its one argument, it
// writes a weight into that file as a reader would: at once, late, after first
// making the file empty, or not at all. Settings come from the environment so the
// terminal's command line stays the reader's:
//   SCALESIM_WEIGHT    the weight written (default 1.25)
//   SCALESIM_DELAY_MS  milliseconds before the weight is written (default 0)
//   SCALESIM_MODE      "ontime" (default), "empty-first" (the file is made empty at
//                      once, the weight follows after the delay) or "none"
// Options --weight, --delay-ms and --mode before the file name override them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

std::string fromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

int usage()
{
    std::cerr << "usage: scalesim [--weight W] [--delay-ms N] [--mode ontime|empty-first|none] "
                 "FILE\n";
    return 2;
}

bool writeFile(const std::string& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    std::string weight = fromEnvironment("SCALESIM_WEIGHT", "1.25");
    std::string delay = fromEnvironment("SCALESIM_DELAY_MS", "0");
    std::string mode = fromEnvironment("SCALESIM_MODE", "ontime");
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--weight" || arg == "--delay-ms" || arg == "--mode") && i + 1 < argc) {
            (arg == "--weight" ? weight : arg == "--delay-ms" ? delay : mode) = argv[++i];
        } else if (file.empty() && !arg.empty() && arg[0] != '-') {
            file = arg;
        } else {
            return usage();
        }
    }
    char* end = nullptr;
    const long milliseconds = std::strtol(delay.c_str(), &end, 10);
    if (file.empty() || *end != '\0' || milliseconds < 0
        || (mode != "ontime" && mode != "empty-first" && mode != "none"))
        return usage();

    if (mode == "none")
        return 0;
    if (mode == "empty-first" && !writeFile(file, "")) {
        std::cerr << "scalesim: cannot write " << file << '\n';
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    if (!writeFile(file, weight + "\r\n")) {
        std::cerr << "scalesim: cannot write " << file << '\n';
        return 1;
    }
    return 0;
}
