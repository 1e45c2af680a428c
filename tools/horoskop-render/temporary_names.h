// SPDX-License-Identifier: GPL-3.0-or-later
// The names that new files have beside their targets while they are put in place (or, where
// the file system cannot make nameless files, from their start), kept in one register of the
// process. Every such name is made and removed while TemporaryNamesLock() is held, so that
// the end on a signal, which takes the lock for good, finds each one that exists.
#pragma once

#include <QByteArray>
#include <functional>
#include <mutex>

namespace render {

// Held while a temporary name is made, removed or registered.
std::mutex& TemporaryNamesLock();

// With the lock held: gives `make` fresh names (".horoskop-" and eight random letters, of
// fixed length whatever the target's) until it makes one in the folder, and registers that
// one. `make` returns 0, or -1 and errno; EEXIST means the name is taken, and another is
// tried. The name made, or nothing with errno set.
QByteArray MakeTemporaryName(int folder, const std::function<int(const QByteArray&)>& make);

// With the lock held: takes the name out of the register; the caller removes it, or has made
// it the target's.
void ForgetTemporaryName(int folder, const QByteArray& name);

// Takes the lock for good, so that no name is made or removed any more, and removes every
// registered name; for the end of the process on a signal.
void RemoveTemporaryNamesForGood();

}  // namespace render
