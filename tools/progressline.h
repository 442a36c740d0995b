// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <string>

// One line of progress on standard error, rewritten in place, shown only when standard error is a
// terminal.
class CProgressLine
{
public:
    CProgressLine();

    bool Shown() const { return m_bShown; }
    // Seconds since the line was made.
    double Seconds() const;
    void Show(const std::string &sText);
    // Blanks the line, leaving the cursor at its start.
    void Clear();

private:
    bool m_bShown;
    std::chrono::steady_clock::time_point m_start;
    int m_nWidth = 0;
};
