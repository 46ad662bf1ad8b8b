#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temporary_directory.h"

namespace tolvarine::test_support {

// A file system of a few pages, mounted in a mount namespace of this test process's own, so that nothing
// outside it ever sees it and it goes with the process whatever happens. Needs the right to mount (root).
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& size = "64k") {
    const std::string options = "size=" + size;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tolvarine-test", folder_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      return;
    }
    mounted_ = true;
  }
  ~SmallFileSystem() {
    if (mounted_) {
      ::umount(folder_.Path().c_str());
    }
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  [[nodiscard]] bool Mounted() const { return mounted_; }
  [[nodiscard]] const std::filesystem::path& Path() const { return folder_.Path(); }

  // Fills what is left with one file, so that the next write finds no room.
  void Fill() const {
    std::ofstream filler(Path() / "filler", std::ios::binary);
    const std::string page(4096, 'f');
    while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {
    }
  }

 private:
  test_support::TemporaryDirectory folder_;
  bool mounted_ = false;
};

}  // namespace tolvarine::test_support
