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
