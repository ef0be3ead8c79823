#include "framework/file_replace.h"

#include "seam/handle.h"

#include <algorithm>

namespace fw {
namespace {

// The error of the call that just failed; never 0, which would read as success.
DWORD LastError() {
    DWORD error = sys().GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

constexpr DWORD kChunk = 1 << 20;
// The system's temporary names: the prefix, four hexadecimal digits and ".tmp".
constexpr char kTemporaryPrefix[] = "zrb";
// The attributes a replaced file keeps, and those that can be set at all.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                      FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;

// Where the name of the file in `path` starts: after its last separator, or after a drive
// ("C:name"). Walked by characters, so that the second byte of a double-byte character is
// never taken for a backslash.
size_t NameStart(const std::string& path) {
    size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    for (const char* p = path.c_str(); *p; p = ::CharNextA(p)) {
        if (*p == '\\' || *p == '/') start = static_cast<size_t>(p - path.c_str()) + 1;
    }
    return start;
}

// The folder that holds `path`, with its separator where it is a drive's root (C:\ for C:\x).
std::string FolderOf(const std::string& path) {
    size_t start = NameStart(path);
    if (start == 0) return ".";
    bool root = start == 1 || path[start - 2] == ':' || path[start - 1] == ':';
    return path.substr(0, root ? start : start - 1);
}

// Makes an empty temporary file in the target's folder and names it: the system's name for
// one ("zrb1A2B.tmp"), or where the folder is too deep for that (over MAX_PATH - 14
// characters) a name as long as the target's own, its first two characters replaced by "~"
// and a hexadecimal digit ("~0ares.csv" for "shares.csv").
DWORD MakeTemporary(const std::string& path, std::string& name) {
    char made[MAX_PATH] = {};
    if (sys().GetTempFileNameA(FolderOf(path).c_str(), kTemporaryPrefix, 0, made)) {
        name = made;
        return 0;
    }
    DWORD error = LastError();
    size_t start = NameStart(path);
    const char* rest = path.c_str() + start;
    for (int i = 0; i < 2 && *rest; ++i) rest = ::CharNextA(rest);
    if (error != ERROR_BUFFER_OVERFLOW || static_cast<size_t>(rest - path.c_str()) < start + 2) return error;
    for (const char digit : std::string("0123456789ABCDEF")) {
        name = path.substr(0, start) + '~' + digit + rest;
        UniqueKernelHandle file(sys().CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                          nullptr));
        if (file) return 0;
        error = LastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
    }
    return error;
}

DWORD WriteAll(HANDLE file, const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        DWORD part = static_cast<DWORD>(std::min<size_t>(kChunk, bytes.size() - at)), written = 0;
        if (!sys().WriteFile(file, bytes.data() + at, part, &written, nullptr)) return LastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        at += written;
    }
    return 0;
}

// Fills the temporary file and puts it on the disk, so that a crash after the replace leaves
// the whole new file rather than a part of it.
DWORD WriteTemporary(const char* temporary, const std::string& bytes) {
    UniqueKernelHandle file(sys().CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    if (!file) return LastError();
    DWORD error = WriteAll(file.get(), bytes);
    if (error == 0 && !sys().FlushFileBuffers(file.get())) error = LastError();
    HANDLE closing = file.release();
    if (!sys().CloseHandle(closing) && error == 0) error = LastError();
    return error;
}

// The replaced file's attributes, set again where the system's replace did not keep them
// (Wine's does not).
DWORD KeepAttributes(const std::string& path, DWORD attributes) {
    DWORD now = sys().GetFileAttributesA(path.c_str());
    if (now == INVALID_FILE_ATTRIBUTES) return LastError();
    DWORD wanted = (now & kSettableAttributes & ~kKeptAttributes) | (attributes & kKeptAttributes);
    if (wanted == (now & kSettableAttributes)) return 0;
    return sys().SetFileAttributesA(path.c_str(), wanted ? wanted : FILE_ATTRIBUTE_NORMAL) ? 0 : LastError();
}

// The new file takes the old one's place, its attributes and security with it.
DWORD Replace(const std::string& path, const char* temporary, DWORD attributes) {
    if (sys().ReplaceFileA(path.c_str(), temporary, nullptr, 0, nullptr, nullptr)) return KeepAttributes(path, attributes);
    DWORD error = LastError();
    // Halfway: the old file is gone and the new one, whole, has taken its attributes under
    // the temporary name. It is moved to its place.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && sys().GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (sys().MoveFileExA(temporary, path.c_str(), MOVEFILE_WRITE_THROUGH)) return KeepAttributes(path, attributes);
        error = LastError();
    }
    return error;
}

}  // namespace

DWORD ReplaceFileContents(const std::string& path, const std::string& bytes) {
    DWORD attributes = sys().GetFileAttributesA(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        DWORD error = LastError();
        if (error != ERROR_FILE_NOT_FOUND) return error;
    } else if (attributes & FILE_ATTRIBUTE_READONLY) {
        return ERROR_FILE_READ_ONLY;
    }
    std::string temporary;
    if (DWORD error = MakeTemporary(path, temporary)) return error;
    DWORD error = WriteTemporary(temporary.c_str(), bytes);
    if (error == 0) {
        error = exists ? Replace(path, temporary.c_str(), attributes)
                       : (sys().MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : LastError());
    }
    // The temporary file goes, unless a replace failed halfway and it is all there is.
    if (error != 0 && !(exists && sys().GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)) {
        sys().DeleteFileA(temporary.c_str());
    }
    return error;
}

}  // namespace fw
