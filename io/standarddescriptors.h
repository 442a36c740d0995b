// SPDX-License-Identifier: MIT

#pragma once

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the
// program opens later becomes standard input, output or error (and gets its messages). Called
// first thing in main. False when one could not be opened: the program must not go on then.
bool OpenStandardDescriptors();
