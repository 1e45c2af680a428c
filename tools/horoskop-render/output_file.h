// SPDX-License-Identifier: GPL-3.0-or-later
// Where a picture goes: standard output or standard error, a file replaced whole or not at
// all, or a device, FIFO or socket written directly.
#pragma once

#include "descriptor.h"
#include "failure.h"
#include "process_outputs.h"

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <vector>

namespace render {

// How a FIFO without a reader is taken: waited for, as a shell's redirection does, or refused
// with "no reader", for a batch that must go on.
enum class FifoReader { Wait, Required };

// Whether OutputFile::replaceAll makes the folders of the files it put in place durable and
// lets the old files go, or leaves that to the caller, who syncs each folder once for many
// charts (syncFolders) and then settles them or puts them back.
enum class FolderSync { Now, Later };

// The folders synced already, by device and inode, with the outcome: 0 or the errno.
struct FolderSynced {
    dev_t device;
    ino_t inode;
    int error;
};
using FoldersSynced = std::vector<FolderSynced>;

class OutputFile {
  public:
    // Opens the target; its path's bytes are the file name. A standard stream (see
    // StandardStreamOf) is written through its descriptor, appending. A regular file, or a path
    // that does not exist yet, is written to a new nameless file in the same folder, which
    // replaces the old one in replaceAll(), keeping its owner, group, extended attributes (ACLs
    // among them) and permissions; a symbolic link is followed and the file it names replaced.
    // A character device, a FIFO or a socket is opened here and written in replaceAll().
    // Anything else (a folder, a block device, a link to nothing, the batch's own input) is
    // refused with BadInput, as is a target that cannot be opened.
    explicit OutputFile(const QString& path, FifoReader fifo = FifoReader::Wait);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes all bytes: a stream directly, a file into its new file; a device's are kept for
    // replaceAll(). Throws WriteFailure; no file is replaced.
    void write(const QByteArray& bytes);

    // Makes the file written durable, ready to be put in place; streams and devices are passed
    // over. Its wait for the disk can be spent on another thread than the write's. Throws
    // WriteFailure.
    void sync();

    // Writes the devices' pictures, whole, then puts every written and synced file in place of
    // its target and makes its folder durable, all or none: when one cannot be put in place,
    // those already replaced get their old files back (where the file system can swap two
    // names). A file only gets a name (a temporary one beside its target) here. A target that
    // is no longer a regular file, or nothing, is kept and the picture refused. Throws
    // WriteFailure.
    static void replaceAll(std::initializer_list<OutputFile*> outputs,
                           FolderSync sync = FolderSync::Now);

    // After replaceAll(..., FolderSync::Later): makes the folders of the files put in place
    // durable, each one once (`synced` keeps the folders done, and how); streams and devices
    // are passed over. Throws WriteFailure, after which the outputs are to be put back.
    static void syncFolders(std::initializer_list<OutputFile*> outputs, FoldersSynced& synced);
    // After replaceAll(..., FolderSync::Later): gives the old files back, the last put in place
    // first, or lets them go for good.
    static void putBackAll(std::initializer_list<OutputFile*> outputs);
    static void settleAll(std::initializer_list<OutputFile*> outputs);

    // True when both name one stream, one file, or one new name in one folder.
    bool sameTarget(const OutputFile& other) const;

    const QString& path() const { return path_; }

  private:
    [[noreturn]] void failWrite(int error) const;
    [[noreturn]] void fail(const QString& why) const;
    QString place();  // what went wrong, or nothing
    void putBack();
    void removeTemporary();  // with its name, if it has one

    QString path_;
    int stream_ = -1;       // a standard stream's descriptor
    Descriptor fd_;         // the device's, or the new file's
    bool node_ = false;     // a device, FIFO or socket
    QByteArray held_;       // its bytes, until replaceAll()
    Descriptor folder_;     // the folder of the file replaced, symbolic links resolved
    QByteArray name_;       // the file's name in that folder
    QByteArray temporary_;  // the new file's name in that folder, while it has one
    // What the target is: its device and inode; for a new file, its folder's with the name.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool existed_ = false;
    // How place() put the file in place: swapped with the old one, which the temporary name
    // then holds, or renamed; and whether putBack() can undo it.
    bool swapped_ = false;
    bool undoable_ = false;
    bool placed_ = false;  // put in place, the old file not yet let go
};

}  // namespace render
