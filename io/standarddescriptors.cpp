// SPDX-License-Identifier: MIT

#include "standarddescriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool OpenStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free descriptor: the closed one, as those below it are open.
        const int nOpened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (nOpened != fd) {
            if (nOpened >= 0)
                ::close(nOpened);
            return false;
        }
    }
    return true;
}
