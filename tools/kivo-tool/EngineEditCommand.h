#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine substitute|channel-add|channel-delete|migrate on a
// configuration image (EngineEditCommand.cpp): the engine opens the image,
// runs the edit task on its document and saves the result to --out; the
// input file is never written.
int runEngineEdit(ToolKit::Kind kit, const QStringList& args, QTextStream& out);

// Whether runEngineEdit takes the form.
bool isEngineEditForm(const QString& form);
