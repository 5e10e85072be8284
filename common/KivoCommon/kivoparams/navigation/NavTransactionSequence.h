#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>
#include <utility>

namespace Kivo {

class ParameterSet;

// What the user interface holds while the user decides on a navigation
// edit: the registry ids of its transactions in execution order and the
// state its parameter set filled in (category and issue bits, set once).
// It executes at most once; a sequence whose transactions were spent by a
// later edit reports itself unsupported.
//
// Ownership: made without a parent; whoever asked the set for it owns it.
// Thread affinity: the thread that made it (normally the GUI thread); its
// state is written by the set's thread while that thread waits for it.
class NavTransactionSequence : public QObject
{
    Q_OBJECT

public:
    explicit NavTransactionSequence(ParameterSet* owner);

    ParameterSet* owner() const { return m_owner; }
    const QVector<int>& ids() const { return m_ids; }
    bool hasState() const { return m_state.has_value(); }
    QString category() const { return m_state ? m_state->first : QString(); }
    bool isUsed() const { return m_used; }
    // Fills the state; ignored once it is set.
    void setTransactions(QVector<int> ids, const QString& category, uint32_t issues);

    Q_INVOKABLE void execute(QVariantList data);
    Q_INVOKABLE void execute();
    // The issue bits; NOT_SUPPORTED while no state is set.
    Q_INVOKABLE uint issues() const;
    Q_INVOKABLE bool isSupported();

private:
    bool isBlocked() const;

    QPointer<ParameterSet> m_owner;
    QVector<int> m_ids;
    std::optional<std::pair<QString, uint32_t>> m_state;
    bool m_used = false;
};

} // namespace Kivo
