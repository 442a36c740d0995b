# SPDX-License-Identifier: MIT

# Looks, before anything is built, for every library and tool the chosen parts of the build need,
# and stops with one message that names the Debian package of each one missing, where CMake alone
# would name a variable, or fail only at generate time (a target linked to X11::Xtst that does not
# exist). The parts' own find_package() calls then find what was found here.
set(zorvex_missing "")

# zorvex_need(FOUND PACKAGE WHAT): PACKAGE is missing unless FOUND is true.
macro(zorvex_need found package what)
    if(NOT ${found})
        list(APPEND zorvex_missing "${package} (${what})")
    endif()
endmacro()

if(ZORVEX_BUILD_UI)
    find_package(Qt6 QUIET COMPONENTS Widgets OpenGL)
    zorvex_need(Qt6Widgets_FOUND qt6-base-dev "Qt 6 Widgets")
    zorvex_need(Qt6OpenGL_FOUND libqt6opengl6-dev "Qt 6 OpenGL")
    find_package(OpenGL QUIET)
    zorvex_need(OPENGL_FOUND libgl-dev "OpenGL")
    zorvex_need(OPENGL_GLU_FOUND libglu1-mesa-dev "GLU")
endif()

if(ZORVEX_BUILD_TESTS)
    find_package(GTest QUIET)
    zorvex_need(GTest_FOUND libgtest-dev "GoogleTest, for the tests")
    if(ZORVEX_BUILD_UI)
        find_package(X11 QUIET)
        zorvex_need(X11_FOUND libx11-dev "Xlib, for the interface tests")
        zorvex_need(X11_Xtst_FOUND libxtst-dev "XTEST, for the interface tests")
    endif()
endif()

if(ZORVEX_BUILD_BENCH)
    find_package(benchmark QUIET)
    zorvex_need(benchmark_FOUND libbenchmark-dev "Google Benchmark, for the benchmarks")
endif()

if(ZORVEX_BUILD_UI AND (ZORVEX_BUILD_TESTS OR ZORVEX_BUILD_BENCH))
    find_package(Qt6 QUIET COMPONENTS Test)
    zorvex_need(Qt6Test_FOUND qt6-base-dev "Qt Test, for the interface tests and benchmarks")
endif()

if(zorvex_missing)
    set(packages "")
    foreach(entry IN LISTS zorvex_missing)
        string(REGEX REPLACE " .*" "" package "${entry}")
        list(APPEND packages ${package})
    endforeach()
    list(REMOVE_DUPLICATES packages)
    list(JOIN zorvex_missing "\n  " listed)
    list(JOIN packages " " command)
    message(FATAL_ERROR "Missing Debian packages:\n  ${listed}\n"
        "Install them (sudo apt-get install ${command}), or run scripts/setup.sh, which installs "
        "everything the tests need; the package preset builds the programs alone "
        "(cmake --preset package).")
endif()
