# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). The archive's file times, which
# would otherwise follow the checkout and the build, are those of SOURCE_DATE_EPOCH: the
# environment's when a packager sets it, else the time of the source tree's last commit, so
# that two checkouts of one commit give the same package byte for byte.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    find_program(HOROSKOP_GIT git)
    if(HOROSKOP_GIT)
        # A checkout that another user owns, as when root packages a user's clone, is read too.
        execute_process(COMMAND "${HOROSKOP_GIT}" -c "safe.directory=${CPACK_HOROSKOP_SOURCE_DIR}"
                -C "${CPACK_HOROSKOP_SOURCE_DIR}" log -1 --format=%ct
            OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
    else()
        message(WARNING "SOURCE_DATE_EPOCH is not set and git gives no last commit of "
            "${CPACK_HOROSKOP_SOURCE_DIR}: the package's files keep their times, and a second "
            "build differs")
    endif()
endif()
