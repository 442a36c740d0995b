// SPDX-License-Identifier: MIT

#include "regularfileinput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The descriptor of the regular file sPath, or -1.
int OpenRegularFile(const std::string &sPath)
{
    // O_NOCTTY matters because a terminal is opened before fstat can refuse it.
    const int fd = ::open(sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    // Asks the descriptor, not the path, so the file checked is the one read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// A refused path arrives as -1, giving a failed stream.
CRegularFileInput::CRegularFileInput(const std::string &sPath)
    : CDescriptorInput(OpenRegularFile(sPath), true)
{ }
