# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the manual page IN to OUT with "Horoskop VERSION" as the fourth field of its .TH
# line (the source of the footer), whatever the source says there.
# Usage: cmake -DIN=page.1 -DOUT=build/page.1 -DVERSION=1.0.0 -P man_page_version.cmake
file(READ ${IN} page)
# The leading newline lets the pattern find a .TH on the first line.
set(heading "(\n\\.TH [^ \n]+ [^ \n]+ \"[^\"\n]*\") \"Horoskop[^\"\n]*\"")
if(NOT "\n${page}" MATCHES "${heading}")
    message(FATAL_ERROR "${IN}: no .TH line with a \"Horoskop\" field for the version")
endif()
string(REGEX REPLACE "${heading}" "\\1 \"Horoskop ${VERSION}\"" page "\n${page}")
string(SUBSTRING "${page}" 1 -1 page)
file(WRITE ${OUT} "${page}")
