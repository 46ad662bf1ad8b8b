#pragma once

#include <string>

namespace tolvarine::sim {

// A symbolic link that names the box's port only while the box is there: made when the box starts, removed
// when it vanishes or its host ends. A program that opens the port by this name afterwards finds nothing,
// never another pseudo-terminal that has taken the same device number since.
class PortLink {
 public:
  PortLink() = default;
  // Points `path` at `target`, replacing whatever was there in one step; Error() says why it failed.
  PortLink(std::string path, const std::string& target);
  ~PortLink() { Remove(); }
  PortLink(const PortLink&) = delete;
  PortLink& operator=(const PortLink&) = delete;
  PortLink(PortLink&& other) noexcept;
  PortLink& operator=(PortLink&& other) noexcept;

  [[nodiscard]] const std::string& Error() const { return error_; }
  void Remove() noexcept;

 private:
  std::string path_;  // empty once removed, or when there is none
  std::string target_;
  std::string error_;
};

}  // namespace tolvarine::sim
