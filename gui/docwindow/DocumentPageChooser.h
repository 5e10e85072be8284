#pragma once

#include <QObject>
#include <QString>

// The choices a document window makes from the program it shows: the page
// file that fills the main area for the selected tree node, and the
// navigation kind named in the left menu header.
//
// Thread affinity: GUI thread (stateless; QML creates one per window).
class DocumentPageChooser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The QML file (by name) for a node of that display type and identifier;
    // empty for none. A displayType of -1 is a missing node.
    Q_INVOKABLE static QString pageFor(int displayType, int identifier);

    // The translation ids of the navigation kind's label and of its info
    // message; both empty when the system names none, or names flexible and
    // constrained at once (a misconfigured system).
    Q_INVOKABLE static QString navigationLabel(bool flexible, bool constrained, bool fixed);
    Q_INVOKABLE static QString navigationMessage(bool flexible, bool constrained, bool fixed);
};
