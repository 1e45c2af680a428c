// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the window, where Qt's own account falls short: the place
// box is named by its caption and gives the place as its value and text (Qt names an editable
// combo box by its text on Linux); the chart area is a graphic; and the form's covered labels,
// which nobody sees, are left out.
#pragma once

class QWidget;

// Installs the window's accessibility factory; later calls do nothing. Before the first
// interface is asked for, so that none is made the toolkit's way first.
void InstallWindowAccessibility();

// Leaves the widget out of what its parent tells a screen reader: a widget that lies beneath
// another and is never seen.
void HideFromScreenReaders(QWidget* widget);
