#pragma once

#include "engine/core/EngineError.h"

#include <QString>
#include <QVariant>

// What the running task reports when it ends: failed or not, with the error
// code, text and data, and what it hands back. Engine thread only; a value
// type.
struct TaskErrorState
{
    bool failed = false;
    int code = EngineError::None;
    QString text;
    QVariant data;
    // Not cleared with the error: a task sets it when it has one.
    QVariant result;

    // The error fields only.
    void clear()
    {
        failed = false;
        code = EngineError::None;
        text.clear();
        data = QVariant();
    }

    // Keeps an earlier failure: a field this state leaves empty takes the
    // earlier one's.
    void keepEarlierFailure(const TaskErrorState& earlier)
    {
        if (!earlier.failed)
            return;
        failed = true;
        if (code == EngineError::None)
            code = earlier.code;
        if (text.isEmpty())
            text = earlier.text;
        if (!data.isValid())
            data = earlier.data;
    }
};
