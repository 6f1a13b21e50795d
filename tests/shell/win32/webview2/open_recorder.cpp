// Stands in for the system's handler of http and https addresses: appends the address it was asked
// to open to the file named by its first argument.
//
//   open_recorder.exe LOG ADDRESS

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::FILE* log = std::fopen(argv[1], "ab");
    if (!log)
        return 1;
    std::fprintf(log, "%s\n", argv[2]);
    std::fclose(log);
    return 0;
}
