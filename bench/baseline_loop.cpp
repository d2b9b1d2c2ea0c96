// The least a program can do to give files a handler code: for each path, the calls the job
// needs and nothing else. The yardstick that fourmend-cli is measured against.
//
//   baseline-loop CODE FILE...   writes the four bytes of CODE at offset 112 where they differ
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc < 2 || std::strlen(argv[1]) != 4) {
        return 2;
    }
    const char* code = argv[1];
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        struct stat status {};
        if (stat(argv[i], &status) != 0 || !S_ISREG(status.st_mode)) {
            ++failures;
            continue;
        }
        const int fd = open(argv[i], O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            ++failures;
            continue;
        }
        char found[4];
        if (fstat(fd, &status) == 0 && status.st_size >= 116 && pread(fd, found, 4, 112) == 4 &&
            std::memcmp(found, code, 4) != 0 && pwrite(fd, code, 4, 112) != 4) {
            ++failures;
        }
        close(fd);
    }
    return failures == 0 ? 0 : 1;
}
