#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The translation ids that explain why a second-menu toolbar button is
// disabled, from the issue bits its check returned. Each table is tested
// in order and the first bit present decides; a value that is not a number,
// or 0, explains nothing (empty id).
//
// Thread affinity: GUI thread (stateless; QML creates one per toolbar).
class ToolbarIssueTexts : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Enums::NavOperationIssues bits of a navigation transaction.
    Q_INVOKABLE static QString navigationIssue(const QVariant& issues);
    // CommonDefs::AddRemoveIssues bits of adding or removing a module.
    Q_INVOKABLE static QString moduleIssue(const QVariant& issues);
    // The same for a motion, position, chair angle or trigger angle.
    Q_INVOKABLE static QString channelIssue(const QVariant& issues);
    // CommonDefs::UpdatePositionIssues bits of teaching a position.
    Q_INVOKABLE static QString updatePositionIssue(const QVariant& issues);
};
