// Regular files only. Opening a FIFO for reading waits for a writer and a read
// from a device may wait for ever, so the file is opened non-blocking and
// looked at with fstat before anything is read from it.
#include <tvxp/file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tvxp {

bool is_regular_file(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

FILE* open_regular_file(const char* path) {
  if (!path) return nullptr;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = ENOENT;
    return nullptr;
  }
  // Reads of a regular file never wait anyway; the flag goes so that the
  // stream behaves as any other.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

bool read_regular_file(const char* path, std::vector<uint8_t>* bytes, const char** why) {
  // Files above this cannot be a valid image within the pixel limit; reading
  // them whole would only waste memory.
  constexpr long MAX_FILE_SIZE = 0x7FFFFFFFL;
  bytes->clear();
  FILE* file = open_regular_file(path);
  if (!file) {
    if (why) *why = "cannot open the file";
    return false;
  }
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || size > MAX_FILE_SIZE || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    if (why) *why = size > MAX_FILE_SIZE ? "file too large" : "cannot read the file";
    return false;
  }
  bytes->resize(static_cast<size_t>(size));
  const size_t got = size ? std::fread(bytes->data(), 1, bytes->size(), file) : 0;
  std::fclose(file);
  if (got != bytes->size()) {
    bytes->clear();
    if (why) *why = "cannot read the file";
    return false;
  }
  return true;
}

}  // namespace tvxp
