# SPDX-License-Identifier: MIT

# Run by cpack before it packs. A package is complete or not built: without help2man it would lack
# the runner's manual, without dpkg-shlibdeps it would depend on none of the libraries the programs
# load (and install anywhere, and not start), and without file CPack stops with a message of its
# own. Every missing tool is named at once, with its Debian package.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(missing "")
    set(packages "")
    if(NOT CPACK_ZORVEX_HELP2MAN)
        list(APPEND missing "help2man (package help2man, then configure again)")
        list(APPEND packages help2man)
    endif()
    find_program(ZORVEX_FILE file)
    if(NOT ZORVEX_FILE)
        list(APPEND missing "file (package file)")
        list(APPEND packages file)
    endif()
    find_program(ZORVEX_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT ZORVEX_DPKG_SHLIBDEPS)
        list(APPEND missing "dpkg-shlibdeps (package dpkg-dev)")
        list(APPEND packages dpkg-dev)
    endif()
    if(missing)
        list(JOIN missing "\n  " listed)
        list(JOIN packages " " command)
        message(FATAL_ERROR "The package cannot be built; missing:\n  ${listed}\n"
            "Install them (sudo apt-get install ${command}) and build the package again.")
    endif()
endif()

# Reproducible by default: the archive's times are those of the commit packed (or the value of
# SOURCE_DATE_EPOCH given), not the time cpack runs.
include(${CPACK_ZORVEX_PACKAGING_DIR}/sourcedate.cmake)
zorvex_source_date_epoch(epoch ${CPACK_ZORVEX_SOURCE_DIR})
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
