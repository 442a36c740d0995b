# SPDX-License-Identifier: MIT

# Run by cpack before it packs. Without dpkg-shlibdeps CPack would quietly build a package that
# depends on none of the libraries the programs load, installs anywhere and does not start.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    find_program(ZORVEX_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT ZORVEX_DPKG_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps not found: install dpkg-dev to build the package "
            "(its dependencies on the libraries come from it)")
    endif()
endif()

# Reproducible by default: the archive's times are those of the commit packed (or the value of
# SOURCE_DATE_EPOCH given), not the time cpack runs.
include(${CPACK_ZORVEX_PACKAGING_DIR}/sourcedate.cmake)
zorvex_source_date_epoch(epoch ${CPACK_ZORVEX_SOURCE_DIR})
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
