# SPDX-License-Identifier: MIT

# The hardening that Debian builds its packages with (dpkg-buildflags with hardening=+all), for
# optimised builds: checked libc calls, stack protector and stack-clash probes, relocations made
# read-only and bound at start, position-independent executables.
set(release $<CONFIG:Release>)
add_compile_definitions($<${release}:_FORTIFY_SOURCE=2>)
add_compile_options($<${release}:-fstack-protector-strong> $<${release}:-fstack-clash-protection>
    $<${release}:-Wformat> $<${release}:-Werror=format-security>)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    add_compile_options($<${release}:-fcf-protection>)
endif()
add_link_options($<${release}:LINKER:-z,relro,-z,now>)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
unset(release)
