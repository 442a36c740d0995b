#pragma once

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

// A regular file opened for reading, as a stream. Opening never waits (a FIFO without a writer
// would hold the caller for ever), and anything but a regular file is refused: a device such as
// /dev/zero never ends, and a folder has no text.
class CRegularFileInput : public std::istream
{
public:
    explicit CRegularFileInput(const std::string &sPath);
    ~CRegularFileInput() override;
    CRegularFileInput(const CRegularFileInput &) = delete;
    CRegularFileInput &operator=(const CRegularFileInput &) = delete;

    bool IsOpen() const;
    // After reading: true when a read failed (the text seen then ended early).
    bool ReadFailed() const;

private:
    class CBuffer;
    std::unique_ptr<CBuffer> m_pBuffer;
};
