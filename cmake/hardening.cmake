# SPDX-License-Identifier: GPL-3.0-or-later
# Hardening of the optimised builds (Release, RelWithDebInfo, MinSizeRel) with the flags that
# Debian's dpkg-buildflags gives a package built with hardening=+all: stack protector, checked
# libc calls (_FORTIFY_SOURCE needs optimisation, hence not in Debug builds, where the
# sanitizer presets live), format warnings as errors, position-independent executables, and
# full RELRO with the symbols bound at start (BIND_NOW).

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(horoskop_hardened "$<NOT:$<CONFIG:Debug>>")
# -U first: a compiler that predefines another level would otherwise warn of a redefinition.
add_compile_options(
    "$<${horoskop_hardened}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    "$<${horoskop_hardened}:-fstack-protector-strong;-Wformat;-Werror=format-security>"
    "$<${horoskop_hardened}:-Wdate-time>")
add_link_options("$<${horoskop_hardened}:LINKER:-z,relro;LINKER:-z,now>")
