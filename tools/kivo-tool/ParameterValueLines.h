#pragma once

#include <QTextStream>

namespace Kivo {
class ParameterSet;
}

// A set's stored values, one line each by full id ascending:
// "0xPPIIIIII 0xVVVVVVVV" for a scalar, "0xPPIIIIII blob <hex>" for a blob.
// The commands that read or open a program print them alike, so their
// outputs compare line by line.
void printParameterValues(const Kivo::ParameterSet& set, QTextStream& out);
