// SPDX-License-Identifier: MIT

#pragma once

#include <istream>
#include <memory>

// A stream that reads an open file descriptor with read(2). A read that fails ends the text, sets
// bad() and keeps its errno for the message: of the standard streams, std::cin takes it for the
// end of the text, and std::ifstream throws it from inside its buffer, which a caller that reads
// the buffer directly does not survive. Nothing here throws.
class CDescriptorInput : public std::istream
{
public:
    // Reads fd, and closes it at the end when bOwned. A negative fd is a stream that cannot be
    // read, failed from the start.
    CDescriptorInput(int fd, bool bOwned);
    ~CDescriptorInput() override;
    CDescriptorInput(const CDescriptorInput &) = delete;
    CDescriptorInput &operator=(const CDescriptorInput &) = delete;

    bool IsOpen() const;
    // After reading: true when a read failed (the text seen then ended early).
    bool ReadFailed() const;
    // The errno of the failed read; 0 when none failed.
    int ReadError() const;

private:
    class CBuffer;
    std::unique_ptr<CBuffer> m_pBuffer;
};
