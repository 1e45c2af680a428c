// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt application object of a fuzzing process: made once, before the first input, and kept
// until the process ends, since every input is run with it.
#pragma once

template <typename Application>
void KeepApplication(char* programName) {
    static int argc = 1;
    static char* argv[] = {programName, nullptr};
    static Application application(argc, argv);
}
