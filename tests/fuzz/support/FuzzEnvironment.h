#pragma once

#include <QByteArray>
#include <QString>

// What the fuzz entry points share with each other and with the seed writer:
// an isolated process (settings, standard paths, quiet logging), a scratch
// folder for decoders that read files, and the keys the seeds are made with.
// Call prepareProcess() first; it runs once, later calls do nothing.
// Process-wide; the entry points run on one thread.
namespace KivoFuzz {

void prepareProcess();

// A private folder of this process, removed at exit.
QString scratchFolder();

// The key strings of keyed databases, picked by an input's first byte (mod
// the count); the seeds are written under the first two.
constexpr int databaseKeyCount = 4;
QByteArray databaseKey(int choice);

// The text the application log's key is derived from in the log seeds.
QString logKeyText();

} // namespace KivoFuzz
