#include "regularfileinput.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class CRegularFileInput::CBuffer : public std::streambuf
{
public:
    explicit CBuffer(const std::string &sPath)
    {
        const int fd = ::open(sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return;
        }
        m_fd = fd;
    }
    ~CBuffer() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool IsOpen() const { return m_fd >= 0; }
    bool ReadFailed() const { return m_bFailed; }

protected:
    int_type underflow() override
    {
        if (m_fd < 0)
            return traits_type::eof();
        ssize_t n;
        do
            n = ::read(m_fd, m_block, sizeof m_block);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            m_bFailed = n < 0;
            return traits_type::eof();
        }
        setg(m_block, m_block, m_block + n);
        return traits_type::to_int_type(m_block[0]);
    }

private:
    int m_fd = -1;
    bool m_bFailed = false;
    char m_block[1 << 16];
};

CRegularFileInput::CRegularFileInput(const std::string &sPath)
    : std::istream(nullptr)
    , m_pBuffer(std::make_unique<CBuffer>(sPath))
{
    rdbuf(m_pBuffer.get());
    if (!m_pBuffer->IsOpen())
        setstate(std::ios::failbit);
}

CRegularFileInput::~CRegularFileInput() = default;

bool CRegularFileInput::IsOpen() const
{
    return m_pBuffer->IsOpen();
}

bool CRegularFileInput::ReadFailed() const
{
    return m_pBuffer->ReadFailed();
}
