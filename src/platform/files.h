// Host files seen through DOS paths.
//
// The program names files the DOS way: a drive letter, "\" between
// directories, names matched without regard to case, "*" and "?" in
// patterns. `DosFileSystem` maps every drive letter onto a host directory (its
// root) and keeps a current directory per drive. No name can reach outside
// the root of its drive: ".." stops at the root, and a host link that leads
// out of it is refused.
//
// Failures are answered as the error numbers the program reports:
//   53 file not found, 64 bad file name, 61 disk full, 70 permission denied,
//   75 path/file access error, 76 path not found, 58 file already exists,
//   57 device I/O error, 52 bad file number (file not open), 54 bad file mode
//   (reading a file opened for writing or the reverse), 63 bad record number
//   (a position below 1), 74 rename across disks.
//
// A name is bad (64) when it holds a control character, one of < > | " or a
// ":" other than after the drive letter, or "*" and "?" outside a pattern.
// An unmapped drive letter is also a bad name (64). No function here throws.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

namespace fileerr {
inline constexpr int Ok = 0, BadFileNumber = 52, FileNotFound = 53, BadFileMode = 54,
                     DeviceIo = 57, FileExists = 58, DiskFull = 61, BadRecordNumber = 63,
                     BadFileName = 64, PermissionDenied = 70, RenameAcrossDisks = 74,
                     PathFileAccess = 75, PathNotFound = 76;
}

struct DosFileSystem {
    // Host directory of each drive letter ('A'..'Z'); C: by default is the
    // directory the program started in.
    std::map<char, std::string> drives;
    char currentDrive = 'C';
    // Current directory of each drive, DOS form without the drive, e.g. "\" or "\DRAW".
    std::map<char, std::string> currentDirs;
};

// A file system with C: at the given host directory.
DosFileSystem MakeFileSystem(const std::string& startDir);
// Maps a drive letter to a host directory. False when the directory does not exist.
bool MapDrive(DosFileSystem& fs, char drive, const std::string& hostDir);

// Full DOS form of a path ("C:\DRAW\PART.GVF"), resolving the current drive
// and directory, "." and ".." without looking at the disk (names keep the
// given spelling; "*" and "?" are allowed in the last name). Error 64 for a
// malformed path or an unmapped drive.
int DosFullPath(const DosFileSystem& fs, std::string_view dosPath, std::string& full);
// Host path of a DOS path. Existing components are matched without regard to
// case; a missing last component keeps the given spelling. Error 76 when a
// directory on the way does not exist, 64 for a bad name, 70 for a link
// leading out of the drive.
int HostPath(const DosFileSystem& fs, std::string_view dosPath, std::string& host);

// Current directory of the current drive: "C:\DRAW" style (a drive root is
// "C:\"); names in their host spelling.
std::string CurrentDirectory(const DosFileSystem& fs);
// Sets the current directory of the path's drive (the current drive does not
// change, as on DOS). Error 76 when it is not an existing directory.
int ChangeDirectory(DosFileSystem& fs, std::string_view dosPath);
// Error 58 when the name exists.
int MakeDirectory(const DosFileSystem& fs, std::string_view dosPath);
// Error 75 for a directory that is not empty, a drive root or the current
// directory of its drive (or one above it); 76 when it does not exist.
int RemoveDirectory(const DosFileSystem& fs, std::string_view dosPath);

struct DirEntry {
    std::string name;  // host spelling of the name
    bool directory = false;
    int64_t size = 0;
};
// Names in a directory matching a pattern ("C:\DRAW\*.GVF", "*.*"; a pattern
// ending in "\" lists everything), sorted without regard to case. Only
// ordinary files are listed, and directories when asked for; "." and "..",
// and host names that a DOS path could not name, are never listed. Error 76
// when the directory does not exist.
int ListFiles(const DosFileSystem& fs, std::string_view pattern, bool withDirectories,
              std::vector<DirEntry>& out);
// True when a name matches a DOS pattern: "*" any run, "?" one character,
// without regard to case. As on DOS, "X.*" also matches "X" and "X." matches
// only names without a dot, so "*.*" matches every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Deletes one file or every file matching a pattern in one directory
// (directories are never deleted); error 53 when none matched.
int DeleteFiles(const DosFileSystem& fs, std::string_view pattern);
// Renames or moves a file (replacing the target when it exists).
int RenameFile(const DosFileSystem& fs, std::string_view from, std::string_view to);
// True for an existing entry that is not a directory.
bool FileExists(const DosFileSystem& fs, std::string_view dosPath);
// Free bytes on the drive of a path, -1 when unknown.
int64_t FreeDiskSpace(const DosFileSystem& fs, std::string_view dosPath);

// Host directory of the running program's executable ("" when unknown):
// the files shipped with the program lie beside it.
std::string ExecutableDirectory();

// The program's own scratch files (the display list's page files), of which
// thousands may be made in a row: the DOS directory is resolved once into
// `hostDir` (HostPath), and each file is named in it as spelled, without
// the search of the directory for other spellings that a DOS name needs.
inline std::string ScratchPath(const std::string& hostDir, std::string_view name) {
    return hostDir.empty() || hostDir.back() == '/' ? hostDir + std::string(name) : hostDir + "/" + std::string(name);
}
// Removes a scratch file; error 53 when it is not there.
int RemoveScratch(const std::string& hostPath);

// True when the standard error stream goes to a terminal (a person is
// watching, so a progress line may be drawn there).
bool StandardErrorIsTerminal();

// A new empty directory of this process's own under the system's temporary
// directory (its host path, "" when none can be made), and its removal with
// the files left in it.
std::string MakeTemporaryDirectory();
void RemoveTemporaryDirectory(const std::string& hostDir);

// Writes a whole host file (a path of the host, not a DOS path) so that it
// is either complete or absent: the bytes go to a new file beside it, are
// flushed to the disk and only then renamed over the target. Answers 0 or
// the file error (nothing is left behind on failure).
int ReplaceHostFile(const std::string& hostPath, std::string_view bytes);

// Fault injection for tests: from Arm on, every operation that hands data
// to the disk (a write of a block, a sync, a truncation) is counted, and the
// n-th one fails with `error` as a full or failing disk would: nothing of it
// reaches the file (with `torn`, a write puts its first half there first).
// n = 0 only counts. Off unless armed; Disarm answers the operations counted.
struct FileFaultPlan {
    int64_t failAt = 0;
    int error = fileerr::DiskFull;
    bool torn = false;
};
void ArmFileFault(const FileFaultPlan& plan);
int64_t DisarmFileFault();

enum class OpenMode {
    Read,       // existing file, reading only
    Write,      // created or emptied, writing
    ReadWrite,  // read and write, created when missing
    Append,     // writing, created when missing; every write goes to the end
    CreateNew,  // read and write, created; error 58 when the name exists
};

// An open file with 1-based positions. Reads go through a read cache and
// writes collect in one pending contiguous block, so reading a file value by
// value costs a copy from memory, not a system call. Flush hands the pending
// block to the operating system (no sync to the disk); closing or destroying
// flushes. Reads always see this handle's own writes; a second handle on the
// same file sees them only after Flush here and Refresh there.
//
// Errors: 52 not open, 54 wrong mode, 63 position below 1, 61 disk full (also
// for a short write), 75 a directory, others as for paths. A write error can
// show up at a later Write, Flush or Close (the block that failed is dropped).
class HostFile {
public:
    static constexpr size_t kCacheSize = 64 * 1024;  // read cache and write block

    HostFile() = default;
    ~HostFile();
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    HostFile(HostFile&& o) noexcept;
    HostFile& operator=(HostFile&& o) noexcept;

    // Files are created with mode 0644 (less the umask). An open file is
    // closed first.
    int Open(const DosFileSystem& fs, std::string_view dosPath, OpenMode mode);
    // Opens a host path directly (for the program's own files given on the command line).
    int OpenHost(const std::string& hostPath, OpenMode mode) { return OpenHostWith(hostPath, mode, false); }
    // Opens one of the program's own scratch files by the host path that
    // ScratchPath made: no other spelling of its name is looked for, a link
    // in its place is refused (70), and a missing directory is error 76.
    int OpenScratch(const std::string& hostPath, OpenMode mode) { return OpenHostWith(hostPath, mode, true); }
    bool IsOpen() const { return fd_ >= 0; }

    // Reads up to n bytes at a 1-based position; `got` tells how many came
    // (fewer at the end of the file, with error 0).
    int Read(int64_t pos, void* buf, size_t n, size_t& got) {
        int64_t off = pos - 1;
        if (off >= rbufPos_ && off + int64_t(n) <= rbufPos_ + int64_t(rbufLen_)) {
            if (n > 0) std::memcpy(buf, rbuf_.get() + (off - rbufPos_), n);
            got = n;
            return 0;
        }
        return ReadSlow(pos, buf, n, got);
    }
    // The n bytes at a 1-based position seen in place, in the read cache:
    // null when they are not all in the file, do not fit the cache, or cannot
    // be read (Read then tells why). The view lasts until the next call on
    // this file.
    const uint8_t* View(int64_t pos, size_t n) {
        int64_t off = pos - 1;
        if (off >= rbufPos_ && off + int64_t(n) <= rbufPos_ + int64_t(rbufLen_)) return rbuf_.get() + (off - rbufPos_);
        return ViewSlow(pos, n);
    }
    // The same view of at least n bytes, with `avail` set to how many bytes
    // from pos the read cache holds (never past the end of the file), so
    // that a reader can take several values without asking again.
    const uint8_t* ViewFrom(int64_t pos, size_t n, size_t& avail) {
        const uint8_t* v = View(pos, n);
        if (v) avail = static_cast<size_t>(std::min(rbufPos_ + int64_t(rbufLen_), length_) - (pos - 1));
        return v;
    }
    // Writes n bytes at a 1-based position (at the end in Append mode).
    int Write(int64_t pos, const void* buf, size_t n) {
        int64_t off = pos - 1;
        if (wbufLen_ > 0 && !append_ && off == wbufPos_ + int64_t(wbufLen_) &&
            wbufLen_ + n <= kCacheSize &&
            (off + int64_t(n) <= rbufPos_ || off >= rbufPos_ + int64_t(rbufLen_))) {
            std::memcpy(wbuf_.get() + wbufLen_, buf, n);
            wbufLen_ += n;
            if (off + int64_t(n) > length_) length_ = off + int64_t(n);
            unsynced_ = true;
            return 0;
        }
        return WriteSlow(pos, buf, n);
    }
    // Length in bytes, pending writes included.
    int64_t Length() const { return length_; }
    // Cuts or extends the file to a length.
    int Truncate(int64_t length);
    int Flush();
    // Flushes and has the system write the file's data to the disk, when
    // anything was written since the last sync.
    int Sync();
    // True when something was written since the file was opened or synced.
    bool Unsynced() const { return unsynced_; }
    // Flushes, forgets the read cache and takes the length from the disk again
    // (after another handle wrote the same file).
    int Refresh();
    // Error 0 when the file was not open.
    int Close();

private:
    int OpenHostWith(const std::string& hostPath, OpenMode mode, bool scratch);
    int ReadSlow(int64_t pos, void* buf, size_t n, size_t& got);
    const uint8_t* ViewSlow(int64_t pos, size_t n);
    int WriteSlow(int64_t pos, const void* buf, size_t n);
    int FlushWrites();
    void PatchCache(int64_t off, const void* buf, size_t n);
    void Forget();

    int fd_ = -1;
    bool readable_ = false;
    bool writable_ = false;
    bool append_ = false;
    bool unsynced_ = false;  // written since opened or synced
    int64_t length_ = 0;      // logical length, pending writes included
    int64_t diskLength_ = 0;  // what the operating system holds
    // Read cache: the file's bytes [rbufPos_, rbufPos_ + rbufLen_), kept equal
    // to what a read must see (writes patch it).
    std::unique_ptr<uint8_t[]> rbuf_;
    int64_t rbufPos_ = 0;  // 0-based file offset of rbuf_[0]
    size_t rbufLen_ = 0;
    // Pending contiguous write.
    std::unique_ptr<uint8_t[]> wbuf_;
    int64_t wbufPos_ = 0;
    size_t wbufLen_ = 0;
};

}  // namespace tess
