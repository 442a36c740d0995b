// SPDX-License-Identifier: MIT

// Must be reported by LeakSanitizer when run with the options and suppressions of the interface
// tests: it starts the program as those tests do, so that the fonts, GL, the X connection and
// D-Bus are all loaded, and then loses two blocks of its own, one in plain code and one in a
// timer slot that the event loop calls. Each block has a size of its own that the test's
// expected output names, so a suppression that hid either would fail the test.

#include "uitestsupport.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t DIRECT_BLOCK = 77777;
constexpr std::size_t SLOT_BLOCK = 66666;

// Written to and then forgotten, so that no pointer to the block is left anywhere.
void *volatile pForgotten = nullptr;

[[gnu::noinline]] void LoseBlock(std::size_t nSize)
{
    pForgotten = std::malloc(nSize);
    std::memset(pForgotten, 1, nSize);
    pForgotten = nullptr;
}

// Overwrites the stack below the caller, where a copy of a lost pointer may linger.
[[gnu::noinline]] void WipeStack()
{
    volatile char junk[1 << 16];
    for (std::size_t i = 0; i < sizeof junk; ++i)
        junk[i] = 0;
}

} // namespace

int main(int argc, char **argv)
{
    QSurfaceFormat::setDefaultFormat(CTrellumView::RequestedFormat());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    RunningProgram program;
    if (!program.Start()) {
        std::fputs("the program did not start\n", stderr);
        return 1;
    }
    LoseBlock(DIRECT_BLOCK);
    bool bSlotRan = false;
    QTimer::singleShot(0, [&] {
        LoseBlock(SLOT_BLOCK);
        bSlotRan = true;
    });
    (void)QTest::qWaitFor([&] { return bSlotRan; });
    WipeStack();
    program = RunningProgram();
    std::fputs(bSlotRan ? "both blocks lost\n" : "the slot never ran\n", stderr);
    return 0;
}
