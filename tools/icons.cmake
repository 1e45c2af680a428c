# SPDX-License-Identifier: GPL-3.0-or-later
# make-icons renders the hand-drawn SVG icon sources to the BMP and PNG files under resources/icons.
# It is run by hand after a source changes (the pictures are committed), never during the build.
if(TARGET Qt6::Svg)
    add_executable(make-icons ${CMAKE_CURRENT_LIST_DIR}/icons/make_icons.cpp)
    target_link_libraries(make-icons PRIVATE Qt6::Gui Qt6::Svg)
    target_include_directories(make-icons PRIVATE ${PROJECT_SOURCE_DIR})
endif()
