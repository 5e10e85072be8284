#pragma once

#include <QString>
#include <QStringList>

// The checks on a file named from outside (a command line, a dialog, another
// process) before the program reads it or saves over it. Each answers with
// one line naming the file, or an empty text when the file may be used.
//
// Free functions, reentrant.
namespace FileChecks {

// Why a named input is not read: it does not exist, or it is anything but a
// regular file (a folder, a FIFO, a device, a socket; a link counts as what
// it names). Asked before the file is opened, so that no reader waits on a
// FIFO for a writer or reads a device without end.
QString notReadable(const QString& path);

// The one of inputs that output names, by canonical path (through links and
// ".."); empty when it names none of them, or does not exist yet.
QString inputNamedBy(const QString& output, const QStringList& inputs);

// Why a save may not put its file at path: something that is not a regular
// file is there (a device, a FIFO, a folder), or a symbolic link, which a
// save would follow into another folder. Empty when path is free or holds a
// regular file.
QString notSaveTarget(const QString& path);

} // namespace FileChecks
