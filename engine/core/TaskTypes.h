#pragma once

#include <QMetaType>

// How the user interface shows a task: started by the user, by the engine
// itself (a background refresh), or the interface's own busy display.
enum TaskType {
    TaskType_Manual = 0,
    TaskType_Auto = 1,
    TaskType_Generic = 2,
};

// The look of a progress display: a bar with a percentage or a spinner.
// Registered as the meta-type "ProgressType".
enum PBType {
    Progress = 0,
    Spinner = 1,
};

Q_DECLARE_METATYPE(TaskType)
Q_DECLARE_METATYPE(PBType)
