#pragma once

#include <QString>

// A file name the user interface may hand over as a URL, as a native local
// path: a local-file URL gives its local file, any other text stays as it
// is; separators are the platform's. Reentrant.
QString localPathFromUrl(const QString& fileName);
