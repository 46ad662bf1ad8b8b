#include "platform/posix/port_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace tolvarine::platform::posix {
namespace {

constexpr gid_t kRootGroup = 0;

bool Contains(const std::vector<gid_t>& groups, gid_t group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::string GroupName(gid_t group_id) {
  std::vector<char> scratch(16384);
  group entry{};
  group* found = nullptr;
  if (::getgrgid_r(group_id, &entry, scratch.data(), scratch.size(), &found) != 0 || found == nullptr) {
    return std::to_string(group_id);
  }
  return found->gr_name;
}

struct UserEntry {
  std::string name;
  gid_t primary_group = 0;
};

std::optional<UserEntry> User(uid_t user_id) {
  std::vector<char> scratch(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(user_id, &entry, scratch.data(), scratch.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  return UserEntry{.name = found->pw_name, .primary_group = found->pw_gid};
}

std::vector<gid_t> DatabaseGroups(const std::optional<UserEntry>& user) {
  if (!user) {
    return {};
  }
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (::getgrouplist(user->name.c_str(), user->primary_group, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(user->name.c_str(), user->primary_group, groups.data(), &count) < 0) {
      return {user->primary_group};
    }
  }
  groups.resize(static_cast<std::size_t>(count));
  return groups;
}

std::vector<gid_t> ProcessGroups() {
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  groups.resize(static_cast<std::size_t>(std::max(count, 0)));
  groups.push_back(::getegid());
  return groups;
}

}  // namespace

PortAccess JudgeAccess(const AccessFacts& facts) {
  constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
  return {.owner = facts.owner,
          .group = facts.group,
          .mode = static_cast<std::uint32_t>(facts.mode & 07777),
          .group_grants_access =
              (facts.mode & kGroupReadWrite) == kGroupReadWrite && facts.group_id != kRootGroup,
          .user_in_group = Contains(facts.database_groups, facts.group_id),
          .process_in_group = Contains(facts.process_groups, facts.group_id)};
}

std::optional<AccessFacts> ReadAccessFacts(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  const std::optional<UserEntry> owner = User(info.st_uid);
  return AccessFacts{.owner = owner ? owner->name : std::to_string(info.st_uid),
                     .group = GroupName(info.st_gid),
                     .group_id = info.st_gid,
                     .mode = info.st_mode,
                     .database_groups = DatabaseGroups(User(::geteuid())),
                     .process_groups = ProcessGroups()};
}

}  // namespace tolvarine::platform::posix
