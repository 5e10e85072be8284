#pragma once

#include <QString>

// Where the files shipped beside the program are looked up (databases/qdx.db,
// i18n/kivostudiopc-*.qm):
// - the folder named by the environment variable KIVO_PROGRAM_DIR when it is
//   set (tests point it at the build tree);
// - for a program run from the build tree it was built in (kivo-tool in
//   <build>/tools/kivo-tool/, whose own folder holds neither databases/ nor
//   i18n/): the build's top folder, where the build writes databases/ and
//   i18n/ in the installed layout;
// - otherwise the folder of the executable (the installed layout).
//
// Free functions, reentrant once the application object exists.
QString programFolder();

// The program folder that an executable in executableFolder uses when
// KIVO_PROGRAM_DIR is not set (the rule above without the variable).
QString programFolderBeside(const QString& executableFolder);

// The program's copy of the metadata database: "databases/qdx.db" in the
// program folder, or "qdx.db" in the program folder itself when it has no
// "databases" folder.
QString qdxProgramCopyPath();
