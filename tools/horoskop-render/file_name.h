// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the system has them: bytes, which need not be UTF-8. A command-line argument
// is held as text in which each byte that is not part of valid UTF-8 stands as the lone
// surrogate U+DC80 to U+DCFF, so that the bytes of a file name come back unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace render {

// The argument's bytes as text: valid UTF-8 decoded, every other byte b as U+DC00 + b.
QString ArgumentText(const QByteArray& argument);

// The program's arguments, each read by ArgumentText.
QStringList ArgumentTexts(int argc, const char* const* argv);

// The bytes of a file name: U+DC80 to U+DCFF alone give back their byte, the rest is UTF-8.
QByteArray FileNameBytes(const QString& name);

// An argument that is not a file name, as text: its bytes read as UTF-8, each invalid
// sequence as U+FFFD.
QString ArgumentAsText(const QString& argument);

}  // namespace render
