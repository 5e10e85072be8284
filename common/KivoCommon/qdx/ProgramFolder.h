#pragma once

#include <QString>

// Where the files shipped beside the program are looked up (databases/qdx.db,
// i18n/kivostudiopc-*.qm): the folder of the executable, or the folder named
// by the environment variable KIVO_PROGRAM_DIR when it is set (tests, tools
// and scripts/run point it at the build tree).
//
// Free functions, reentrant once the application object exists.
QString programFolder();

// The program's copy of the metadata database: "databases/qdx.db" in the
// program folder, or "qdx.db" in the program folder itself when it has no
// "databases" folder.
QString qdxProgramCopyPath();
