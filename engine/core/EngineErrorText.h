#pragma once

#include <QString>
#include <QVariant>

// The user's message for a finished task's error code and error data, as
// translated text (empty for None, FileAlreadyOpen and OperationCancelled:
// those show nothing). Unknown codes give the generic error text.
// Reentrant; the translators must be installed on the calling thread's
// application.
QString engineErrorText(int code, const QVariant& data);
