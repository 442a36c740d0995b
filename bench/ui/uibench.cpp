// SPDX-License-Identifier: MIT

// Figures of the desktop program, measured in the running program under the X server it finds
// (Xvfb and Mesa's software rasteriser in the test set-up):
//   - the time from main() (and from the process's start) to the first frame on the screen;
//   - the processor time used while nothing changes, and the frames drawn meanwhile;
//   - the time of one frame (draw, glFinish, swap) for an empty, a 10 % and a full grid, with
//     smoothing on and off.
// Run it as `zorvex_ui_bench` for the figures, `zorvex_ui_bench --smoke` for a quick pass that
// only proves it still runs.

#include "mainframe.h"
#include "trellumapp.h"
#include "trellumview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSurfaceFormat>
#include <QTest>
#include <QTimer>

#include <GL/gl.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ProcessCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Seconds since the process started, from the kernel's start time (10 ms resolution).
double SecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string field;
    // The command name is in brackets and may hold spaces; fields are counted after it.
    std::getline(stat, field, ')');
    for (int i = 0; i < 20 && stat >> field; ++i) { }
    const double dStartTicks = std::stod(field);
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - dStartTicks / sysconf(_SC_CLK_TCK);
}

void Fill(CellGrid &grid, double dShare)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> pick(0.0, 1.0);
    std::uniform_int_distribution<int> age(0, 20);
    for (Cell &cell : grid.cells)
        cell = pick(random) < dShare ? Cell { CELL_ALIVE, age(random) } : Cell { CELL_EMPTY, 0 };
}

struct FrameFigures
{
    double dMedianMs;
    double dMinMs;
};

FrameFigures TimeFrames(CTrellumView &view, int nFrames)
{
    std::vector<double> times;
    for (int i = 0; i < nFrames; ++i) {
        const auto start = Clock::now();
        view.RenderScene();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.front() };
}

} // namespace

int main(int argc, char **argv)
{
    const auto mainStart = Clock::now();
    const double dAtMain = SecondsSinceProcessStart();
    const bool bSmoke = argc > 1 && std::string(argv[1]) == "--smoke";

    QSurfaceFormat::setDefaultFormat(CTrellumView::RequestedFormat());
    QApplication app(argc, argv);
    CTrellumApp theApp;
    if (!theApp.InitInstance({ QStringLiteral("zorvex3d") }))
        return 1;
    CTrellumView &view = *theApp.MainFrame()->View();
    if (!QTest::qWaitFor([&view] { return view.FramesDrawn() > 0; }, 10000))
        return 1;
    const double dFirstFrameMs
        = std::chrono::duration<double, std::milli>(Clock::now() - mainStart).count();
    const double dFromStartMs = dAtMain * 1000 + dFirstFrameMs;

    std::printf("view %d x %d, GL %s\n", view.width(), view.height(),
        reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("start to first frame: %.1f ms from main(), %.0f ms from the process's start\n",
        dFirstFrameMs, dFromStartMs);

    // Idle: let start-up settle, then nothing changes.
    QTest::qWait(bSmoke ? 100 : 500);
    const double dIdleSeconds = bSmoke ? 0.3 : 3.0;
    const int nFramesBefore = view.FramesDrawn();
    const double dCpuBefore = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A plain event loop, as in the program (QTest::qWait would wake every few milliseconds).
    QEventLoop idle;
    QTimer::singleShot(int(dIdleSeconds * 1000), &idle, &QEventLoop::quit);
    idle.exec();
    const double dCpu = ProcessCpuSeconds() - dCpuBefore;
    const double dWall = wall.elapsed() / 1000.0;
    std::printf("idle for %.1f s: %.2f %% of one processor, %d frames drawn\n", dWall,
        100.0 * dCpu / dWall, view.FramesDrawn() - nFramesBefore);

    const int nFrames = bSmoke ? 2 : 30;
    std::printf("%-10s %-10s %12s %12s\n", "grid", "smoothing", "median ms", "best ms");
    const struct
    {
        const char *pszName;
        double dShare;
    } grids[] = { { "empty", 0.0 }, { "10 %", 0.1 }, { "full", 1.0 } };
    for (const auto &grid : grids) {
        Fill(*view.m_pGrid, grid.dShare);
        for (bool bSmooth : { true, false }) {
            view.m_bSmooth = bSmooth;
            const FrameFigures figures = TimeFrames(view, nFrames);
            std::printf("%-10s %-10s %12.2f %12.2f\n", grid.pszName, bSmooth ? "on" : "off",
                figures.dMedianMs, figures.dMinMs);
        }
    }
    return 0;
}
