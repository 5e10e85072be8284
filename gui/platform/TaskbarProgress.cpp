#include "gui/platform/TaskbarProgress.h"

TaskbarProgress::TaskbarProgress(QWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
}

void TaskbarProgress::start(bool indeterminate)
{
    m_maximum = indeterminate ? 0 : 100;
    m_value = 0;
    m_visible = true;
}

void TaskbarProgress::setValue(int value)
{
    m_value = value;
}

void TaskbarProgress::stop()
{
    m_visible = false;
    m_value = 0;
    m_maximum = 100;
}

void TaskbarProgress::alert()
{
    ++m_alerts;
    if (m_window)
        m_window->alert(0);
}
