// Writes the arguments it was started with (argv[1] on) into the file $TOLVAN_ARGV_FILE, each followed
// by a NUL byte; the file appears whole (written beside it, then renamed), so a test may wait for it.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("TOLVAN_ARGV_FILE");
    if (out == nullptr) return 2;
    const std::string part = std::string(out) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) return 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument(argv[i]);
        std::fwrite(argument.c_str(), 1, argument.size() + 1, file);
    }
    if (std::fclose(file) != 0) return 1;
    return std::rename(part.c_str(), out) == 0 ? 0 : 1;
}
