#pragma once

// The shape shared by the command groups that ask the metadata database:
//   <group> [--db <file>] <action> <arguments...>
// Without --db the program's copy is read.
#include "ToolCommand.h"

#include <cstdint>

class KivoQDX;

struct QdxToolAction
{
    const char* name;
    int (*handler)(KivoQDX& qdx, const QStringList& args, QTextStream& out);
    int maxArguments;
};

// Picks the action, checks the argument count, opens the reader (English
// texts) and runs the action; 1 when the database cannot be opened.
int runQdxToolAction(const char* group, const std::vector<QdxToolAction>& actions, const QStringList& arguments,
                     QTextStream& out);

// The argument at index as a decimal or 0x-hex number up to maximum, or a
// usage error naming what it should be.
uint32_t toolNumber(const QStringList& args, int index, const char* what, uint32_t maximum);
