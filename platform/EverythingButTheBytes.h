// Gives a new file everything of an old one but its bytes: owner and group,
// extended attributes (the ACL among them), chattr flags and mode. For the
// replace helper alone.
#pragma once

#include <sys/stat.h>

namespace replace_file {

// Makes the file fd, which already holds its bytes, the file oldFd (whose
// stat is old) in all else; false where it cannot be (another user's file,
// a group this user is not in, an attribute or a flag it may not set).
bool TakeEverythingButTheBytes(int fd, int oldFd, const struct stat& old);

} // namespace replace_file
