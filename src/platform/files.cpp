// Host files seen through DOS paths: path resolution, directories, listing
// and the buffered file handle.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

#include "platform/stdcompat.h"

namespace tess {

namespace {

// Only ASCII letters change case, so bytes outside A–Z and a–z pass through unchanged and compare
// exactly.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Names of different length never match; equal lengths compare byte by byte after folding ASCII
// case. For example, "Abc" matches "aBC", but "ab" does not match "abc".
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Case-insensitive order; names differing only in case keep a fixed order.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    // Only the common prefix is walked, and the first folded byte that differs decides. The bytes
    // are compared as unsigned, so bytes above 127 sort after ASCII.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y;
    }
    // When the folded prefix is equal, the shorter name comes first ("ab" before "abc"). At equal
    // length the exact byte order decides, so "ABC" sorts before "abc" and the comparison never
    // calls two different names equal.
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsWild(char c) { return c == '*' || c == '?'; }

// Characters that no DOS name may hold (wild cards are judged separately).
bool IsForbidden(char c) {
    // Bytes below 32 and the DOS reserved punctuation are refused. ParseDosPath strips a leading
    // drive prefix before this check, so only a colon later in the path fails.
    return static_cast<unsigned char>(c) < 32 || c == '<' || c == '>' || c == '|' || c == '"' ||
           c == ':';
}

bool HasWild(std::string_view s) { return std::any_of(s.begin(), s.end(), IsWild); }

// Error number of an errno value.
int ErrorOf(int e) {
    // Several host errors share one code; for example, EROFS and ELOOP both come back as
    // PermissionDenied. Any errno not listed becomes DeviceIo.
    switch (e) {
        case 0: return fileerr::DeviceIo;  // a failure that set no errno
        case ENOENT: return fileerr::FileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ELOOP: return fileerr::PermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return fileerr::DiskFull;
        case ENAMETOOLONG:
        case EINVAL: return fileerr::BadFileName;
        case EISDIR:
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY: return fileerr::PathFileAccess;
        case ENOTDIR: return fileerr::PathNotFound;
        case EEXIST: return fileerr::FileExists;
        case EBADF: return fileerr::BadFileNumber;
        case EXDEV: return fileerr::RenameAcrossDisks;
        default: return fileerr::DeviceIo;
    }
}

// A DOS path taken apart: its drive and the names from the drive root.
struct DosParts {
    // ParseDosPath overwrites this with the current drive before looking at the path.
    char drive = 'C';
    // The names below the drive root; an empty vector means the root itself.
    std::vector<std::string> names;
};

std::vector<std::string> SplitNames(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    // Either separator splits the string, and empty names are dropped, so "\a//b\" gives
    // {"a","b"}. Because a leading separator leaves no trace here, callers test rest[0] themselves
    // to tell an absolute path from a relative one.
    while (i < s.size()) {
        size_t j = i;
        while (j < s.size() && !IsSeparator(s[j])) ++j;
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// Resolves a DOS path lexically against the current drive and directory.
// "*" and "?" are allowed in the last name only when `wildLast`.
int ParseDosPath(const DosFileSystem& fs, std::string_view path, bool wildLast, DosParts& out) {
    if (path.empty()) return fileerr::BadFileName;
    // The output is reset first, so names from an earlier parse never survive into this one.
    out = DosParts{};
    out.drive = Upper(fs.currentDrive);
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        char d = Upper(path[0]);
        if (d < 'A' || d > 'Z') return fileerr::BadFileName;
        out.drive = d;
        rest = path.substr(2);
    }
    // The drive prefix has already been cut off, so its colon is not seen; a colon anywhere later
    // makes the path a bad name.
    for (char c : rest)
        if (IsForbidden(c)) return fileerr::BadFileName;
    // An unmapped drive letter reads as a bad name rather than as a missing path.
    if (!fs.drives.count(out.drive)) return fileerr::BadFileName;

    // A path without a leading separator, "D:FOO" included, starts from that drive's current
    // directory. For example, with current directory "\A\B", the path "..\C" resolves to the names
    // {A, C}.
    if (rest.empty() || !IsSeparator(rest[0])) {
        auto cur = fs.currentDirs.find(out.drive);
        if (cur != fs.currentDirs.end()) out.names = SplitNames(cur->second);
    }
    std::vector<std::string> given = SplitNames(rest);
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string& name = given[i];
        if (name == ".") continue;
        if (name == "..") {
            if (!out.names.empty()) out.names.pop_back();  // never above the root
            continue;
        }
        // A wild card is refused outside the last name even when wildLast is set, so "*\X" always
        // fails.
        if (HasWild(name) && !(wildLast && i + 1 == given.size())) return fileerr::BadFileName;
        out.names.push_back(name);
    }
    return 0;
}

// The result has the form "D:\A\B", and the root alone is "D:\". Names keep the spelling they were
// given, not the host spelling.
std::string DosForm(const DosParts& p) {
    std::string s{p.drive, ':'};
    if (p.names.empty()) return s + "\\";
    for (const std::string& n : p.names) s += "\\" + n;
    return s;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
    // A root of "/" already ends in a slash, so no second one is added.
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool RealPath(const std::string& path, std::string& real) {
    char buf[PATH_MAX];
    // Any missing component makes this fail. Resolve reads the errno left by this call to choose
    // its error.
    if (!::realpath(path.c_str(), buf)) return false;
    real = buf;
    return true;
}

bool Inside(const std::string& real, const std::string& root) {
    if (root == "/") return true;
    // The prefix must end at a component boundary: a root "/d" contains "/d" and "/d/x" but not
    // "/dx".
    return real == root || (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                            real[root.size()] == '/');
}

// The entry of a host directory matching a name without regard to case: the
// exact spelling when it exists, else the first in byte order. False when none.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found, int& err) {
    struct stat st;
    err = 0;
    // An exact spelling, a dangling link included, wins without a directory scan.
    if (::lstat(JoinHost(dir, name).c_str(), &st) == 0) {
        found = name;
        return true;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        // An error is reported only when the directory cannot be opened. A directory that reads
        // fine but has no match returns false with err 0.
        err = errno == ENOENT ? fileerr::PathNotFound : ErrorOf(errno);
        return false;
    }
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        // Among several case variants the smallest in byte order is kept; "any" guards the first
        // comparison. For example, with "Foo" and "FOO" present, a search for "foo" picks "FOO".
        if (SameIgnoringCase(n, name) && (!any || n < std::string_view(found))) {
            found = std::string(n);
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

// Host path of resolved DOS parts. `spelled` receives the names in their host
// spelling; `exists` tells whether the last name exists.
int Resolve(const DosFileSystem& fs, const DosParts& p, std::string& host,
            std::vector<std::string>* spelled, bool* exists) {
    auto drive = fs.drives.find(p.drive);
    if (drive == fs.drives.end()) return fileerr::BadFileName;
    std::string root = drive->second, realRoot;
    // The real path of the drive root is the base for the containment test at the end.
    if (!RealPath(root, realRoot)) return fileerr::PathNotFound;

    // The walk goes one name at a time from the root. "parent" trails one step behind, so a
    // missing last name can be checked through its directory.
    std::string cur = root, parent = root;
    bool lastExists = true;
    if (spelled) spelled->clear();
    for (size_t i = 0; i < p.names.size(); ++i) {
        bool last = i + 1 == p.names.size();
        std::string found;
        int err = 0;
        // A missing middle name is PathNotFound. A missing last name is kept as given and flagged,
        // so calls that create files still get a host path.
        if (!FindEntry(cur, p.names[i], found, err)) {
            if (err != 0) return err;
            if (!last) return fileerr::PathNotFound;
            found = p.names[i];
            lastExists = false;
        }
        parent = cur;
        cur = JoinHost(cur, found);
        if (spelled) spelled->push_back(found);
        if (!last) {
            struct stat st;
            // Every name but the last must be a directory after any links are followed.
            if (::stat(cur.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fileerr::PathNotFound;
        }
    }

    // Links must not lead out of the drive. A link that leads nowhere is
    // refused too: creating through it would write wherever it points.
    std::string real;
    // The real path is taken of the final entry, or of its parent when the last name does not
    // exist. ENOENT with lastExists set means lstat saw an entry whose target is missing.
    if (!RealPath(lastExists ? cur : parent, real)) {
        if (errno == ENOENT || errno == ELOOP) return fileerr::PermissionDenied;
        return ErrorOf(errno);
    }
    if (!Inside(real, realRoot)) return fileerr::PermissionDenied;
    // The host path keeps any link unresolved; the real path is used only for the containment
    // test.
    host = cur;
    if (exists) *exists = lastExists;
    return 0;
}

int ResolveDos(const DosFileSystem& fs, std::string_view dosPath, std::string& host,
               DosParts* parts = nullptr, std::vector<std::string>* spelled = nullptr,
               bool* exists = nullptr) {
    DosParts p;
    // Wild cards are refused in every name here. The parsed parts go to callers that need the
    // drive or the names.
    if (int e = ParseDosPath(fs, dosPath, false, p)) return e;
    if (parts) *parts = p;
    return Resolve(fs, p, host, spelled, exists);
}

// Splits a pattern into its directory ("." when none) and its last name.
void SplitPattern(std::string_view pattern, std::string& dir, std::string& name) {
    // The split falls at the last separator, which stays with the directory. "D:\X\*.DWG" gives
    // "D:\X\" and "*.DWG", "D:*.DWG" gives "D:" and "*.DWG", and a bare name gives "." and the
    // name.
    size_t sep = pattern.find_last_of("\\/");
    if (sep != std::string_view::npos) {
        dir = std::string(pattern.substr(0, sep + 1));
        name = std::string(pattern.substr(sep + 1));
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        dir = std::string(pattern.substr(0, 2));
        name = std::string(pattern.substr(2));
    } else {
        dir = ".";
        name = std::string(pattern);
    }
}

// Host directory of a pattern's directory part; 76 when it is not a directory.
int ResolvePatternDir(const DosFileSystem& fs, const std::string& dir, std::string& host,
                      std::string* realRoot = nullptr) {
    bool exists = false;
    DosParts p;
    // The directory part is parsed without wild cards, so a wild card in it fails as a bad name.
    if (int e = ParseDosPath(fs, dir, false, p)) return e;
    if (int e = Resolve(fs, p, host, nullptr, &exists)) return e;
    // at() finds the drive, because ParseDosPath has already refused unmapped drives.
    if (realRoot && !RealPath(fs.drives.at(p.drive), *realRoot)) return fileerr::PathNotFound;
    struct stat st;
    // A missing name or one that is not a directory after links are followed returns PathNotFound.
    if (!exists || ::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fileerr::PathNotFound;
    return 0;
}

bool CheckPatternName(std::string_view name) {
    // Pattern names may hold wild cards but none of the forbidden characters.
    return std::none_of(name.begin(), name.end(), IsForbidden);
}

// A host name that a DOS path can name.
bool Nameable(std::string_view name) {
    // Host names holding wild cards, separators or forbidden bytes are left out of listings, since
    // no DOS path could reach them.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return IsForbidden(c) || IsWild(c) || IsSeparator(c); });
}

bool Glob(std::string_view name, std::string_view pat) {
    // '?' takes exactly one character, '*' takes any run, and letters compare without case. After
    // a mismatch the pattern restarts just past the last star, which takes one more character. For
    // example, with "ab*c" against "abxc", 'c' first meets 'x' and fails, the star then takes "x",
    // and 'c' matches.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && (pat[p] == '?' || Lower(pat[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

// pread is used from an explicit offset, and EINTR is retried. End of file stops the loop with got
// < n and returns 0, so callers must check got.
int ReadFull(int fd, uint8_t* buf, size_t n, int64_t off, size_t& got) {
    got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, buf + got, n - got, off + int64_t(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return ErrorOf(errno);
        }
        if (r == 0) break;
        got += size_t(r);
    }
    return 0;
}

// The armed fault plan and the operations counted since it was armed.
struct FaultState {
    bool armed = false;
    FileFaultPlan plan;
    // The operations counted since arming; only failAt compares against it.
    int64_t count = 0;
};
// A single process-wide plan, shared by every HostFile and by ReplaceHostFile.
FaultState faults;

// Counts one disk operation when a plan is armed; the error when this is
// the one that fails.
inline int CountedFault() {
    if (!faults.armed) [[likely]] return 0;
    ++faults.count;
    // Only the failAt-th counted operation fails. With failAt 3, the third returns plan.error and
    // the later ones succeed.
    return faults.count == faults.plan.failAt ? faults.plan.error : 0;
}

int WriteFull(int fd, const uint8_t* buf, size_t n, int64_t off) {
    if (int e = CountedFault()) [[unlikely]] {
        // Each WriteFull call counts as one operation. A torn failure first writes the first n/2
        // bytes (5 of 11, say), so the disk holds a partial block when the error is returned.
        if (faults.plan.torn && n > 1) {
            size_t half = n / 2;
            while (half > 0) {
                ssize_t r = ::pwrite(fd, buf, half, off);
                if (r <= 0) break;
                buf += r;
                half -= size_t(r);
                off += r;
            }
        }
        return e;
    }
    while (n > 0) {
        ssize_t r = ::pwrite(fd, buf, n, off);
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno == EIO ? fileerr::DeviceIo : ErrorOf(errno);
        }
        // A write that makes no progress is taken as a full disk.
        if (r == 0) return fileerr::DiskFull;
        buf += r;
        n -= size_t(r);
        off += r;
    }
    return 0;
}

}  // namespace

void ArmFileFault(const FileFaultPlan& plan) {
    faults.armed = true;
    faults.plan = plan;
    // Arming again restarts the count from zero.
    faults.count = 0;
}

int64_t DisarmFileFault() {
    faults.armed = false;
    // The count of operations seen since the last arming.
    return faults.count;
}

int ReplaceHostFile(const std::string& hostPath, std::string_view bytes) {
    // A name beside the target that no file has: the target's name with a
    // numbered suffix, created exclusively.
    std::string temp;
    int fd = -1;
    // Tries hostPath + ".tmp0" through ".tmp999". O_EXCL guarantees a fresh file, and any error
    // other than EEXIST ends the search at once.
    for (int k = 0; k < 1000 && fd < 0; ++k) {
        temp = hostPath + ".tmp" + std::to_string(k);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return ErrorOf(errno);
    }
    if (fd < 0) return fileerr::PermissionDenied;
    int err = WriteFull(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
    // This is a counted point between the write and the sync, so a fault plan can fail there.
    if (err == 0) err = CountedFault();
    // The data is synced before the rename, so the target name never points at a file whose bytes
    // are not yet on the disk.
    if (err == 0 && ::fsync(fd) != 0) err = ErrorOf(errno);
    if (::close(fd) != 0 && err == 0) err = ErrorOf(errno);
    if (err == 0 && ::rename(temp.c_str(), hostPath.c_str()) != 0) err = ErrorOf(errno);
    // On any failure the temporary file is removed. The rename comes last, so the target is
    // replaced only after every earlier step has succeeded.
    if (err != 0) ::unlink(temp.c_str());
    return err;
}

DosFileSystem MakeFileSystem(const std::string& startDir) {
    DosFileSystem fs;
    MapDrive(fs, 'C', startDir);
    // MapDrive refuses a directory that does not exist or is not a directory, so this fallback
    // keeps C: mapped in that case.
    if (!fs.drives.count('C')) {
        // Keep C: even for a directory that is gone: paths then fail with 76.
        fs.drives['C'] = startDir;
        fs.currentDirs['C'] = "\\";
    }
    fs.currentDrive = 'C';
    return fs;
}

bool MapDrive(DosFileSystem& fs, char drive, const std::string& hostDir) {
    char d = Upper(drive);
    // Drive letters are taken in either case; other characters and an empty directory are refused.
    if (d < 'A' || d > 'Z' || hostDir.empty()) return false;
    struct stat st;
    if (::stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string dir = hostDir;
    // A relative directory is made absolute from the working directory at the time of mapping.
    if (dir[0] != '/') {
        char buf[PATH_MAX];
        if (!::getcwd(buf, sizeof buf)) return false;
        dir = JoinHost(buf, dir);
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    fs.drives[d] = dir;
    fs.currentDirs[d] = "\\";
    return true;
}

int DosFullPath(const DosFileSystem& fs, std::string_view dosPath, std::string& full) {
    DosParts p;
    // The resolution is purely lexical, with a wild card allowed in the last name. The host is
    // never touched, so missing names still succeed.
    if (int e = ParseDosPath(fs, dosPath, true, p)) return e;
    full = DosForm(p);
    return 0;
}

int HostPath(const DosFileSystem& fs, std::string_view dosPath, std::string& host) {
    // Every name but the last must exist; the last may be missing, which lets callers create it.
    return ResolveDos(fs, dosPath, host);
}

std::string CurrentDirectory(const DosFileSystem& fs) {
    char d = Upper(fs.currentDrive);
    auto cur = fs.currentDirs.find(d);
    // The result looks like "C:\DRAW". A missing or empty entry is shown as the root.
    std::string dir = cur == fs.currentDirs.end() || cur->second.empty() ? "\\" : cur->second;
    return std::string{d, ':'} + dir;
}

int ChangeDirectory(DosFileSystem& fs, std::string_view dosPath) {
    std::string host;
    DosParts p;
    std::vector<std::string> spelled;
    bool exists = false;
    // The names are stored in their host spelling. For example, changing to "\draw" where the host
    // has "DRAW" stores "\DRAW".
    if (int e = ResolveDos(fs, dosPath, host, &p, &spelled, &exists)) return e;
    struct stat st;
    if (!exists || ::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fileerr::PathNotFound;
    std::string dir;
    for (const std::string& n : spelled) dir += "\\" + n;
    fs.currentDirs[p.drive] = dir.empty() ? "\\" : dir;
    return 0;
}

int MakeDirectory(const DosFileSystem& fs, std::string_view dosPath) {
    std::string host;
    if (int e = HostPath(fs, dosPath, host)) return e;
    // An existing name fails with EEXIST, which ErrorOf turns into FileExists.
    if (::mkdir(host.c_str(), 0755) != 0) return ErrorOf(errno);
    return 0;
}

int RemoveDirectory(const DosFileSystem& fs, std::string_view dosPath) {
    std::string host;
    DosParts p;
    bool exists = false;
    if (int e = ResolveDos(fs, dosPath, host, &p, nullptr, &exists)) return e;
    if (!exists) return fileerr::PathNotFound;
    // The drive root can never be removed.
    if (p.names.empty()) return fileerr::PathFileAccess;
    // DOS refuses to remove the current directory of a drive or one above it.
    auto cur = fs.currentDirs.find(p.drive);
    if (cur != fs.currentDirs.end()) {
        std::vector<std::string> curNames = SplitNames(cur->second);
        // Removal is refused when the target is a leading part of the drive's current directory,
        // compared without case. With current directory "\A\B", "\A" and "\A\B" are refused but
        // "\C" is not.
        if (curNames.size() >= p.names.size() &&
            std::equal(p.names.begin(), p.names.end(), curNames.begin(), SameIgnoringCase))
            return fileerr::PathFileAccess;
    }
    // A non-empty directory may be reported as EEXIST rather than ENOTEMPTY; both give
    // PathFileAccess.
    if (::rmdir(host.c_str()) != 0)
        return errno == ENOENT ? fileerr::PathNotFound
               : errno == EEXIST ? fileerr::PathFileAccess
                                 : ErrorOf(errno);
    return 0;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // A name containing a dot matches only through the plain glob. Dotless names get a second try
    // with a trailing ".*" or "." stripped from the pattern. For example, "README" against
    // "READ*.*" fails the glob but matches "READ*".
    if (Glob(name, pattern)) return true;
    bool dotless = name.find('.') == std::string_view::npos;
    if (!dotless) return false;
    // "X.*" also names "X"; "X." names "X" only.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return Glob(name, pattern.substr(0, pattern.size() - 2));
    if (!pattern.empty() && pattern.back() == '.')
        return Glob(name, pattern.substr(0, pattern.size() - 1));
    return false;
}

int ListFiles(const DosFileSystem& fs, std::string_view pattern, bool withDirectories,
              std::vector<DirEntry>& out) {
    out.clear();
    if (pattern.empty()) return fileerr::BadFileName;
    std::string dir, name, host;
    SplitPattern(pattern, dir, name);
    // A pattern ending in a separator, or naming "." or "..", lists the whole directory. "D:\X\"
    // lists "*.*" in X, "D:\X\.." lists X's parent, and "D:" lists the current directory of D.
    if (name.empty() || name == "." || name == "..") {
        dir = std::string(pattern);
        name = "*.*";
    }
    if (!CheckPatternName(name)) return fileerr::BadFileName;
    std::string realRoot;
    if (int e = ResolvePatternDir(fs, dir, host, &realRoot)) return e;

    DIR* d = ::opendir(host.c_str());
    if (!d) return errno == ENOENT ? fileerr::PathNotFound : ErrorOf(errno);
    try {
        while (dirent* e = ::readdir(d)) {
            std::string_view n = e->d_name;
            // Entries skipped here are never stat'ed.
            if (n == "." || n == ".." || !Nameable(n) || !MatchesPattern(n, name)) continue;
            std::string path = JoinHost(host, std::string(n)), real;
            struct stat st;
            // An entry that vanished since readdir is skipped.
            if (::lstat(path.c_str(), &st) != 0) continue;
            // A link is listed only when it leads to something inside the drive.
            if (S_ISLNK(st.st_mode) &&
                (!RealPath(path, real) || !Inside(real, realRoot) || ::stat(path.c_str(), &st) != 0))
                continue;
            bool isDir = S_ISDIR(st.st_mode);
            // Directories appear only when asked for; devices, pipes and sockets never appear.
            if (isDir ? !withDirectories : !S_ISREG(st.st_mode)) continue;
            // Directories are listed with size 0.
            out.push_back(DirEntry{std::string(n), isDir, isDir ? 0 : int64_t(st.st_size)});
        }
    } catch (const std::bad_alloc&) {
        ::closedir(d);
        // A failed allocation returns an empty list with DeviceIo rather than a partial one.
        out.clear();
        return fileerr::DeviceIo;
    }
    ::closedir(d);
    // The result is sorted, so its order never depends on readdir.
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return LessIgnoringCase(a.name, b.name); });
    return 0;
}

int DeleteFiles(const DosFileSystem& fs, std::string_view pattern) {
    std::string dir, name, host;
    SplitPattern(pattern, dir, name);
    // Unlike ListFiles, a pattern with no name deletes nothing and reports FileNotFound.
    if (name.empty() || name == "." || name == "..") return fileerr::FileNotFound;
    if (!CheckPatternName(name)) return fileerr::BadFileName;
    // Without a wild card a single file is deleted. lstat refuses directories, and unlink removes
    // a link itself rather than its target.
    if (!HasWild(name)) {
        bool exists = false;
        if (int e = ResolveDos(fs, pattern, host, nullptr, nullptr, &exists)) return e;
        struct stat st;
        if (!exists || ::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            return fileerr::FileNotFound;
        if (::unlink(host.c_str()) != 0) return ErrorOf(errno);
        return 0;
    }
    std::vector<DirEntry> files;
    // With a wild card, ListFiles finds the regular files, applying its link check, and they are
    // unlinked in sorted order. The first failure stops the loop and leaves the earlier deletions
    // in place.
    if (int e = ListFiles(fs, pattern, false, files)) return e;
    if (files.empty()) return fileerr::FileNotFound;
    // The directory is resolved again here only to join the host names.
    if (int e = ResolvePatternDir(fs, dir, host)) return e;
    for (const DirEntry& f : files)
        if (::unlink(JoinHost(host, f.name).c_str()) != 0) return ErrorOf(errno);
    return 0;
}

int RemoveScratch(const std::string& hostPath) {
    // The host path is used as given, with no DOS resolution.
    if (::unlink(hostPath.c_str()) != 0) return ErrorOf(errno);
    return 0;
}

int RenameFile(const DosFileSystem& fs, std::string_view from, std::string_view to) {
    std::string a, b;
    bool exists = false;
    if (int e = ResolveDos(fs, from, a, nullptr, nullptr, &exists)) return e;
    if (!exists) return fileerr::FileNotFound;
    // Only the target's directory has to exist. On the host, rename replaces an existing file at
    // the target.
    if (int e = HostPath(fs, to, b)) return e;
    if (::rename(a.c_str(), b.c_str()) != 0) return ErrorOf(errno);
    return 0;
}

bool FileExists(const DosFileSystem& fs, std::string_view dosPath) {
    std::string host;
    bool exists = false;
    if (ResolveDos(fs, dosPath, host, nullptr, nullptr, &exists) != 0 || !exists) return false;
    struct stat st;
    // Links are followed, and directories answer false.
    return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int64_t FreeDiskSpace(const DosFileSystem& fs, std::string_view dosPath) {
    char d = Upper(fs.currentDrive);
    // Only the drive letter of the path is used; the rest is ignored.
    if (dosPath.size() >= 2 && dosPath[1] == ':') d = Upper(dosPath[0]);
    auto drive = fs.drives.find(d);
    if (drive == fs.drives.end()) return -1;
    struct statvfs sv;
    if (::statvfs(drive->second.c_str(), &sv) != 0) return -1;
    // The result is the blocks available to unprivileged users times the fragment size; for
    // example, 1000 × 4096 gives 4096000 bytes. A failure returns -1.
    return int64_t(sv.f_bavail) * int64_t(sv.f_frsize);
}

// ---------------------------------------------------------------------------
// HostFile

HostFile::~HostFile() { Close(); }

// Move construction goes through move assignment.
HostFile::HostFile(HostFile&& o) noexcept { *this = std::move(o); }

HostFile& HostFile::operator=(HostFile&& o) noexcept {
    // Self-move does nothing. Otherwise this object's own file is closed, flushing its pending
    // writes, before it takes over the other's state.
    if (this == &o) return *this;
    Close();
    fd_ = o.fd_;
    readable_ = o.readable_;
    writable_ = o.writable_;
    append_ = o.append_;
    unsynced_ = o.unsynced_;
    length_ = o.length_;
    diskLength_ = o.diskLength_;
    rbuf_ = std::move(o.rbuf_);
    rbufPos_ = o.rbufPos_;
    rbufLen_ = o.rbufLen_;
    wbuf_ = std::move(o.wbuf_);
    wbufPos_ = o.wbufPos_;
    wbufLen_ = o.wbufLen_;
    // The source is left closed, with its flags and cache bookkeeping cleared.
    o.fd_ = -1;
    o.Forget();
    return *this;
}

void HostFile::Forget() {
    // Only flags and counters are cleared; fd_ and the buffers are untouched, so a reopen reuses
    // the existing buffers.
    readable_ = writable_ = append_ = unsynced_ = false;
    length_ = diskLength_ = 0;
    rbufPos_ = 0;
    rbufLen_ = 0;
    wbufPos_ = 0;
    wbufLen_ = 0;
}

int HostFile::Open(const DosFileSystem& fs, std::string_view dosPath, OpenMode mode) {
    Close();
    std::string host;
    if (int e = HostPath(fs, dosPath, host)) return e;
    return OpenHost(host, mode);
}

int HostFile::OpenHostWith(const std::string& hostPath, OpenMode mode, bool scratch) {
    Close();
    if (hostPath.empty() || hostPath.find('\0') != std::string::npos) return fileerr::BadFileName;
    // For scratch files, O_NOFOLLOW makes a link in the last name fail, and ELOOP turns into
    // PermissionDenied.
    int flags = O_CLOEXEC | (scratch ? O_NOFOLLOW : 0);
    switch (mode) {
        case OpenMode::Read: flags |= O_RDONLY; break;
        case OpenMode::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
        case OpenMode::ReadWrite: flags |= O_RDWR | O_CREAT; break;
        case OpenMode::Append: flags |= O_WRONLY | O_CREAT; break;
        // A name that is taken, a link included, is refused rather than used.
        case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    int fd;
    do fd = ::open(hostPath.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    // A scratch file made where there is no directory.
    if (fd < 0 && scratch && errno == ENOENT && (flags & O_CREAT)) return fileerr::PathNotFound;
    if (fd < 0) return ErrorOf(errno);
    struct stat st;
    // fstat on the open descriptor checks the very object that was opened, and directories are
    // refused.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fileerr::PathFileAccess;
    }
    try {
        // The buffers are allocated once and kept across Close and reopen.
        if (!rbuf_) rbuf_ = MakeByteBuffer(kCacheSize);
        if (!wbuf_) wbuf_ = MakeByteBuffer(kCacheSize);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return fileerr::DeviceIo;
    }
    Forget();
    fd_ = fd;
    readable_ = mode == OpenMode::Read || mode == OpenMode::ReadWrite || mode == OpenMode::CreateNew;
    writable_ = mode != OpenMode::Read;
    append_ = mode == OpenMode::Append;
    // Devices and pipes start with length 0, since their st_size has no meaning.
    length_ = diskLength_ = S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0;
    return 0;
}

void HostFile::PatchCache(int64_t off, const void* buf, size_t n) {
    // Only the overlap of the written range with the cache window is copied. With the cache at 100
    // holding 50 bytes, a 20-byte write at 140 updates bytes 140 to 149 and leaves the rest
    // uncached.
    int64_t from = std::max(off, rbufPos_);
    int64_t to = std::min(off + int64_t(n), rbufPos_ + int64_t(rbufLen_));
    if (from < to)
        std::memcpy(rbuf_.get() + (from - rbufPos_), static_cast<const uint8_t*>(buf) + (from - off),
                    size_t(to - from));
}

int HostFile::ReadSlow(int64_t pos, void* buf, size_t n, size_t& got) {
    got = 0;
    if (fd_ < 0) return fileerr::BadFileNumber;
    if (!readable_) return fileerr::BadFileMode;
    // Positions are 1-based, so pos 1 is byte 0.
    if (pos < 1) return fileerr::BadRecordNumber;
    int64_t off = pos - 1;
    // Reading at or past the end gives 0 bytes and success. length_ includes pending writes.
    if (n == 0 || off >= length_) return 0;
    size_t want = size_t(std::min<int64_t>(int64_t(n), length_ - off));

    // The disk holds the wanted bytes unless a pending write covers some of
    // them or they lie beyond what has reached the disk.
    int64_t end = off + int64_t(want);
    if (wbufLen_ > 0 &&
        ((off < wbufPos_ + int64_t(wbufLen_) && end > wbufPos_) || end > diskLength_)) {
        if (int e = FlushWrites()) return e;
    }

    auto* out = static_cast<uint8_t*>(buf);
    while (got < want) {
        int64_t o = off + int64_t(got);
        size_t left = want - got;
        if (o >= rbufPos_ && o < rbufPos_ + int64_t(rbufLen_)) {
            size_t k = std::min(left, size_t(rbufPos_ + int64_t(rbufLen_) - o));
            std::memcpy(out + got, rbuf_.get() + (o - rbufPos_), k);
            got += k;
            continue;
        }
        // Reads of at least a cache's worth bypass the cache and go straight into the caller's
        // buffer; a short read stops the loop.
        if (left >= kCacheSize) {
            size_t r = 0;
            int e = ReadFull(fd_, out + got, left, o, r);
            got += r;
            if (e) return e;
            break;
        }
        rbufPos_ = o;
        // The window is emptied before the read, so a failed read leaves no stale window.
        rbufLen_ = 0;
        size_t r = 0;
        if (int e = ReadFull(fd_, rbuf_.get(), kCacheSize, o, r)) return e;
        rbufLen_ = r;
        // A pending write elsewhere in the file is newer than the disk.
        if (wbufLen_ > 0) PatchCache(wbufPos_, wbuf_.get(), wbufLen_);
        // End of the disk data: the rest of want cannot be filled.
        if (r == 0) break;
    }
    return 0;
}

const uint8_t* HostFile::ViewSlow(int64_t pos, size_t n) {
    // The result points into the read cache, so the next refill overwrites it. n may be at most
    // kCacheSize.
    if (fd_ < 0 || !readable_ || pos < 1 || n > kCacheSize) return nullptr;
    const int64_t off = pos - 1;
    const int64_t end = off + int64_t(n);
    if (end > length_) return nullptr;
    // The cache is filled from the disk, with a pending write patched in;
    // bytes not yet on the disk have to get there first.
    if (wbufLen_ > 0 && end > diskLength_ && FlushWrites() != 0) return nullptr;
    // The cache is always refilled starting at off, even when the bytes were already cached.
    rbufPos_ = off;
    rbufLen_ = 0;
    size_t r = 0;
    if (ReadFull(fd_, rbuf_.get(), kCacheSize, off, r) != 0) return nullptr;
    rbufLen_ = r;
    if (wbufLen_ > 0) PatchCache(wbufPos_, wbuf_.get(), wbufLen_);
    // Null when the disk held fewer than n bytes from off.
    return r >= n ? rbuf_.get() : nullptr;
}

int HostFile::WriteSlow(int64_t pos, const void* buf, size_t n) {
    if (fd_ < 0) return fileerr::BadFileNumber;
    if (!writable_) return fileerr::BadFileMode;
    if (pos < 1 && !append_) return fileerr::BadRecordNumber;
    if (n == 0) return 0;
    // Append mode ignores pos and writes at the current length.
    int64_t off = append_ ? length_ : pos - 1;
    // The read cache is patched first, so later reads see the new bytes.
    PatchCache(off, buf, n);
    int64_t wEnd = wbufPos_ + int64_t(wbufLen_);
    // The pending block grows when the write starts inside it or right at its end and still ends
    // within kCacheSize of wbufPos_. For example, with 100 bytes pending at 0, a 50-byte write at
    // 100 makes 150, but a write at 200 leaves a gap and flushes first.
    if (wbufLen_ > 0 && off >= wbufPos_ && off <= wEnd &&
        off + int64_t(n) <= wbufPos_ + int64_t(kCacheSize)) {
        std::memcpy(wbuf_.get() + (off - wbufPos_), buf, n);
        wbufLen_ = std::max(wbufLen_, size_t(off + int64_t(n) - wbufPos_));
    } else {
        if (int e = FlushWrites()) return e;
        if (n >= kCacheSize) {
            if (int e = WriteFull(fd_, static_cast<const uint8_t*>(buf), n, off)) {
                // After a failed direct write, the lengths and cache are reloaded from what the
                // disk actually holds.
                Refresh();
                return e;
            }
            diskLength_ = std::max(diskLength_, off + int64_t(n));
        } else {
            std::memcpy(wbuf_.get(), buf, n);
            wbufPos_ = off;
            wbufLen_ = n;
        }
    }
    // length_ grows for buffered writes too, so reads and appends see them.
    length_ = std::max(length_, off + int64_t(n));
    unsynced_ = true;
    return 0;
}

int HostFile::FlushWrites() {
    if (wbufLen_ == 0) return 0;
    int e = WriteFull(fd_, wbuf_.get(), wbufLen_, wbufPos_);
    int64_t end = wbufPos_ + int64_t(wbufLen_);
    // The block is dropped before the error is checked, so a failed block is never retried.
    wbufLen_ = 0;
    if (e) {
        // The block is lost: what the cache and the length promised is not
        // on the disk. Start again from what is.
        Refresh();
        return e;
    }
    diskLength_ = std::max(diskLength_, end);
    return 0;
}

int HostFile::Flush() {
    // Pending bytes reach the file, but no fsync is done.
    if (fd_ < 0) return fileerr::BadFileNumber;
    return FlushWrites();
}

int HostFile::Sync() {
    if (fd_ < 0) return fileerr::BadFileNumber;
    if (int e = FlushWrites()) return e;
    // fsync is skipped when nothing was written since the last sync. The fault count still
    // advances for the flush's write.
    if (!unsynced_) return 0;
    if (int e = CountedFault()) return e;
    int r;
    do r = ::fsync(fd_);
    while (r != 0 && errno == EINTR);
    // A device that cannot be synchronised (EINVAL) has nothing to wait for.
    if (r != 0 && errno != EINVAL) return errno == EIO ? fileerr::DeviceIo : ErrorOf(errno);
    unsynced_ = false;
    return 0;
}

int HostFile::Refresh() {
    if (fd_ < 0) return fileerr::BadFileNumber;
    int e = FlushWrites();
    // The read cache is dropped, and the lengths come from fstat. A device or pipe keeps its old
    // lengths.
    rbufLen_ = 0;
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) length_ = diskLength_ = int64_t(st.st_size);
    return e;
}

int HostFile::Truncate(int64_t length) {
    if (fd_ < 0) return fileerr::BadFileNumber;
    if (!writable_) return fileerr::BadFileMode;
    if (length < 0) return fileerr::BadRecordNumber;
    // Pending writes are flushed first, so they cannot extend the file again after it is cut.
    if (int e = FlushWrites()) return e;
    if (int e = CountedFault()) return e;
    if (::ftruncate(fd_, length) != 0) return ErrorOf(errno);
    unsynced_ = true;
    length_ = diskLength_ = length;
    // The read window is trimmed to the new end. With the cache covering 100 to 150, truncating to
    // 120 leaves 20 bytes and truncating to 80 leaves none.
    if (rbufPos_ + int64_t(rbufLen_) > length)
        rbufLen_ = rbufPos_ < length ? size_t(length - rbufPos_) : 0;
    return 0;
}

int HostFile::Close() {
    if (fd_ < 0) return 0;
    int e = FlushWrites();
    // An EINTR from close is not reported, and the descriptor is treated as gone whether or not
    // close succeeds.
    if (::close(fd_) != 0 && e == 0 && errno != EINTR) e = ErrorOf(errno);
    fd_ = -1;
    Forget();
    return e;
}

std::string ExecutableDirectory() {
#ifdef __EMSCRIPTEN__
    // The web page's read-only data (help pages, fonts, drivers).
    return "/app";
#else
    std::string buf(PATH_MAX, '\0');
    // readlink adds no terminator. A result that fills the whole buffer may be cut short, so it is
    // refused.
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0 || size_t(n) >= buf.size()) return "";
    buf.resize(size_t(n));
    const size_t slash = buf.rfind('/');
    // An executable directly under "/" gives "/", not an empty string.
    return slash == std::string::npos ? "" : buf.substr(0, slash == 0 ? 1 : slash);
#endif
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::string MakeTemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessarine-XXXXXX";
    // mkdtemp replaces the XXXXXX in place. An unset or empty TMPDIR falls back to "/tmp", and
    // failure returns "".
    if (mkdtemp(pattern.data()) == nullptr) return "";
    return pattern;
}

void RemoveTemporaryDirectory(const std::string& hostDir) {
    if (hostDir.empty()) return;
    if (DIR* d = opendir(hostDir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            // Only entries directly inside are unlinked. Subdirectories fail to unlink, and every
            // error is ignored.
            if (name != "." && name != "..") unlink((hostDir + "/" + name).c_str());
        }
        closedir(d);
    }
    // The rmdir fails and leaves the directory when anything is still inside it.
    rmdir(hostDir.c_str());
}

}  // namespace tess
