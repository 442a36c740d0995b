// SPDX-License-Identifier: MIT

#pragma once

#include "descriptorinput.h"

#include <string>

// A regular file opened for reading, as a stream. Opening never waits (a FIFO without a writer
// would hold the caller for ever), and anything but a regular file is refused: a device such as
// /dev/zero never ends, and a folder has no text.
class CRegularFileInput : public CDescriptorInput
{
public:
    explicit CRegularFileInput(const std::string &sPath);
};
