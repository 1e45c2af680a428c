# SPDX-License-Identifier: GPL-3.0-or-later
# make-legend draws the README's legend of the body icons from the program's own icons. After
# an icon changes, `cmake --build build --target legend` redraws doc/legend.png; a test
# (tests/doc) fails while the committed picture differs from what the tool draws.
add_executable(make-legend ${CMAKE_CURRENT_LIST_DIR}/legend/make_legend.cpp)
target_link_libraries(make-legend PRIVATE chart)
add_custom_target(legend
    COMMAND make-legend ${PROJECT_SOURCE_DIR}/doc/legend.png
    COMMENT "Drawing doc/legend.png from the body icons and the zodiac signs")
