#include "framework/file_replace.h"

#include "framework/handle.h"

#include <algorithm>

namespace fw {
namespace {

// The error of the call that just failed; never 0, which would read as success.
DWORD LastError() {
    DWORD error = sys().GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

constexpr DWORD kChunk = 1 << 20;
constexpr int kTemporaryNames = 100;

struct FileTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type file) { sys().CloseHandle(file); }
};
using UniqueFile = UniqueHandle<FileTraits>;

// Creates a file of a name no file has yet, next to `path`: path.tmp, path.1.tmp, ...
DWORD CreateTemporary(const std::string& path, UniqueFile& file, std::string& name) {
    for (int i = 0; i < kTemporaryNames; ++i) {
        name = path + (i ? "." + std::to_string(i) : std::string()) + ".tmp";
        file.reset(sys().CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return 0;
        DWORD error = LastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
    }
    return ERROR_FILE_EXISTS;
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

}  // namespace

DWORD ReplaceFileContents(const std::string& path, const std::string& bytes) {
    UniqueFile file;
    std::string temporary;
    if (DWORD error = CreateTemporary(path, file, temporary)) return error;
    DWORD error = WriteAll(file.get(), bytes);
    HANDLE closing = file.release();
    if (!sys().CloseHandle(closing) && error == 0) error = LastError();
    if (error == 0 && !sys().MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = LastError();
    }
    if (error != 0) sys().DeleteFileA(temporary.c_str());
    return error;
}

}  // namespace fw
