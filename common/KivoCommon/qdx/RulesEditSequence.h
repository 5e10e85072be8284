#pragma once

#include "KivoCommon/qdx/KivoQDX.h"

#include <QByteArray>
#include <QString>

// A sequence of rules edits on a running blob. A step that fails leaves the
// running blob as it was (a failed edit must never become the chair's
// rules), is logged as a warning naming the operation and the step, and the
// first failure is what the sequence reports at the end.
//
// Value type; used on the thread that runs the edits.
class RulesEditSequence
{
public:
    RulesEditSequence(const char* operation, const QByteArray& rules);

    const QByteArray& blob() const { return m_result.blob; }
    // Takes the step's blob when it succeeded.
    void apply(const KivoQDX::RulesEditResult& step, const QString& what);
    void fail(KivoQDX::Result result, const QString& what);
    KivoQDX::RulesEditResult result() const { return m_result; }

private:
    const char* m_operation;
    KivoQDX::RulesEditResult m_result;
};
