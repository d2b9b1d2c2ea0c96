// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A folder served through FUSE as a share on a network serves it: every request waits a fixed
// delay before it is passed on to the folder, and many requests are served at once, each on a
// thread of its own. The files' own inode numbers are passed through, and the kernel caches no
// names or attributes, so that a date set or a file swapped in the folder shows at once.
//
//   delay-share [--delay-ms N] [--hold NAME --hold-fifo FIFO] FOLDER MOUNTPOINT
//
// --hold holds the first open of NAME (a path in the share, such as /rec/a.avi) until the file
// has been swapped: it writes "held" into FIFO, then waits until someone writes to FIFO and
// closes it, and only then opens what NAME reaches in the folder. It runs in the foreground
// until it is unmounted or gets SIGINT or SIGTERM.
#define FUSE_USE_VERSION 314
#include <fuse.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace {

struct TShare {
    int Folder = -1; // the served folder, every name looked up from it
    std::chrono::microseconds Delay{0};
    std::string HeldName;
    std::string HoldFifo;
    std::atomic<bool> HoldDone{false};
};

TShare Share;

// A descriptor closed when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int descriptor) : Descriptor(descriptor) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (Descriptor >= 0) {
            close(Descriptor);
        }
    }
    int Get() const { return Descriptor; }

private:
    int Descriptor;
};

struct TFolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

struct TSessionCloser {
    void operator()(fuse* session) const { fuse_destroy(session); }
};

struct TLoopConfigCloser {
    void operator()(fuse_loop_config* config) const { fuse_loop_cfg_destroy(config); }
};

// The round trip every request costs.
void Wait() {
    if (Share.Delay.count() > 0) {
        std::this_thread::sleep_for(Share.Delay);
    }
}

// A path in the share as a name relative to the served folder.
const char* InFolder(const char* path) {
    return path[1] == '\0' ? "." : path + 1;
}

int Result(int status) {
    return status < 0 ? -errno : 0;
}

// Says "held" through the FIFO, then waits until the other end has written to it and closed it.
void HoldUntilSwapped() {
    {
        const TDescriptor fifo(open(Share.HoldFifo.c_str(), O_WRONLY | O_CLOEXEC));
        if (fifo.Get() < 0 || write(fifo.Get(), "held\n", 5) != 5) {
            std::perror(Share.HoldFifo.c_str());
            return;
        }
    }
    const TDescriptor fifo(open(Share.HoldFifo.c_str(), O_RDONLY | O_CLOEXEC));
    char said[64];
    while (fifo.Get() >= 0 && read(fifo.Get(), said, sizeof said) > 0) {
    }
}

void* Start(fuse_conn_info* connection, fuse_config* config) {
    config->use_ino = 1;
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    // Reads ahead and the like are background requests, of which the kernel keeps only 12 in
    // flight unless told otherwise.
    connection->max_background = 128;
    connection->congestion_threshold = 96;
    return nullptr;
}

int GetAttributes(const char* path, struct stat* status, fuse_file_info* file) {
    Wait();
    return Result(file != nullptr
                      ? fstat(static_cast<int>(file->fh), status)
                      : fstatat(Share.Folder, InFolder(path), status, AT_SYMLINK_NOFOLLOW));
}

int ReadLink(const char* path, char* target, size_t size) {
    Wait();
    const ssize_t length = readlinkat(Share.Folder, InFolder(path), target, size - 1);
    if (length < 0) {
        return -errno;
    }
    target[length] = '\0';
    return 0;
}

// The whole listing in one answer, each entry with its inode number and kind.
int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
    Wait();
    const int descriptor = openat(Share.Folder, InFolder(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return -errno;
    }
    const std::unique_ptr<DIR, TFolderCloser> folder(fdopendir(descriptor));
    if (!folder) {
        const int error = errno;
        close(descriptor);
        return -error;
    }
    while (const dirent* entry = readdir(folder.get())) {
        struct stat status {};
        status.st_ino = entry->d_ino;
        status.st_mode = DTTOIF(entry->d_type);
        if (fill(buffer, entry->d_name, &status, 0, fuse_fill_dir_flags{}) != 0) {
            break;
        }
    }
    return 0;
}

int MakeFolder(const char* path, mode_t mode) {
    Wait();
    return Result(mkdirat(Share.Folder, InFolder(path), mode));
}

int Unlink(const char* path) {
    Wait();
    return Result(unlinkat(Share.Folder, InFolder(path), 0));
}

int RemoveFolder(const char* path) {
    Wait();
    return Result(unlinkat(Share.Folder, InFolder(path), AT_REMOVEDIR));
}

int MakeLink(const char* target, const char* path) {
    Wait();
    return Result(symlinkat(target, Share.Folder, InFolder(path)));
}

int Rename(const char* from, const char* to, unsigned int flags) {
    Wait();
    if (flags != 0) {
        return -EINVAL;
    }
    return Result(renameat(Share.Folder, InFolder(from), Share.Folder, InFolder(to)));
}

int HardLink(const char* from, const char* to) {
    Wait();
    return Result(linkat(Share.Folder, InFolder(from), Share.Folder, InFolder(to), 0));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* file) {
    Wait();
    return Result(file != nullptr ? fchmod(static_cast<int>(file->fh), mode)
                                  : fchmodat(Share.Folder, InFolder(path), mode, 0));
}

int ChangeOwner(const char* path, uid_t owner, gid_t group, fuse_file_info* file) {
    Wait();
    return Result(file != nullptr
                      ? fchown(static_cast<int>(file->fh), owner, group)
                      : fchownat(Share.Folder, InFolder(path), owner, group, AT_SYMLINK_NOFOLLOW));
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
    Wait();
    if (file != nullptr) {
        return Result(ftruncate(static_cast<int>(file->fh), size));
    }
    const TDescriptor opened(openat(Share.Folder, InFolder(path), O_WRONLY | O_CLOEXEC));
    return opened.Get() < 0 ? -errno : Result(ftruncate(opened.Get(), size));
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info* file) {
    Wait();
    return Result(file != nullptr
                      ? futimens(static_cast<int>(file->fh), times)
                      : utimensat(Share.Folder, InFolder(path), times, AT_SYMLINK_NOFOLLOW));
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
    Wait();
    const int descriptor = openat(Share.Folder, InFolder(path), file->flags | O_CLOEXEC, mode);
    if (descriptor < 0) {
        return -errno;
    }
    file->fh = static_cast<uint64_t>(descriptor);
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    Wait();
    if (!Share.HeldName.empty() && Share.HeldName == path && !Share.HoldDone.exchange(true)) {
        HoldUntilSwapped();
    }
    const int descriptor = openat(Share.Folder, InFolder(path), file->flags | O_CLOEXEC);
    if (descriptor < 0) {
        return -errno;
    }
    file->fh = static_cast<uint64_t>(descriptor);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t at, fuse_file_info* file) {
    Wait();
    const ssize_t count = pread(static_cast<int>(file->fh), buffer, size, at);
    return count < 0 ? -errno : static_cast<int>(count);
}

int Write(const char*, const char* buffer, size_t size, off_t at, fuse_file_info* file) {
    Wait();
    const ssize_t count = pwrite(static_cast<int>(file->fh), buffer, size, at);
    return count < 0 ? -errno : static_cast<int>(count);
}

int FileSystemStatus(const char*, struct statvfs* status) {
    Wait();
    return Result(fstatvfs(Share.Folder, status));
}

// A close is a round trip of its own on a share, as it is on a network file system.
int Flush(const char*, fuse_file_info*) {
    Wait();
    return 0;
}

int Release(const char*, fuse_file_info* file) {
    Wait();
    close(static_cast<int>(file->fh));
    return 0;
}

int Sync(const char*, int dataOnly, fuse_file_info* file) {
    Wait();
    const int descriptor = static_cast<int>(file->fh);
    return Result(dataOnly != 0 ? fdatasync(descriptor) : fsync(descriptor));
}

int Usage() {
    std::fprintf(stderr, "usage: delay-share [--delay-ms N] [--hold NAME --hold-fifo FIFO] "
                         "FOLDER MOUNTPOINT\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    int at = 1;
    for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
        const std::string option = argv[at];
        if (option == "--delay-ms") {
            Share.Delay = std::chrono::milliseconds(std::atoi(argv[at + 1]));
        } else if (option == "--hold") {
            Share.HeldName = argv[at + 1];
        } else if (option == "--hold-fifo") {
            Share.HoldFifo = argv[at + 1];
        } else {
            return Usage();
        }
    }
    if (argc - at != 2 || Share.HeldName.empty() != Share.HoldFifo.empty()) {
        return Usage();
    }
    const char* folder = argv[at];
    const char* mountPoint = argv[at + 1];
    const TDescriptor served(open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Share.Folder = served.Get();
    if (Share.Folder < 0) {
        std::perror(folder);
        return 1;
    }

    fuse_operations operations{};
    operations.init = Start;
    operations.getattr = GetAttributes;
    operations.readlink = ReadLink;
    operations.readdir = ReadFolder;
    operations.mkdir = MakeFolder;
    operations.unlink = Unlink;
    operations.rmdir = RemoveFolder;
    operations.symlink = MakeLink;
    operations.rename = Rename;
    operations.link = HardLink;
    operations.chmod = ChangeMode;
    operations.chown = ChangeOwner;
    operations.truncate = Truncate;
    operations.utimens = SetTimes;
    operations.create = Create;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.statfs = FileSystemStatus;
    operations.flush = Flush;
    operations.release = Release;
    operations.fsync = Sync;

    char program[] = "delay-share";
    char optionFlag[] = "-o";
    char mountOptions[] = "fsname=delay-share,subtype=delay-share";
    char* arguments[] = {program, optionFlag, mountOptions};
    fuse_args args = FUSE_ARGS_INIT(3, arguments);
    const std::unique_ptr<fuse, TSessionCloser> session(
        fuse_new(&args, &operations, sizeof operations, nullptr));
    if (!session || fuse_mount(session.get(), mountPoint) != 0) {
        return 1;
    }
    int status = 1;
    if (fuse_set_signal_handlers(fuse_get_session(session.get())) == 0) {
        // Enough threads for every request of 16 programs and more at once, kept waiting between
        // runs rather than started anew for each request.
        const std::unique_ptr<fuse_loop_config, TLoopConfigCloser> loop(fuse_loop_cfg_create());
        fuse_loop_cfg_set_max_threads(loop.get(), 256);
        fuse_loop_cfg_set_idle_threads(loop.get(), 64);
        status = fuse_loop_mt(session.get(), loop.get()) == 0 ? 0 : 1;
        fuse_remove_signal_handlers(fuse_get_session(session.get()));
    }
    fuse_unmount(session.get());
    return status;
}
