// SPDX-License-Identifier: MIT

#include "descriptorinput.h"

#include <cerrno>
#include <streambuf>

#include <poll.h>
#include <unistd.h>

// Feeds a std::istream from a POSIX descriptor in blocks of up to 65536 bytes. When the buffered
// bytes run out, the stream calls underflow(), which waits for data, the end or an error. An error
// is kept in m_nError and raises badbit, which tells it from a plain end.
class CDescriptorInput::CBuffer : public std::streambuf
{
public:
    CBuffer(std::istream &stream, int fd, bool bOwned)
        : m_stream(stream)
        , m_fd(fd)
        , m_bOwned(bOwned)
    { }
    ~CBuffer() override
    {
        if (m_bOwned && m_fd >= 0)
            ::close(m_fd);
    }

    bool IsOpen() const { return m_fd >= 0; }
    int ReadError() const { return m_nError; }

protected:
    int_type underflow() override
    {
        // An error is final, while a call after an end of input reads the descriptor again.
        if (m_fd < 0 || m_nError != 0)
            return traits_type::eof();
        ssize_t n;
        for (;;) {
            n = ::read(m_fd, m_block, sizeof m_block);
            if (n >= 0)
                break;
            if (errno == EINTR)
                continue;
            // A descriptor set non-blocking by whoever shares it is waited on like any other.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd ready { m_fd, POLLIN, 0 };
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
                    continue;
            }
            break;
        }
        if (n < 0) {
            m_nError = errno != 0 ? errno : EIO;
            // bad(), as the standard streams report a failed read, also to a caller that reads
            // this buffer directly.
            m_stream.setstate(std::ios::badbit);
        }
        if (n <= 0)
            return traits_type::eof();
        setg(m_block, m_block, m_block + n);
        // Byte 0xFF must come back as 255: as a signed char it would be -1 and pass for eof().
        return traits_type::to_int_type(m_block[0]);
    }

private:
    std::istream &m_stream;
    int m_fd;
    bool m_bOwned;
    int m_nError = 0;
    char m_block[1 << 16];
};

CDescriptorInput::CDescriptorInput(int fd, bool bOwned)
    : std::istream(nullptr)
    , m_pBuffer(std::make_unique<CBuffer>(*this, fd, bOwned))
{
    // rdbuf() clears the badbit left by the null buffer, so failbit can only be set after it.
    rdbuf(m_pBuffer.get());
    if (!m_pBuffer->IsOpen())
        setstate(std::ios::failbit);
}

// Defined where CBuffer is complete, as unique_ptr needs to delete it.
CDescriptorInput::~CDescriptorInput() = default;

bool CDescriptorInput::IsOpen() const
{
    return m_pBuffer->IsOpen();
}

bool CDescriptorInput::ReadFailed() const
{
    return m_pBuffer->ReadError() != 0;
}

int CDescriptorInput::ReadError() const
{
    return m_pBuffer->ReadError();
}
