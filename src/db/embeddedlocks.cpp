#include "db/embeddedlocks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <unordered_map>

namespace kelvora::db {

#if defined(F_OFD_SETLK) && defined(F_OFD_SETLKW) && defined(F_OFD_GETLK)

namespace embeddedlocks {

using FcntlCall = int (*)(int, int, ...);
using CloseCall = int (*)(int);

// The library's own calls, taken before they were replaced.
FcntlCall libraryFcntl = nullptr;
CloseCall libraryClose = nullptr;

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator<(const FileId& o) const { return device != o.device ? device < o.device : inode < o.inode; }
};
// The program's own descriptor of a file, which holds every lock the process has on it, and how
// many of the library's descriptors of the file lock through it.
struct Holder {
    int descriptor = -1;
    int users = 0;
};
// A descriptor of the library's that has locked: its file, and whether it was opened for writing
// (a write lock through a read-only descriptor fails as it would without the holder).
struct Known {
    FileId file;
    bool writable = false;
};

struct Registry {
    std::mutex mutex;
    std::map<FileId, Holder> holders;
    std::unordered_map<int, Known> known;
};
// Kept to the end of the process: the library may close its files while static objects go.
Registry& registry() {
    static Registry* const r = new Registry;
    return *r;
}

// A descriptor of its own for the file behind `fd`: a fresh open of it (an open file description
// of its own, for reading and writing where the file lets it), else a duplicate. Never 0, 1 or 2,
// which a program that closed its standard streams would write into.
int ownDescriptor(int fd, const FileId& file) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int own = ::open(path, O_RDWR | O_CLOEXEC);
    if (own < 0) own = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (own >= 0 && (::fstat(own, &st) != 0 || st.st_dev != file.device || st.st_ino != file.inode)) {
        libraryClose(own);
        own = -1;
    }
    if (own < 0) return libraryFcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (own > 2) return own;
    const int moved = libraryFcntl(own, F_DUPFD_CLOEXEC, 3);
    libraryClose(own);
    return moved;
}

// The holder of the locks on the file of the library's descriptor `fd`, found or made; -1 when
// the file cannot be told (the call then goes to the system as it was).
int holderFor(int fd, bool* writable) {
    Registry& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    const auto seen = r.known.find(fd);
    if (seen != r.known.end()) {
        *writable = seen->second.writable;
        return r.holders.at(seen->second.file).descriptor;
    }
    struct stat st {};
    const int flags = libraryFcntl(fd, F_GETFL);
    if (flags < 0 || ::fstat(fd, &st) != 0) return -1;
    const FileId file{st.st_dev, st.st_ino};
    Holder& holder = r.holders[file];
    if (holder.users == 0) {
        holder.descriptor = ownDescriptor(fd, file);
        if (holder.descriptor < 0) {
            r.holders.erase(file);
            return -1;
        }
    }
    ++holder.users;
    *writable = (flags & O_ACCMODE) != O_RDONLY;
    r.known.emplace(fd, Known{file, *writable});
    return holder.descriptor;
}

// The library's fcntl(): a record lock set, waited for or tested becomes the same lock of the
// holder's open file description; anything else is the library's call unchanged.
int lockingFcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    void* const argument = va_arg(args, void*);
    va_end(args);
    int own = 0;
    switch (command) {
        case F_SETLK:
            own = F_OFD_SETLK;
            break;
        case F_SETLKW:
            own = F_OFD_SETLKW;
            break;
        case F_GETLK:
            own = F_OFD_GETLK;
            break;
        default:
            return libraryFcntl(fd, command, argument);
    }
    auto* const asked = static_cast<struct flock*>(argument);
    bool writable = false;
    const int holder = holderFor(fd, &writable);
    if (holder < 0) return libraryFcntl(fd, command, argument);
    if (command != F_GETLK && asked->l_type == F_WRLCK && !writable) {
        errno = EBADF;
        return -1;
    }
    struct flock made = *asked;
    made.l_pid = 0;
    // The holder stays open while any descriptor that locked through it is open, and the library
    // locks only through a descriptor it holds open: a lock call never meets a holder being closed.
    const int result = libraryFcntl(holder, own, &made);
    // a system without locks of open file descriptions: the library's own kind
    if (result != 0 && errno == EINVAL) return libraryFcntl(fd, command, argument);
    if (result == 0 && command == F_GETLK) *asked = made;
    return result;
}

// The library's close(): a descriptor that locked no longer uses its file's holder, and the last
// one closes it (releasing whatever the process still held there, as the close of a locked file
// always did).
int closingClose(int fd) {
    int holder = -1;
    {
        Registry& r = registry();
        const std::lock_guard<std::mutex> lock(r.mutex);
        const auto seen = r.known.find(fd);
        if (seen != r.known.end()) {
            const auto h = r.holders.find(seen->second.file);
            if (h != r.holders.end() && --h->second.users == 0) {
                holder = h->second.descriptor;
                r.holders.erase(h);
            }
            r.known.erase(seen);
        }
    }
    const int result = libraryClose(fd);
    if (holder >= 0) libraryClose(holder);
    return result;
}

bool install() {
    sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
    libraryFcntl = reinterpret_cast<FcntlCall>(vfs->xGetSystemCall(vfs, "fcntl"));
    libraryClose = reinterpret_cast<CloseCall>(vfs->xGetSystemCall(vfs, "close"));
    if (!libraryFcntl || !libraryClose) return false;
    // close first: a descriptor that locks through the holder is always let go of again
    if (vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&closingClose)) != SQLITE_OK)
        return false;
    if (vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&lockingFcntl)) !=
        SQLITE_OK) {
        vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(libraryClose));
        return false;
    }
    return true;
}

}  // namespace embeddedlocks

bool keepEmbeddedLocks() {
    static const bool kept = embeddedlocks::install();
    return kept;
}

#else

bool keepEmbeddedLocks() {
    return false;
}

#endif

}  // namespace kelvora::db
