// SPDX-License-Identifier: MIT

#include "progressline.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

// Keeps one status line on a terminal current by remembering how long the last text was.
CProgressLine::CProgressLine()
    : m_bShown(::isatty(STDERR_FILENO) == 1)
    , m_start(std::chrono::steady_clock::now())
{ }

double CProgressLine::Seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void CProgressLine::Show(const std::string &sText)
{
    if (!m_bShown)
        return;
    // Pads with spaces over the rest of a longer line before.
    const int nLength = static_cast<int>(sText.size());
    // The empty string under %*s prints padding alone: 7 characters after 10 get 3 spaces, and the
    // last \r returns the cursor.
    std::fprintf(stderr, "\r%s%*s\r", sText.c_str(), std::max(0, m_nWidth - nLength), "");
    std::fflush(stderr);
    m_nWidth = nLength;
}

void CProgressLine::Clear()
{
    if (m_bShown && m_nWidth > 0)
        Show("");
}
