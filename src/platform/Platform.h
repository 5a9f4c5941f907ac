// Platform -- the one place that knows the operating system: clock, folders, locale, files.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jornavo::platform {

// The path separator ("\" on Windows, "/" here).
extern const char PathDelim;

// Every separator a path may use: "/" here; "\" and "/" on Windows, where users type both.
#ifdef _WIN32
inline constexpr const char* PathDelims = "\\/";
#else
inline constexpr const char* PathDelims = "/";
#endif
inline bool IsPathDelim(char c) {
  for (const char* d = PathDelims; *d != '\0'; ++d)
    if (c == *d) return true;
  return false;
}

// An open file of the system: a descriptor, or a HANDLE on Windows.
using FileHandle = std::intptr_t;
constexpr FileHandle kNoFile = -1;

// A moment in local time, as the clock and the file system give it (month and day from 1).
struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;  // a leap second reads as 59
  int millisecond = 0;
};

// The real local clock (util's Now() is the one tests can pin).
LocalTime LocalNow();
uint64_t TickCountMs();  // monotonic milliseconds
void SleepMs(uint32_t ms);

// The cores this process may run on (its CPU affinity, so `taskset` limits it too); at least 1.
unsigned CoreCount();
// How many files this process may have open at once (its descriptor limit), for sizing the
// journals converted at once; at least 1.
unsigned OpenFileLimit();
// Physical memory the system can give this process without swapping, in bytes (on Linux
// MemAvailable, which counts the page cache it can drop); 0 when the system does not say.
uint64_t AvailableMemory();
// Large blocks (record windows, deflate and archive buffers) go back to the system when freed,
// whichever thread freed them, instead of staying with the allocator: a run's peak memory then
// follows what it holds, not what its threads once held. Called once, before any thread starts.
void ReturnLargeBlocksWhenFreed();

// Folders. Empty when unknown.
std::string UserDataRoot();          // $XDG_DATA_HOME or ~/.local/share (Windows: %APPDATA%)
std::string CommonProgramsFolder();  // fallback when UserDataRoot is empty
std::string HomeFolder();            // the user's home folder
std::string ProgramFolder();         // folder of the executable, or <prefix>/share/jornavo;
                                     // ends with PathDelim
void SetProgramFolder(const std::string& folder);  // tests and the front ends may pin it
// The root of the file system `path` lies on: "/" here; on Windows its drive ("C:\") or share
// ("\\server\share\").
std::string RootFolder(const std::string& path);

// The user's short date / long time patterns (UnitDateTime letters) and decimal separator.
// With the C/POSIX locale: "dd.mm.yyyy", "hh:nn:ss", ','. Tests may pin them.
std::string ShortDateFormat();
std::string LongTimeFormat();
char DecimalSeparator();
// An empty shortDate returns to the user's locale (read again from the environment).
void SetLocaleFormats(const std::string& shortDate, const std::string& longTime, char decimal);

// Files and folders. Every call reports failure by its result, never by an exception.
bool FileExists(const std::string& path);       // a regular file
bool DirectoryExists(const std::string& path);  // a folder
bool CreateDir(const std::string& path);        // one level
bool DeleteFile(const std::string& path);       // a file or a link, never followed
bool RemoveDir(const std::string& path);        // an empty folder
bool RenameFile(const std::string& from, const std::string& to);  // replaces `to`
// Byte-identical, replaces `to`; the copy takes its name only when complete and flushed.
bool CopyFile(const std::string& from, const std::string& to);
// Copies `from` to `base` + separator + `relative` (plain names only, no "", "." or ".."), the
// folders on the way made when missing. Each folder below `base` is created or opened relative
// to the one above it and never through a link: a link (or a file) standing there gives
// LinkInTheWay, and nothing is written through it. The copy is a temporary file of its own,
// renamed into place only when complete and flushed, and read to the size the source had when
// opened. `stop` (may be empty) is asked before each piece of 1 MiB; when it says true the copy
// is given up (Stopped) and nothing of it stays.
enum class CopyResult { Copied, Failed, LinkInTheWay, Stopped };
CopyResult CopyFileBelow(const std::string& from, const std::string& base,
                         const std::string& relative, const std::function<bool()>& stop = {});
// Removes the folders of `relative`'s folder part below `base`, deepest first, as long as they
// are empty; never through a link.
void RemoveEmptyFoldersBelow(const std::string& base, const std::string& relative);
std::optional<LocalTime> FileWriteTime(const std::string& path);
std::optional<uint64_t> FileSize(const std::string& path);
std::string ExpandFileName(const std::string& path);  // absolute and normal ("." and ".." gone)
// Absolute, every link resolved (the entry itself must exist; else as ExpandFileName), no
// trailing separator except for the root.
std::string ResolvedPath(const std::string& path);
// A path as a user types it: a leading "~" or "~user" becomes that home folder, then the path is
// made absolute and normal. An unknown user's "~name" stays as it is (then taken as relative).
std::string ExpandUserPath(const std::string& path);

// Why an entry could not be looked at or written. TooLarge: the file would outgrow what the
// file system (FAT32: 4 GiB) or the process's file-size limit allows.
enum class EntryError {
  None,
  AccessDenied,
  NameTooLong,
  ReadOnly,
  NoSpace,
  TooLarge,
  Missing,
  Other
};
// Why a call failed that reports a C library error number (errno), as the ZIP library does;
// Other for a number without a kind of its own (0 included: the call did fail).
EntryError ErrnoProblem(int error);
struct DirEntry {
  std::string name;
  bool isDir = false;
  bool isLink = false;  // a symbolic link, to whatever it leads
  bool hidden = false;  // name begins with "." (Windows: hidden or system attribute)
  // Its kind could not be read (a folder that may be listed but not entered, a path beyond the
  // system's limit): isDir and isLink are then false, and a walk must say it skipped the entry.
  EntryError error = EntryError::None;
};
// Entries of `folder` sorted by name (byte order), without "." and "..". nullopt when it cannot
// be listed, with the reason in `error` when given. A link counts as a file (isDir false), so
// walks never follow one.
std::optional<std::vector<DirEntry>> ListDir(const std::string& folder,
                                             EntryError* error = nullptr);

// Whether a new file can be made in `folder` (one is made and removed again): None when it
// can, else why not (Missing when the folder is not there).
EntryError FolderWriteProblem(const std::string& folder);

// Whole-file access. Only regular files are read (a FIFO or device under the name is refused at
// once, never waited on) unless said otherwise.
std::optional<std::string> ReadWholeFile(const std::string& path);
// A small input named by the user, such as a password file: a regular file, or a pipe, socket
// or terminal (`/dev/stdin`, a shell's process substitution), read once to its end. nullopt
// when it cannot be opened or read, is another kind of entry (a device, a folder), or holds
// more than `maxBytes`.
std::optional<std::string> ReadSmallInput(const std::string& path, size_t maxBytes);
// Hands the file's bytes to `sink` front to back in pieces of up to 1 MiB; false when it cannot
// be opened or a read fails (the pieces seen so far were handed over).
bool ReadFileChunks(const std::string& path, const std::function<void(std::string_view)>& sink);
bool AppendToFile(const std::string& path, std::string_view bytes);  // creates when missing
// Creates `path` as a new empty file; false when anything (a file, a link) already has the name.
bool CreateNewFile(const std::string& path);
// Written beside the file, flushed to disk, then renamed over it: all or nothing.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Temporary files. Whatever this program writes is first a file of its own beside the final
// name, "<final name>.<16 hex digits>.part", created exclusively and never through a link, so a
// planted file or link of that name cannot redirect it. It takes the final name only once its
// data and then the folder are flushed to disk, replacing the earlier file at one stroke (a
// link of the final name is replaced, never followed).
// A new empty temporary file for `path`, for a library that writes by name; "" on failure.
std::string CreateTempFile(const std::string& path);
// Flushes `temp` and renames it over `path`; on failure `temp` is removed, `path` unchanged.
bool CommitFile(const std::string& temp, const std::string& path);
// True for names of this program's temporary files (also the ZIP library's own beside them).
bool IsTempFileName(const std::string& name);
// Removes the temporary files an interrupted run left in `folder` (and, with `below`, in the
// folders below it, links never followed). Returns how many were removed.
int RemoveStaleTempFiles(const std::string& folder, bool below);

// A file read with plain reads, never memory-mapped: another program may shorten a source (a
// card pulled out, a register writing), and a mapped page past the new end would end the
// process. Every byte read from a journal passes through ReadAt. The size is taken once, when the
// file is opened; a read that cannot deliver the bytes of that size fails.
class SourceFile {
 public:
  static std::unique_ptr<SourceFile> Open(const std::string& path);  // nullptr on failure
  ~SourceFile();
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  const std::string& Path() const { return FPath; }
  uint64_t Size() const { return FSize; }
  // Exactly `size` bytes from `offset` into `dst`; false when the file now ends before them or
  // the read fails.
  bool ReadAt(uint64_t offset, char* dst, size_t size) const;

 private:
  SourceFile(FileHandle file, std::string path, uint64_t size);
  FileHandle FFile;
  std::string FPath;
  uint64_t FSize;
};

// A file written front to back through a large buffer; Write/Close report failure. It is
// written as a temporary file (see above) and takes its name only when Close succeeds; a failed
// or unclosed file is removed, so a half-written file never looks complete.
class OutputFile {
 public:
  static std::unique_ptr<OutputFile> Create(const std::string& path);  // nullptr on failure
  virtual ~OutputFile() = default;
  virtual bool Write(std::string_view bytes) = 0;
  virtual bool Close() = 0;  // flushes; false when any write failed
  // Why the first write that failed did so (None while none failed; Other when not known).
  virtual EntryError Problem() const = 0;
};

// One run per output folder: an exclusive lock on `folder`, held through the lock file
// LockFileName in it for as long as the object lives. The system drops the lock when the
// process ends, however it ends, so a lock file a killed run left behind does not block the next
// run. The file is removed when the lock is released. Only a regular file is taken as the lock
// file: another kind of entry under its name (a FIFO, socket, device, folder or link) is
// refused at once (NotAFile), never waited on. Runs into nested folders are kept apart too: a
// lock another process holds in a folder above `folder`, or in one below it (links not
// followed, a bounded number of folders looked at), makes the result Busy, with that folder in
// `heldFolder` when given.
class FolderLock {
 public:
  enum class TResult { Locked, Busy, NotAFile, Failed };  // Busy: another process holds it
  static constexpr const char* LockFileName = ".jornavo.lock";
  static std::unique_ptr<FolderLock> Acquire(const std::string& folder, TResult& result,
                                             std::string* heldFolder = nullptr);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  FolderLock(FileHandle file, std::string path) : FFile(file), FPath(std::move(path)) {}
  FileHandle FFile;
  std::string FPath;
};

// The identity of a file or folder: device and inode here, volume serial and file index on
// Windows. Two names with the same identity are the same entry however they are spelt (links,
// bind mounts, double mounts, letter case where the file system ignores it).
struct FileIdentity {
  uint64_t device = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of what `path` names, links followed; nullopt when it cannot be reached.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// Both name the same existing entry, by identity.
bool IsSameFolder(const std::string& a, const std::string& b);
// `path` is the folder `folder` itself or lies anywhere below it, by identity: the entry and
// every folder above it (its physical parents, reached by "..") are compared with `folder`.
// A name that does not exist yet counts where its nearest existing folder is. False when
// `folder` cannot be reached.
bool IsSameOrInside(const std::string& path, const std::string& folder);

// An entry of that name exists (a file, folder or link, dangling or not).
bool EntryExists(const std::string& path);
// A symbolic link (or, on Windows, a junction), not followed.
bool IsLink(const std::string& path);

// The console program's side of the system.
// Its arguments after the program name, in UTF-8 (Windows: read from the system as UTF-16,
// whatever the console's code page).
std::vector<std::string> CommandLineArguments(int argc, char** argv);
// Ctrl+C and a request to terminate (Windows: also Ctrl+Break and closing the console) set
// `*stop`; a second Ctrl+C ends the program at once. A closed pipe on the output (SIGPIPE) and a
// file-size limit (SIGXFSZ) no longer end the program: the write fails instead, and the run
// reports it.
void CatchStopRequests(std::atomic<bool>* stop);
bool StandardErrorIsTerminal();

// The windowed program's end requests: a request to terminate and a hang-up (a logout, the
// terminal closed) each make the returned descriptor readable, so the window's event loop sees
// them and ends the program in order; the next such signal ends it at once. A closed pipe and a
// file-size limit no longer end it either. -1 where the system has no such signals (Windows: the
// end of the session reaches the window as a message).
int CatchEndRequests();
// Reads what the end requests left on `descriptor`; true when at least one came.
bool TakeEndRequests(int descriptor);

// A folder tree someone else handed over (an export to verify): read without letting it steer
// the reader. Relative paths use "/" between folders.
enum class HandedKind {
  File,         // a regular file
  Folder,       // a folder (only where a file was expected)
  EmptyFolder,  // a folder below the root with nothing in it
  Link,         // a symbolic link, never followed
  Special,      // a FIFO, device or socket, never opened for reading
  Unreadable,   // a folder that cannot be listed, a file that cannot be opened
  Missing,
};
struct HandedEntry {
  std::string path;  // relative to the root
  HandedKind kind;
};
// Every entry below `root`, walked once, sorted by name within each folder, links and folders
// that cannot be entered reported rather than followed; the walk goes on past them. Files,
// links, special files, empty and unreadable folders are listed; a folder with entries is not.
// nullopt when `root` itself cannot be opened.
std::optional<std::vector<HandedEntry>> WalkHandedFolder(const std::string& root);

// A regular file below a handed-over folder, opened so that no link on the way (folder or file)
// is followed and a FIFO or device is turned away without waiting.
class HandedFile {
 public:
  // nullptr with the `kind` found when it is not a regular file or cannot be opened.
  static std::unique_ptr<HandedFile> Open(const std::string& root, const std::string& relative,
                                          HandedKind& kind);
  ~HandedFile();
  HandedFile(const HandedFile&) = delete;
  HandedFile& operator=(const HandedFile&) = delete;

  uint64_t Size() const { return FSize; }  // when it was opened
  // Hands the bytes to `sink` in pieces of up to `piece` bytes until the end or until `sink`
  // returns false; false when a read fails.
  bool ReadChunks(const std::function<bool(std::string_view)>& sink, size_t piece = 1 << 20);
  // The whole file; nullopt when a read fails or it holds more than `limit` bytes.
  std::optional<std::string> ReadAll(uint64_t limit);
  // A descriptor of its own for a library that reads by descriptor (it closes it); -1 on failure.
  int DuplicateHandle() const;

 private:
  HandedFile(FileHandle file, uint64_t size) : FFile(file), FSize(size) {}
  FileHandle FFile;
  uint64_t FSize;
};

// Opens a folder with the desktop's file browser (path as one argument, no shell).
bool OpenFolder(const std::string& path);
bool OpenDocument(const std::string& path);

}  // namespace jornavo::platform
